// The program's entry: one run of the reader on a Pc, and how it ended.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc.h"

struct Program;

namespace shell {

struct RunOutcome {
  int exitCode = 0;
  int runtimeError = 0;  // the number of a run-time error report, 0 for none
  bool scriptExhausted = false;
  bool archiveMissing = false;       // the archive was not in the Pc's folder
  bool directoryRead = false;        // the start-up had read the archive's directory
  std::vector<std::string> notices;  // lines for standard error, the Pc's notices of the run
};

// Runs the reader to its end; every platform::Halt and an exhausted heap end up here. `watch`,
// when given, is handed the program before it runs and nullptr once it is over, for a host
// that shows more of it than the screen (it reads it only while the reader waits).
RunOutcome RunProgram(platform::Pc& pc, const std::function<void(Program*)>& watch = {});

// What a host may show of a running program beside its screen (asked only while the reader
// waits): the menu waiting for a key, the article on the screen, its lines as HTML, the
// bookmarks and the start-up answers.

// The menu waiting for a key: menuNo 0 while none is (a help page, a list or an article over
// it included); its titles lie on the screen's rows firstRow .. firstRow + rowCount - 1
// (1-based), the lit one is `selected` (1-based).
struct MenuShown {
  std::uint8_t menuNo = 0;
  int firstRow = 0;
  int rowCount = 0;
  int selected = 0;
};
MenuShown WaitingMenu(const Program& program);

// The menu waiting for a key as HTML, for a host that lists it beside the screen: its heading
// (the title of the row that leads to it from the menu Esc goes back to, the name for
// the main menu or a menu no such row leads to) and its titles in order, each in the classes of
// the colour scheme, and the menu bar's colour as CSS; all empty while no menu waits. The bar
// lies under the lit title's letters too, except on a monochrome display, where only the blank
// cells around it take the bar.
struct MenuHtml {
  std::string heading;
  std::vector<std::string> titles;
  std::string barColour;
  bool barUnderLetters = false;
};
MenuHtml WaitingMenuHtml(const Program& program);

struct ArticleOnScreen {
  std::uint8_t row = 0;  // its table row; 0 while no article is shown
  std::int32_t topLine = 0;
};
ArticleOnScreen ShownArticle(const Program& program);
// The lines of the article on the screen, one <p> a line, in the classes of the colour
// scheme; empty while no article is shown.
std::string ShownArticleHtml(const Program& program);
// The style rules of those classes in the current colour scheme.
std::string CurrentSchemeStyleSheet(const Program& program);

// The bookmark table in its file's form, once the file has been read this run.
inline constexpr std::size_t kBookmarkTableBytes = 50;
using BookmarkTable = std::array<std::uint8_t, kBookmarkTableBytes>;
bool BookmarksRead(const Program& program);
BookmarkTable CurrentBookmarks(const Program& program);
void ReplaceBookmarks(Program& program, const BookmarkTable& bytes);

// The answers to the three start-up prompts as the program's letters ("s", "n", "1"), once all
// three are known; empty before.
std::string StartUpAnswers(const Program& program);

// Writes "Runtime error NNN at XXXX:YYYY." to standard output and then the notices to standard
// error, once the host has given the terminal or window back.
void ReportOutcome(const RunOutcome& outcome);

}  // namespace shell
