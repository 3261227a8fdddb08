// Showing a failed rebuild's first error on the status line.
#include "screen/build_error.h"

#include <array>

#include "platform/page_sizes.h"
#include "program.h"
#include "screen/text_page.h"

namespace screen {

// Reads the start of the error file anew at each draw and lays it over the bottom row. Noting the
// file's version is a separate call that shares only the file's name with drawing.
void NoteBuildError(Program& program) { program.pc.NoteFileVersion(kBuildErrorFile, true); }

void DrawBuildError(Program& program) {
  if (!program.pc.Config().reloadArchive) return;
  platform::FileHandle handle = 0;
  if (program.pc.OpenFile(kBuildErrorFile, platform::OpenMode::ReadOnly, handle) != 0) return;
  std::array<std::uint8_t, platform::kPageColumns> line{};
  const platform::FileResult read = program.pc.ReadFile(handle, line);
  program.pc.CloseFile(handle);
  if (read.error != 0 || read.count == 0) return;
  ScreenWrite guard(program);
  const std::uint8_t bar = program.settings.Scheme.BarColour;
  bool ended = false;
  for (int c = 1; c <= platform::kPageColumns; ++c) {
    const std::size_t i = static_cast<std::size_t>(c - 1);
    // Once set, `ended` stays set, so blanks cover whatever the row held before: "AB\r\n" gives A,
    // B and 78 spaces.
    ended = ended || i >= read.count || line[i] == '\r' || line[i] == '\n';
    PutCell(program, c, platform::kPageRows, ended ? ' ' : line[i], bar);
  }
}

}  // namespace screen
