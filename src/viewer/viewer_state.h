// The viewer's program-wide values: the ten bookmarks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "text/pstring.h"

namespace viewer {

// 5 bytes in the file: the table row of the article (0 = empty) and the top line.
struct Bookmark {
  std::uint8_t Row = 0;
  std::int32_t Line = 0;
};

// One line of an article that holds what was searched for: the table row that opens the
// article, the line (from 1), where the first match starts in it (from 1) and how long it is.
struct SearchHit {
  std::uint8_t Row = 0;
  std::int16_t Line = 0;
  std::uint8_t Column = 0;
  std::uint8_t Length = 0;
  text::PString<80> Text;  // the line, for the list of hits
};

// Which way F3 and Shift+F3 asked to go from the hit an article was opened at.
enum class SearchStep : std::int8_t { None = 0, Next = 1, Previous = -1 };

struct ViewerState {
  std::array<Bookmark, 11> BookmarkTable{};  // bookmarks 1..10
  bool BookmarksLoaded = false;              // the file was read (or found missing) this run
  std::uint16_t BookmarksSetThisRun = 0;     // bit N: bookmark N was set in this run
  // The article on the screen: its table row (0 while none is shown) and its top line.
  std::uint8_t ShownRow = 0;
  std::int32_t ShownTopLine = 0;
  // While an article opened from a list of hits is shown: the hits, the one it was opened at,
  // and the step to another article that F3 or Shift+F3 asked for when it was left.
  std::vector<SearchHit> SearchHits;
  int SearchIndex = -1;
  SearchStep PendingStep = SearchStep::None;
  // The viewer left because the archive was rebuilt: the article is to be opened again at
  // ReloadTopLine.
  bool ReloadAsked = false;
  std::int16_t ReloadTopLine = 0;
};

}  // namespace viewer
