// Where the reader's own files live: in the issue folder while it can take them as plain files,
// otherwise (and once a copy is there) in the user's state folder for the issue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_names.h"

namespace platform {

class SaveFolders {
 public:
  explicit SaveFolders(std::filesystem::path issueFolder);
  ~SaveFolders();
  SaveFolders(const SaveFolders&) = delete;
  SaveFolders& operator=(const SaveFolders&) = delete;

  // The issue folder's entry for a DOS name: the one found in any letter case, otherwise the
  // name in upper case (the name a new file gets).
  std::filesystem::path IssuePath(std::string_view name) const;

  // The state folder's copy of `name` opened with `flags` (O_RDONLY, O_WRONLY or O_RDWR): -1
  // when there is none, -2 when one is there but cannot be opened so (errno says why). Never for
  // the archive.
  int OpenStateCopy(std::string_view name, int flags);

  // Writes a whole file so that a failure never destroys the previous one: a temporary file
  // beside it, flushed, then renamed over it, keeping the replaced file's permission bits (and
  // owner where allowed). The state folder's copy when there is one; otherwise the issue folder
  // when it takes the write; otherwise the state folder. Returns 0 or a DOS error code, and on
  // failure a sentence saying where it was tried.
  std::uint16_t Replace(std::string_view name, std::span<const std::uint8_t> data,
                        std::string& failure);

  // A plain file opened for appending (non-blocking), chosen as Replace chooses: the state
  // folder's copy, the issue folder's plain writable file (or a new one there), or a new one in
  // the state folder. -1 when there is no such place.
  int OpenForAppend(std::string_view name);

 private:
  int StateFd(bool create);
  std::string StateDescription();

  std::filesystem::path issue_;
  std::optional<std::filesystem::path> root_;
  std::optional<std::string> key_;
  bool keyLooked_ = false;
  int stateFd_ = -1;
};

}  // namespace platform
