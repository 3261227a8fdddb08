// The issue's table of contents: the built-in one, or the archive's own; every menu row, where
// Esc leads, which row is lit.
#pragma once

#include <string>

#include "archive/contents_entry.h"

struct Program;

namespace shell {

// The table, name and logos of the issue the program was made for.
const archive::IssueContents& BuiltInContents();

// The archive's own table when it has one, otherwise the built-in one.
const archive::IssueContents& IssueContentsOf(const Program& program);

// Reads the archive's table-of-contents entry, when it has one, into the shell's Contents.
// Returns what is wrong with a damaged entry, empty when there is none or it is sound.
std::string ReadIssueContents(Program& program);

// Fills MenuTable, ParentMenu and LastRow, in that order.
void FillTableOfContents(Program& program);

}  // namespace shell
