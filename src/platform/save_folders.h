// Where the reader's own files live: in the issue folder whenever it can take them as plain
// files, in the user's state folder for the issue only while it cannot; what the state folder
// kept is merged back once the issue folder can take it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

  // How much of the archive the reader can read (from its directory): the issue's key is made
  // from that part only. Until it is told, the key covers all the reader could ever read.
  void SetArchiveExtent(std::uint64_t bytes) { extent_ = bytes; }

  // The state folder's copy of `name` opened with `flags` (O_RDONLY, O_WRONLY or O_RDWR), when
  // the issue folder cannot take the file and the state folder has one: -1 when the issue
  // folder's file is the one, -2 when the copy is there but cannot be opened so (errno says
  // why). Never for the archive.
  int OpenStateCopy(std::string_view name, int flags);

  // Writes a whole file so that a failure never destroys the previous one (the safe create's
  // replace): in the issue folder when it takes the write, otherwise in the state folder.
  // Returns 0 or a DOS error code, and on failure a sentence saying where it was tried.
  std::uint16_t Replace(std::string_view name, std::span<const std::uint8_t> data,
                        std::string& failure);

  // A plain file opened for appending (non-blocking), chosen as Replace chooses. -1 when there
  // is no such place.
  int OpenForAppend(std::string_view name);
  // The state folder's path, for telling the user where a file went.
  std::filesystem::path StateFolderPath();

  // The reader's own small files that belong to the user and not to the issue (never in the
  // issue folder): the bytes of `name` in the state folder, none when there is none.
  std::optional<std::vector<std::uint8_t>> ReadStateFile(std::string_view name);
  // Writes `name` whole in the state folder, made when missing. False when it cannot.
  bool WriteStateFile(std::string_view name, std::span<const std::uint8_t> data);

  // Once a run has saved into the state folder, the one line that says where; then nothing.
  std::optional<std::string> TakeNotice();

 private:
  int StateFd(bool create);
  std::optional<std::string> Key();
  std::string StateDescription() const;
  void MergeBackOnce();
  bool IssueTakes(const std::string& upper);
  void NoteStateSave();

  std::filesystem::path issue_;
  std::optional<std::filesystem::path> root_;
  std::uint64_t extent_;
  std::optional<std::string> key_;
  bool keyLooked_ = false;
  bool merged_ = false;
  int stateFd_ = -1;
  std::string stateProblem_;
  bool savedInState_ = false;
  bool noticeGiven_ = false;
};

}  // namespace platform
