// The menu loop: the highlight bar moved by keys and the mouse, Enter and Esc, and the bookmark
// quick-open keys that open an article and carry on in its menu.
#include "menu/menu_interaction.h"

#include <cstdio>

#include "menu/menu_layout.h"
#include "platform/key_codes.h"
#include "program.h"
#include "screen/help.h"
#include "screen/highlight.h"
#include "screen/list_window.h"
#include "screen/mouse.h"
#include "screen/popup.h"
#include "screen/title_bars.h"

namespace menu {

namespace {

using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kNoKey;
using platform::kScanAlt0;
using platform::kScanAlt1;
using platform::kScanAltF1;
using platform::kScanAltF10;
using platform::kScanDown;
using platform::kScanEnd;
using platform::kScanHome;
using platform::kScanUp;

// One call of RunMenu: the menu shown (a quick-open may change it), its window and the bar.
struct MenuSession {
  Program& program;
  std::uint8_t menuNo;
  RowOpener openRow;
  MenuWindow window{};
  std::int16_t selected = 1;
};

// Menu numbers come from the table and stay within 1..100; slot 0 keeps any other number's row
// away from the real entries.
std::uint8_t& LastRowOf(Program& program, std::uint8_t menuNo) {
  return program.shell.LastRow[menuNo <= 100 ? menuNo : 0];
}

void ToggleBar(MenuSession& s) {
  const int left = s.window.Left;
  screen::ToggleHighlight(s.program, static_cast<std::uint8_t>(left + 2),
                          static_cast<std::uint8_t>(s.window.Top + 2 + s.selected),
                          static_cast<std::uint8_t>(79 - left));
}

void MoveBar(MenuSession& s, std::uint8_t scan) {
  ToggleBar(s);
  if (scan == kScanHome) s.selected = 1;
  if (scan == kScanUp) --s.selected;
  if (scan == kScanEnd) s.selected = s.window.RowCount;
  if (scan == kScanDown) ++s.selected;
  // The bar wraps from the first row to the last and back.
  if (s.selected < 1) s.selected = s.window.RowCount;
  if (s.selected > s.window.RowCount) s.selected = 1;
  ToggleBar(s);
}

// A left press on the bar's span of a title row picks that row; anywhere else it does nothing.
void HandleMouse(MenuSession& s) {
  Program& program = s.program;
  if (screen::LeftButtonDown(program)) {
    const int c = screen::MouseColumn(program);
    const int r = screen::MouseRow(program);
    const MenuWindow& w = s.window;
    if (c >= w.Left + 2 && c <= 79 - w.Left && r >= w.Top + 3 && r <= w.Top + w.RowCount + 2) {
      ToggleBar(s);
      s.selected = static_cast<std::int16_t>(r - w.Top - 2);
      ToggleBar(s);
      screen::WaitForLeftRelease(program);
      program.shell.LastKey = kKeyEnter;
    }
  }
  if (screen::RightButtonDown(program)) {
    screen::WaitForRightRelease(program);
    // The main menu has nowhere to back out to with the mouse.
    if (program.shell.CurrentMenu != 1) program.shell.LastKey = kKeyEsc;
  }
}

// Whether a bookmark points at a row of a menu. Only a damaged bookmark file points outside the
// table or at a row of no menu; such a bookmark is treated like an empty one.
bool OpensARow(const Program& program, const viewer::Bookmark& bookmark) {
  return bookmark.Row >= 1 && bookmark.Row <= 100 &&
         program.shell.MenuTable[bookmark.Row].MenuNo != 0;
}

void QuickOpen(MenuSession& s, int bookmarkNo) {
  Program& program = s.program;
  const viewer::Bookmark& bookmark = program.viewer.BookmarkTable[bookmarkNo];
  if (!OpensARow(program, bookmark)) return;
  const int i = bookmark.Row;
  const shell::MenuRow& row = program.shell.MenuTable[i];

  s.menuNo = row.MenuNo;
  program.shell.CurrentMenu = row.MenuNo;
  s.openRow(program, i, bookmark.Line);

  // Carry on in the bookmarked row's menu, on that row.
  int place = 0;
  for (int j = 1; j <= i; ++j) {
    if (program.shell.MenuTable[j].MenuNo == s.menuNo) ++place;
  }
  s.selected = static_cast<std::int16_t>(place != 0 ? place : LastRowOf(program, s.menuNo));
  screen::DrawMainTitleBar(program);
  screen::DrawBackground(program);
  DrawMenu(program, s.menuNo, s.window);
  ToggleBar(s);
}

// F2: the ten bookmarks in a list, each set one with its article's title and line; Enter opens
// one as its Alt+F key does.
void BookmarkList(MenuSession& s) {
  Program& program = s.program;
  screen::KeptPage kept(program);
  screen::ListRows list;
  list.title = screen::CodePage("Könyvjelzők / Bookmarks");
  list.help = screen::HelpScreen::BookmarkList;
  for (int n = 1; n <= 10; ++n) {
    const viewer::Bookmark& bookmark = program.viewer.BookmarkTable[n];
    char number[8];
    std::snprintf(number, sizeof number, "%2d  ", n);
    std::vector<std::uint8_t> row = screen::CodePage(number);
    if (!OpensARow(program, bookmark)) {
      row.push_back(0xFA);  // the empty mark, a middle dot
    } else {
      const auto title = program.shell.MenuTable[bookmark.Row].Title.View();
      row.insert(row.end(), title.begin(), title.end());
      char line[24];
      std::snprintf(line, sizeof line, "  (sor %ld)", static_cast<long>(bookmark.Line));
      const std::vector<std::uint8_t> where = screen::CodePage(line);
      row.insert(row.end(), where.begin(), where.end());
    }
    list.rows.push_back(std::move(row));
  }
  int selected = 0;
  while (true) {
    const int chosen = screen::RunList(program, list, selected);
    if (chosen < 0) break;
    // An empty bookmark's row does nothing, as its Alt+F key does.
    if (!OpensARow(program, program.viewer.BookmarkTable[chosen + 1])) continue;
    QuickOpen(s, chosen + 1);
    return;  // the bookmark's menu is drawn afresh
  }
  kept.Restore();
}

void HandleExtendedKey(MenuSession& s, std::uint8_t scan) {
  if (scan == platform::kScanF1) {
    screen::ShowHelp(s.program, screen::HelpScreen::Menu);
  } else if (scan == platform::kScanF2) {
    BookmarkList(s);
  } else if (scan == platform::kScanF3) {
    s.program.shell.RunSearch(s.program);
  } else if (scan == kScanHome || scan == kScanUp || scan == kScanEnd || scan == kScanDown) {
    MoveBar(s, scan);
  } else if (scan >= kScanAltF1 && scan <= kScanAltF10) {
    QuickOpen(s, scan - (kScanAltF1 - 1));
  } else if (scan >= kScanAlt1 && scan <= kScanAlt0) {
    // Alt+1 .. Alt+9, Alt+0: many desktops and terminals keep Alt+F1..F10 for themselves.
    QuickOpen(s, scan - (kScanAlt1 - 1));
  }
}

// The menu as a host shows it while it waits for a key.
shell::MenuOnScreen Waiting(const MenuSession& s) {
  return {s.menuNo, static_cast<std::int16_t>(s.window.Top + 3), s.window.RowCount, s.selected};
}

}  // namespace

std::int32_t RunMenu(Program& program, std::uint8_t menuNo, RowOpener openRow) {
  shell::ShellState& shell = program.shell;
  MenuSession s{program, menuNo, openRow};
  DrawMenu(program, s.menuNo, s.window);
  s.selected = LastRowOf(program, s.menuNo);
  ToggleBar(s);

  do {
    shell.WaitingMenu = Waiting(s);
    shell.LastKey = program.pc.KeyPressed() ? program.pc.ReadKey() : kNoKey;
    // Whatever the key opens (help, a list, an article) lies over the menu until the loop is back.
    if (shell.LastKey != kNoKey) shell.WaitingMenu = {};
    // A notice on row 25 goes with the next key or once its time is up.
    if (shell.LastKey != kNoKey || screen::RowNoticeDue(program)) screen::ClearRowNotice(program);
    if (program.screen.MousePresent) HandleMouse(s);
    if (shell.LastKey == 0) {
      shell.LastKey = program.pc.ReadKey();
      HandleExtendedKey(s, shell.LastKey);
      shell.LastKey = kNoKey;
    } else if (shell.LastKey == platform::kCtrlF) {
      program.shell.RunSearch(program);
      shell.LastKey = kNoKey;
    }
    // A rebuilt archive: the menu is left without a choice, and shown again from the new one.
    if (program.pc.FileReplaced()) {
      shell.WaitingMenu = {};
      LastRowOf(program, s.menuNo) = static_cast<std::uint8_t>(s.selected);
      return 0;
    }
  } while (shell.LastKey != kKeyEnter && shell.LastKey != kKeyEsc);

  shell.WaitingMenu = {};
  screen::ClearRowNotice(program);
  LastRowOf(program, s.menuNo) = static_cast<std::uint8_t>(s.selected);
  std::int32_t result = static_cast<std::int32_t>(shell.LastKey) * 2000;
  int place = 0;
  for (int i = 1; i <= 100; ++i) {
    if (shell.MenuTable[i].MenuNo != s.menuNo) continue;
    if (++place == s.selected) {
      result += i;
      break;
    }
  }
  return result;
}

}  // namespace menu
