// The built-in table of contents: every menu row, where Esc leads, which row is lit.
#pragma once

struct Program;

namespace shell {

// Fills MenuTable, ParentMenu and LastRow, in that order.
void FillTableOfContents(Program& program);

}  // namespace shell
