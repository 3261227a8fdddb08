// The user's own folder for an issue's saves: $XDG_STATE_HOME/vx11/<issue>/, made without
// following a link below the state home, named by a key made from the issue's archive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What of an archive the reader is taken to reach until its directory says: the first 2 GiB.
inline constexpr std::uint64_t kReadableArchiveBytes = std::uint64_t{1} << 31;

// An issue's key: the SHA-256 of what the reader can read of its archive, in hex.
inline constexpr std::size_t kIssueKeyLength = 64;
// The key earlier versions used (a 64-bit hash of the whole archive), still recognised so that
// their folders are taken over.
inline constexpr std::size_t kLegacyKeyLength = 16;

// $XDG_STATE_HOME/vx11 (an absolute XDG_STATE_HOME only), else $HOME/.local/state/vx11.
// Nothing when neither names a folder.
std::optional<std::filesystem::path> StateRoot();

// The key of the open archive from its first `extent` bytes (no more than the file holds), so
// the same issue in another folder shares it and another issue does not. Nothing when the
// archive cannot be read.
std::optional<std::string> IssueKey(int archiveFd, std::uint64_t extent);

// The key an earlier version gave the open archive; nothing when it cannot be read to its end.
std::optional<std::string> LegacyIssueKey(int archiveFd);

// Whether a folder name below the root is an earlier version's key.
bool IsLegacyKey(std::string_view name);

// Opens `root`/`key` as a folder, making what is missing with mode 0700 when `create`. The
// state home may be reached through links (it is the user's own setting); the two folders
// below it must be real folders owned by this user. Returns -1 when it cannot be had, with what
// is wrong in `problem` (the path and the reason).
int OpenStateFolder(const std::filesystem::path& root, const std::string& key, bool create,
                    std::string& problem);

// Gives an earlier version's folder `legacy` below `root` the name `key`, when `key` is not
// taken yet and `legacy` is a folder of this user's. True when it was renamed.
bool AdoptLegacyFolder(const std::filesystem::path& root, const std::string& legacy,
                       const std::string& key);

}  // namespace platform
