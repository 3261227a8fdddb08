// Opening an article: find its entry, load its lines, show it in the viewer, release the lines.
#include "viewer/open_article.h"

#include "archive/archive.h"
#include "archive/article_loading.h"
#include "archive/picture_name.h"
#include "program.h"
#include "screen/title_bars.h"
#include "viewer/viewer.h"

namespace viewer {

void OpenArticle(Program& program, std::span<const std::uint8_t> name, std::uint8_t row,
                 std::uint8_t printable, std::int32_t startLine) {
  auto& state = program.archive;
  state.PictureName = archive::PictureNameFor(name);
  const platform::FileHandle handle = archive::OpenArchiveFile(program);
  const int index = archive::FindEntry(program, name);
  if (index == 0) {
    program.pc.CloseFile(handle);
    program.pc.Exit(0);
  }
  archive::ReadArticleLines(program, handle, index);
  if (const std::uint16_t error = program.pc.CloseFile(handle); error != 0) {
    program.pc.RuntimeError(error);
  }

  program.pc.ClearScreen();
  const text::PString<60> title = program.shell.MenuTable[row].Title;
  screen::DrawArticleTitleBar(program, title.View());
  // The viewer takes the start line's low 16 bits as a signed number.
  const auto top = static_cast<std::int16_t>(static_cast<std::uint16_t>(startLine & 0xFFFF));
  ViewArticle(program, printable, row, top, title.View(), state.PictureName.View());
  archive::ReleaseArticle(program);
}

}  // namespace viewer
