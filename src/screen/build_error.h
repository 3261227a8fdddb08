// The first error of a failed rebuild of the archive, on the status line, for a reader that
// an author's preview runs.
#pragma once

struct Program;

namespace screen {

// The file in the issue folder that holds the error, in the code page; the preview writes it
// when a build fails and removes it when one succeeds.
inline constexpr const char* kBuildErrorFile = "VX11.ERR";

// Notes the file's version, so that its coming and going counts as a change to show.
void NoteBuildError(Program& program);

// Row 25 becomes the error's first line (at most 80 characters) in the bar's colour; nothing
// is drawn when there is none or the run is no preview.
void DrawBuildError(Program& program);

}  // namespace screen
