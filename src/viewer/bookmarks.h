// The ten bookmarks: setting one, and the bookmark file read at start and written at the end.
#pragma once

#include <array>
#include <cstdint>

#include "platform/file_names.h"

struct Program;

namespace viewer {

inline constexpr const char* kBookmarkFileName = platform::kBookmarkFileName;
inline constexpr std::size_t kBookmarkFileSize = platform::kBookmarkFileBytes;

void SetBookmark(Program& program, int number, std::uint8_t row, std::int16_t topLine);
void LoadBookmarks(Program& program);
void SaveBookmarks(Program& program);

// The 50-byte image of the table, and back.
std::array<std::uint8_t, kBookmarkFileSize> BookmarkBytes(const Program& program);
void SetBookmarkBytes(Program& program, const std::array<std::uint8_t, kBookmarkFileSize>& bytes);

}  // namespace viewer
