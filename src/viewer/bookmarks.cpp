// The ten bookmarks: the setter, the 50-byte file image, and the bookmark file.
#include "viewer/bookmarks.h"

#include "program.h"

namespace viewer {

namespace {
constexpr std::size_t kRecordSize = 5;
constexpr int kBookmarkCount = 10;
}  // namespace

void SetBookmark(Program& program, int number, std::uint8_t row, std::int16_t topLine) {
  if (number < 1 || number > kBookmarkCount) return;
  program.viewer.BookmarkTable[number] = Bookmark{row, static_cast<std::int32_t>(topLine)};
}

std::array<std::uint8_t, kBookmarkFileSize> BookmarkBytes(const Program& program) {
  std::array<std::uint8_t, kBookmarkFileSize> bytes{};
  for (int n = 1; n <= kBookmarkCount; ++n) {
    const Bookmark& mark = program.viewer.BookmarkTable[n];
    const std::size_t at = kRecordSize * static_cast<std::size_t>(n - 1);
    const auto line = static_cast<std::uint32_t>(mark.Line);
    bytes[at] = mark.Row;
    for (std::size_t i = 0; i < 4; ++i)
      bytes[at + 1 + i] = static_cast<std::uint8_t>(line >> (8 * i));
  }
  return bytes;
}

void SetBookmarkBytes(Program& program, const std::array<std::uint8_t, kBookmarkFileSize>& bytes) {
  for (int n = 1; n <= kBookmarkCount; ++n) {
    const std::size_t at = kRecordSize * static_cast<std::size_t>(n - 1);
    std::uint32_t line = 0;
    for (std::size_t i = 0; i < 4; ++i)
      line |= static_cast<std::uint32_t>(bytes[at + 1 + i]) << (8 * i);
    program.viewer.BookmarkTable[n] = Bookmark{bytes[at], static_cast<std::int32_t>(line)};
  }
}

// A missing, read-only, unreadable or short file leaves all ten bookmarks empty; of a longer
// file only the first 50 bytes count.
void LoadBookmarks(Program& program) {
  std::array<std::uint8_t, kBookmarkFileSize> bytes{};
  platform::FileHandle handle = 0;
  if (program.pc.OpenFile(kBookmarkFileName, platform::OpenMode::ReadWrite, handle) == 0) {
    const platform::FileResult size = program.pc.FileSize(handle);
    if (size.error == 0 && size.count >= kBookmarkFileSize) {
      if (program.pc.ReadExact(handle, bytes).error != 0) bytes.fill(0);
    }
    program.pc.CloseFile(handle);
  }
  SetBookmarkBytes(program, bytes);
}

// The new table goes to a temporary file renamed over the old one, so a failed save keeps the
// previous bookmarks; a file marked read-only is left as it is. Nothing is reported.
void SaveBookmarks(Program& program) {
  const auto bytes = BookmarkBytes(program);
  program.pc.ReplaceFile(kBookmarkFileName, bytes);
}

}  // namespace viewer
