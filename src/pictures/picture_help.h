// F1 on a picture: its keys in a box drawn into the picture, which comes back whole after it.
#pragma once

struct Program;

namespace pictures {

// Draws the picture's help over mode 13h memory in the adapter's letters, in the darkest and the
// brightest colour of the palette (or, when those look alike, in black and white on the two
// entries the picture uses least), waits for any key or click, and puts the picture and its
// palette back.
void ShowHelpOverPicture(Program& program);

}  // namespace pictures
