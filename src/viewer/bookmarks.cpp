// The ten bookmarks: the setter, the 50-byte file image, and the bookmark file.
#include "viewer/bookmarks.h"

#include <algorithm>

#include "program.h"

namespace viewer {

namespace {
constexpr std::size_t kRecordSize = platform::kBookmarkRecordBytes;
constexpr int kBookmarkCount = static_cast<int>(kBookmarkFileSize / kRecordSize);
}  // namespace

void SetBookmark(Program& program, int number, std::uint8_t row, std::int16_t topLine) {
  if (number < 1 || number > kBookmarkCount) return;
  program.viewer.BookmarkTable[number] = Bookmark{row, static_cast<std::int32_t>(topLine)};
  program.viewer.BookmarksSetThisRun |= static_cast<std::uint16_t>(1u << number);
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

namespace {

enum class FileFound { Missing, Read, NotRead };

// The file's 50-byte table: a short file, or one that cannot be read after it was opened,
// gives ten empty bookmarks; of a longer file only the first 50 bytes count.
FileFound ReadBookmarkFile(Program& program, std::array<std::uint8_t, kBookmarkFileSize>& bytes) {
  bytes.fill(0);
  platform::FileHandle handle = 0;
  const std::uint16_t error =
      program.pc.OpenFile(kBookmarkFileName, platform::OpenMode::ReadWrite, handle);
  if (error != 0) return error == 2 ? FileFound::Missing : FileFound::NotRead;
  const platform::FileResult size = program.pc.FileSize(handle);
  if (size.error == 0 && size.count >= kBookmarkFileSize) {
    if (program.pc.ReadExact(handle, bytes).error != 0) bytes.fill(0);
  }
  program.pc.CloseFile(handle);
  return FileFound::Read;
}

}  // namespace

// A missing, read-only, unreadable or short file leaves all ten bookmarks empty.
void LoadBookmarks(Program& program) {
  std::array<std::uint8_t, kBookmarkFileSize> bytes{};
  ReadBookmarkFile(program, bytes);
  SetBookmarkBytes(program, bytes);
}

// The file is read again as it is now, and only the bookmarks set in this run replace their
// records, so two readers of one issue never undo each other's bookmarks. A reader that set
// none leaves a file that is there as it is. The new table goes to a temporary file renamed over
// the old one, so a failed save keeps the previous bookmarks; where the issue folder cannot take
// it, it goes to the user's state folder.
void SaveBookmarks(Program& program) {
  const std::uint16_t set = program.viewer.BookmarksSetThisRun;
  std::array<std::uint8_t, kBookmarkFileSize> bytes{};
  const FileFound found = ReadBookmarkFile(program, bytes);
  if (set == 0 && found != FileFound::Missing) return;
  const auto mine = BookmarkBytes(program);
  for (int n = 1; n <= kBookmarkCount; ++n) {
    if ((set & (1u << n)) == 0) continue;
    const std::size_t at = kRecordSize * static_cast<std::size_t>(n - 1);
    std::copy_n(mine.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize,
                bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }
  program.pc.ReplaceFile(kBookmarkFileName, bytes);
}

}  // namespace viewer
