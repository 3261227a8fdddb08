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

// Reads the archive's own table as ReadIssueContents does; a damaged one ends the run before
// anything is shown, with two lines on standard error and the status of an archive cut short.
void ReadContentsOrRefuse(Program& program);

// Whether the archive was rebuilt since it was read (only while the run looks for that).
bool IssueRebuilt(Program& program);

// Reads a rebuilt archive's directory and table of contents again and fills the table from
// them; the menus keep their lit rows where they still have them. A damaged table ends the run
// as at start.
void ReloadIssue(Program& program);

// Fills MenuTable, ParentMenu and LastRow, in that order.
void FillTableOfContents(Program& program);

}  // namespace shell
