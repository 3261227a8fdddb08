// F1 on a picture: its keys in a box drawn into the picture, which comes back whole after it.
#pragma once

struct Program;

namespace pictures {

// Draws the picture's help over mode 13h memory in the adapter's letters, the darkest and the
// brightest colour of the palette shown, waits for any key or click, and puts the picture back.
void ShowHelpOverPicture(Program& program);

}  // namespace pictures
