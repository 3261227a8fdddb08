// DOS file names in a host folder: a name matches an entry in any letter case.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The issue's archive: the reader's articles and pictures, and the bytes that name the issue's
// state folder (it is never looked for there).
inline constexpr const char* kIssueArchiveName = "VX11.DAT";
// The reader's own files beside it: the settings, and the bookmarks (ten records of five bytes).
inline constexpr const char* kSettingsFileName = "VX11.CFG";
inline constexpr std::size_t kSettingsFileBytes = 268;
inline constexpr const char* kBookmarkFileName = "VX11.KJL";
inline constexpr std::size_t kBookmarkRecordBytes = 5;
inline constexpr std::size_t kBookmarkFileBytes = 10 * kBookmarkRecordBytes;

// The name of the entry in `folder` that DOS would take for `name`, letters compared without
// case (ASCII only). Of several entries that differ only in case, the upper-case spelling wins,
// then the spelling given, then the first in byte order. Nothing when no entry matches, when the
// folder cannot be listed, or when `name` is not a plain name (empty, ".", "..", or with a '/').
std::optional<std::string> FindNameAnyCase(const std::string& folder, std::string_view name);

// `name` with its ASCII letters in upper case: the spelling of a file the reader creates.
std::string UpperCaseName(std::string_view name);

}  // namespace platform
