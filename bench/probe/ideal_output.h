// How few bytes could change one terminal screen into another: the yardstick the terminal
// host's output is measured against.
#pragma once

#include <cstddef>
#include <vector>

#include "terminal/vt_model.h"

namespace probe {

struct Screen {
  int width = 0;
  int height = 0;
  std::vector<vtmodel::VtCell> cells;
  const vtmodel::VtCell& At(int x, int y) const { return cells[y * width + x]; }
};

Screen Snapshot(const vtmodel::Vt& vt, int width, int height);
// A screen just cleared in the default colours.
Screen BlankScreen(int width, int height);

// The bytes an ideal writer sends for the change: every changed run of cells rewritten
// (short unchanged gaps rewritten too, longer ones skipped with a cursor move), each colour
// change as the shortest SGR for it in true colour, cursor moves as CUP, and at most one
// scroll of any band of lines (set region, line feeds or reverse indexes, reset region) when
// it saves bytes. The pen is taken as unknown at the start, as after a scroll. Synchronised
// output markers and cursor visibility are not counted.
std::size_t IdealBytes(const Screen& before, const Screen& after);

}  // namespace probe
