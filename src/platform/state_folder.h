// The user's own folder for an issue's saves: $XDG_STATE_HOME/vx11/<issue>/, made without
// following a link below the state home.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// $XDG_STATE_HOME/vx11 (an absolute XDG_STATE_HOME only), else $HOME/.local/state/vx11.
// Nothing when neither names a folder.
std::optional<std::filesystem::path> StateRoot();

// What names an issue under the root: 16 hex digits made from every byte of the open archive
// and its length, so the same issue in another folder shares them and another issue does not.
// Nothing when the archive cannot be read to its end.
std::optional<std::string> IssueKey(int archiveFd);

// Opens `root`/`key` as a folder, making what is missing with mode 0700 when `create`. The
// state home may be reached through links (it is the user's own setting); the two folders
// below it must be real folders owned by this user. Returns -1 when it cannot be had.
int OpenStateFolder(const std::filesystem::path& root, const std::string& key, bool create);

}  // namespace platform
