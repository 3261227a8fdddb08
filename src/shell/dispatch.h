// The main dispatch loop: show the current menu, act on the chosen row, until the user leaves.
#pragma once

#include <cstdint>
#include <optional>

#include "text/pstring.h"

struct Program;

namespace shell {

// What a table row that opens an article opens: the article's name and whether it may be
// printed. Nothing for a row of another kind.
struct RowArticle {
  text::PString<21> name;
  std::uint8_t printable = 0;
};
std::optional<RowArticle> ArticleOfRow(const Program& program, int position);

// Opens the article of table row `position` at `line` when the row is an article; rows of
// other kinds open nothing. Choosing a row opens it at line 1, a bookmark at its own line.
void OpenRowArticle(Program& program, int position, std::int32_t line);

void RedrawFrame(Program& program);    // title bar and background
void RestoreScreen(Program& program);  // text mode, font, pointer, hidden cursor, frame
void RunMainLoop(Program& program);

}  // namespace shell
