// A list in a menu window over the screen: rows of text, the highlight bar, scrolling when the
// rows do not fit, chosen by Enter or a click; used for the hits of a search and the bookmarks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "screen/help.h"

struct Program;

namespace screen {

struct ListRows {
  std::vector<std::vector<std::uint8_t>> rows;  // code-page text, one row each
  std::vector<std::uint8_t> title;              // in the top border
  HelpScreen help = HelpScreen::HitList;        // what F1 shows
};

// Shows the list with row `selected` (from 0) under the bar until Enter or a left click on a
// row (returns that row, and `selected` is it) or Esc or a right click (returns -1, `selected`
// is the row under the bar). The window stays on the screen; the caller puts back what was
// under it.
int RunList(Program& program, const ListRows& list, int& selected);

}  // namespace screen
