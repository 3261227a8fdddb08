// The shell's program-wide values: the table of contents, the dispatch state, the blank line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "archive/contents_entry.h"
#include "archive/text_line.h"
#include "text/pstring.h"

struct Program;

namespace shell {

struct MenuRow {
  text::PString<60> Title;
  std::uint8_t Kind = 0;
  text::PString<20> Target;
  std::uint8_t MenuNo = 0;
};

// The menu waiting for a key, for a host that shows it beside the screen: its number (0 while
// no menu waits, a window over it included), the screen row of its first title (1-based), the
// number of titles and the lit one (1-based).
struct MenuOnScreen {
  std::uint8_t MenuNo = 0;
  std::int16_t FirstRow = 0;
  std::int16_t RowCount = 0;
  std::int16_t Selected = 0;
};

struct ShellState {
  std::array<MenuRow, 201> MenuTable{};        // positions 1..200; the menus use 1..100
  std::array<std::uint8_t, 101> ParentMenu{};  // by menu number 1..100
  std::array<std::uint8_t, 101> LastRow{};     // by menu number 1..100
  std::uint8_t CurrentMenu = 0;
  MenuOnScreen WaitingMenu;
  std::uint8_t QuitRequested = 0;
  std::uint8_t LastKey = 0;  // the key being handled; 254 = no key
  archive::TextLine BlankLine;
  std::uint32_t RandomState = 0;
  // A short notice on row 25 over the menu screen (where the settings were saved): the tick it
  // goes at (-1 while none is shown) and the cells it covers.
  std::int64_t NoticeUntil = -1;
  std::array<std::uint8_t, 160> NoticeCovered{};
  // The search across the articles, which menus and the viewer start with F3 or Ctrl+F; handed
  // in at start-up (it opens articles, which only the shell knows how to do), and until then a
  // search that does nothing.
  void (*RunSearch)(Program& program) = [](Program&) {};
  std::uint8_t ArchiveMissing = 0;  // 1 when the run ended for want of the issue's archive
  bool DirectoryRead = false;       // the start-up's reads of the archive's directory are done
  // The archive's own table of contents, name and logos; none: the built-in ones.
  std::optional<archive::IssueContents> Contents;
};

}  // namespace shell
