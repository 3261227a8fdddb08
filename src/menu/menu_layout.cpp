// The menu window: its geometry, frame, cleared inside and titles.
#include "menu/menu_layout.h"

#include "platform/page_sizes.h"
#include "program.h"
#include "screen/highlight.h"
#include "screen/text_page.h"
#include "screen/window_frame.h"

namespace menu {

namespace {

// The window always fits the built-in menus; a menu of more than 20 rows or a title of more than
// 76 characters would reach past the page, and its cells outside columns 1..80 and rows 1..25
// are simply not written.
void PutClipped(Program& program, int column, int row, std::uint8_t ch, std::uint8_t attr) {
  if (screen::OnPage(column, row)) screen::PutCell(program, column, row, ch, attr);
}

}  // namespace

void DrawMenu(Program& program, std::uint8_t menuNo, MenuWindow& window) {
  screen::ScreenWrite guard(program);
  const auto& table = program.shell.MenuTable;
  const auto& colours = program.settings.Scheme.CharColours;

  int rowCount = 0;
  int longest = 0;
  for (int i = 1; i <= 100; ++i) {
    if (table[i].MenuNo != menuNo) continue;
    ++rowCount;
    if (static_cast<int>(table[i].Title.size()) > longest) longest = table[i].Title.size();
  }
  // Integer division truncates toward zero, as the window's rule wants for a too-large menu.
  int left = (platform::kPageColumns - (longest + 6)) / 2 + 1;
  if (left < 1) left = 1;
  const int top = (24 - (rowCount + 4)) / 2 + 1;
  window.RowCount = static_cast<std::int16_t>(rowCount);
  window.LongestTitle = static_cast<std::int16_t>(longest);
  window.Left = static_cast<std::int16_t>(left);
  window.Top = static_cast<std::int16_t>(top);

  screen::DrawFrame(program, left, top + 1, platform::kPageColumns + 1 - left, top + rowCount + 4);

  const bool centred = program.settings.Alignment == settings::kAlignCentred;
  int k = 0;
  for (int i = 1; i <= 100; ++i) {
    if (table[i].MenuNo != menuNo) continue;
    ++k;
    const auto& title = table[i].Title;
    const int n = static_cast<int>(title.size());
    const int start = centred ? left + 3 + (longest - n) / 2 : left + 3;
    for (int j = 1; j <= n; ++j) {
      const std::uint8_t ch = title.At(j);
      PutClipped(program, start + j - 1, top + 2 + k, ch, colours[ch]);
    }
  }
}

}  // namespace menu
