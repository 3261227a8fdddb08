// Opening an article: find its entry, load its lines, show it in the viewer, release the lines.
#include "archive/article.h"

#include <algorithm>

#include "archive/archive.h"
#include "program.h"
#include "screen/title_bars.h"
#include "text/literal.h"
#include "viewer/viewer.h"

namespace archive {

using namespace text::literals;

text::PString<20> PictureNameFor(std::span<const std::uint8_t> name) {
  const auto is = [&](std::span<const std::uint8_t> entry) {
    return std::equal(name.begin(), name.end(), entry.begin(), entry.end());
  };
  if (is("CYBTSHOP.DAT"_cp.View())) return "AUTO2.PCX"_cp.Str<20>();
  if (is("HAJOS.DAT"_cp.View())) return "HAJOS.PCX"_cp.Str<20>();
  return {};
}

void OpenArticle(Program& program, std::span<const std::uint8_t> name, std::uint8_t row,
                 std::uint8_t printable, std::int32_t startLine) {
  auto& state = program.archive;
  state.PictureName = PictureNameFor(name);
  const platform::FileHandle handle = OpenArchiveFile(program);
  const int index = FindEntry(program, name);
  if (index == 0) {
    program.pc.CloseFile(handle);
    program.pc.Exit(0);
  }
  ReadArticleLines(program, handle, index);
  if (const std::uint16_t error = program.pc.CloseFile(handle); error != 0) {
    program.pc.RuntimeError(error);
  }

  program.pc.ClearScreen();
  const text::PString<60> title = program.shell.MenuTable[row].Title;
  screen::DrawArticleTitleBar(program, title.View());
  // The viewer takes the start line's low 16 bits as a signed number.
  const auto top = static_cast<std::int16_t>(static_cast<std::uint16_t>(startLine & 0xFFFF));
  viewer::ViewArticle(program, printable, row, top, title.View(), state.PictureName.View());
  ReleaseArticle(program);
}

}  // namespace archive
