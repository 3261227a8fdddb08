// The viewer's program-wide values: the ten bookmarks.
#pragma once

#include <array>
#include <cstdint>

namespace viewer {

// 5 bytes in the file: the table row of the article (0 = empty) and the top line.
struct Bookmark {
  std::uint8_t Row = 0;
  std::int32_t Line = 0;
};

struct ViewerState {
  std::array<Bookmark, 11> BookmarkTable{};  // bookmarks 1..10
  bool BookmarksLoaded = false;              // the file was read (or found missing) this run
  std::uint16_t BookmarksSetThisRun = 0;     // bit N: bookmark N was set in this run
  // The article on the screen: its table row (0 while none is shown) and its top line.
  std::uint8_t ShownRow = 0;
  std::int32_t ShownTopLine = 0;
  // The viewer left because the archive was rebuilt: the article is to be opened again at
  // ReloadTopLine.
  bool ReloadAsked = false;
  std::int16_t ReloadTopLine = 0;
};

}  // namespace viewer
