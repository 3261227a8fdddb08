// The list window: its geometry, the rows in view, the bar, keys and mouse.
#include "screen/list_window.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "program.h"
#include "screen/highlight.h"
#include "screen/mouse.h"
#include "screen/popup.h"
#include "screen/text_page.h"
#include "screen/window_frame.h"

namespace screen {

namespace {

using platform::kKeyEnter;
using platform::kKeyEsc;

// Runs a modal list: RunList measures the rows, draws a centred box and loops over keys and mouse,
// while ListView keeps the scroll position and the bar. The bar is an XOR on the attributes, so it
// has to come off the old row before `selected` or `first` changes and go on again afterwards.
// Select keeps that order, and the loop moves the bar only through it.
constexpr int kMostRowsInView = 18;
constexpr int kWidestRow = 72;

struct ListView {
  Program& program;
  const ListRows& list;
  Box box;
  int inView = 0;  // rows shown at once
  int first = 0;   // the row on the first line of the window
  int selected = 0;

  int Count() const { return static_cast<int>(list.rows.size()); }
  // A blank line separates the top border from the rows: with top 3 and first 10, row 12 lies on
  // screen row 7.
  int ScreenRow(int index) const { return box.top + 2 + (index - first); }

  void ToggleBar() {
    ToggleHighlight(program, static_cast<std::uint8_t>(box.left + 2),
                    static_cast<std::uint8_t>(ScreenRow(selected)),
                    static_cast<std::uint8_t>(box.right - 2));
  }

  void DrawRows() {
    const int width = box.right - box.left - 4;
    for (int line = 0; line < inView; ++line) {
      const int screenRow = box.top + 2 + line;
      {
        // The line is cleared first, as the inside of a menu window.
        screen::ScreenWrite guard(program);
        for (int c = box.left + 1; c < box.right; ++c) screen::PutCell(program, c, screenRow, 0, 0);
      }
      const int index = first + line;
      if (index < Count()) WriteText(program, box.left + 3, screenRow, list.rows[index], width - 1);
    }
  }

  // Moves the bar to `index`, scrolling the rows when it leaves the view.
  void Select(int index) {
    if (Count() == 0) return;
    index = std::clamp(index, 0, Count() - 1);
    ToggleBar();
    selected = index;
    if (selected < first || selected >= first + inView) {
      // Scrolls just far enough: going down leaves the row on the last line, going up on the
      // first. With 18 in view and first 0, selecting row 18 gives first 1.
      first = std::clamp(selected < first ? selected : selected - inView + 1, 0, Count() - inView);
      DrawRows();
    }
    ToggleBar();
  }
};

}  // namespace

int RunList(Program& program, const ListRows& list, int& selected) {
  ListView v{program, list, Box{}};
  const int count = static_cast<int>(list.rows.size());
  int widest = static_cast<int>(list.title.size()) + 2;
  for (const auto& row : list.rows) widest = std::max(widest, static_cast<int>(row.size()));
  widest = std::min(widest, kWidestRow);
  v.inView = std::clamp(count, 1, kMostRowsInView);
  v.box = CentredBox(widest + 4, v.inView + 2);
  v.selected = count == 0 ? 0 : std::clamp(selected, 0, count - 1);
  // Opens with the row near the middle unless an end of the list is close: of 40 rows with 18 in
  // view, row 30 gives first 21, but row 39 gives 22 instead of 30.
  v.first = std::clamp(v.selected - v.inView / 2, 0, std::max(0, count - v.inView));
  DrawBox(program, v.box, list.title);
  v.DrawRows();
  if (count > 0) v.ToggleBar();

  int chosen = -1;
  while (true) {
    if (program.pc.KeyPressed()) {
      const std::uint8_t key = program.pc.ReadKey();
      if (key == kKeyEnter && count > 0) {
        chosen = v.selected;
        break;
      }
      if (key == kKeyEsc) break;
      // A zero byte announces an extended key; its scan code must be read too, or it would be
      // taken for the next key.
      if (key == 0) {
        const std::uint8_t scan = program.pc.ReadKey();
        switch (scan) {
          case platform::kScanUp:
            v.Select(v.selected == 0 ? count - 1 : v.selected - 1);
            break;
          case platform::kScanDown:
            v.Select(v.selected + 1 >= count ? 0 : v.selected + 1);
            break;
          case platform::kScanPgUp:
            // The index may fall outside the list here; Select clamps it, so paging stops at the
            // ends where the arrows wrap round.
            v.Select(v.selected - v.inView);
            break;
          case platform::kScanPgDn:
            v.Select(v.selected + v.inView);
            break;
          case platform::kScanHome:
            v.Select(0);
            break;
          case platform::kScanEnd:
            v.Select(count - 1);
            break;
          case platform::kScanF1:
            ShowHelp(program, list.help);
            break;
          default:
            break;
        }
      }
      continue;
    }
    if (!program.screen.MousePresent) continue;
    if (screen::LeftButtonDown(program)) {
      const int c = screen::MouseColumn(program);
      const int r = screen::MouseRow(program);
      const int index = v.first + (r - v.box.top - 2);
      // An empty list still shows one blank line, which passes the row test; index < count keeps
      // it from being chosen.
      if (c > v.box.left && c < v.box.right && r >= v.box.top + 2 && r < v.box.top + 2 + v.inView &&
          index < count) {
        v.Select(index);
        screen::WaitForLeftRelease(program);
        chosen = v.selected;
        break;
      }
    }
    if (screen::RightButtonDown(program)) {
      screen::WaitForRightRelease(program);
      break;
    }
  }
  selected = v.selected;
  return chosen;
}

}  // namespace screen
