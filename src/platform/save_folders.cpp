// The reader's own files: which folder takes them, replacing or appending there safely, and
// merging what the state folder kept back into the issue folder.
#include "platform/save_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_errors.h"
#include "platform/file_names.h"
#include "platform/safe_create.h"
#include "platform/state_folder.h"

namespace platform {

namespace {

using dos::kAccessDenied;

// Whether this user may replace or add `file` in `folder` as a plain file: a folder with a
// write bit that this user can write in (not on a read-only medium), and no entry at the name
// or a plain file without the read-only mark that this user can both read and write. A link,
// a folder, a pipe or a device at the name is never written. `existing` describes the file
// when `exists`; `err` says why not.
bool IssueTakesWrite(const std::filesystem::path& folder, const std::filesystem::path& file,
                     struct stat& existing, bool& exists, int& err) {
  exists = false;
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) {
    err = errno;
    return false;
  }
  if (!S_ISDIR(dir.st_mode)) {
    err = ENOTDIR;
    return false;
  }
  if (MarkedReadOnly(dir)) {
    err = EACCES;
    return false;
  }
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    err = errno;
    return false;
  }
  if (::lstat(file.c_str(), &existing) != 0) {
    err = errno;
    return errno == ENOENT;
  }
  exists = true;
  if (S_ISLNK(existing.st_mode)) {
    err = ELOOP;
    return false;
  }
  if (!S_ISREG(existing.st_mode)) {
    err = S_ISDIR(existing.st_mode) ? EISDIR : EACCES;
    return false;
  }
  if (MarkedReadOnly(existing)) {
    err = EACCES;
    return false;
  }
  // A file this user cannot read is never replaced: what it holds would be lost unseen.
  if (::faccessat(AT_FDCWD, file.c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
    err = errno;
    return false;
  }
  return true;
}

// Writes `data` over `name` in `dirFd` as a whole (the replaced file's bits kept as the safe
// create keeps them); a file with nothing to replace gets `newMode` less the umask. Returns 0 or
// a DOS error code, the host's error in `err`.
std::uint16_t ReplaceIn(int dirFd, const std::string& name, std::span<const std::uint8_t> data,
                        const struct stat* replaced, mode_t newMode, int& err) {
  err = ReplaceWholeFile(dirFd, name, data, replaced, newMode);
  return err == 0 ? 0 : DosError(err, true);
}

int OpenPlainForAppend(int dirFd, const char* name, mode_t mode) {
  const int fd = OpenForAppending(dirFd, name, mode, AppendTarget::PlainFile);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || MarkedReadOnly(st)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The reader's files the state folder may hold for an issue folder that could not take them,
// and how they go back: a settings file already in the folder wins as a whole, unless it is cut
// short and so cannot be read in full; bookmarks go record by record, a record the folder's file
// sets winning over the state folder's.
struct MergeRule {
  const char* name;
  std::size_t recordBytes;  // 0: the file as a whole
  std::size_t fileBytes;    // what of the file counts
};
constexpr MergeRule kMergedFiles[] = {
    {kSettingsFileName, 0, kSettingsFileBytes},
    {kBookmarkFileName, kBookmarkRecordBytes, kBookmarkFileBytes},
};

// The folder's file with the records it leaves empty (all zero) taken from the state folder's.
std::vector<std::uint8_t> MergeRecords(std::vector<std::uint8_t> ours,
                                       const std::vector<std::uint8_t>& theirs,
                                       const MergeRule& rule) {
  // A file too short to be read sets nothing.
  if (ours.size() < rule.fileBytes) ours.assign(rule.fileBytes, 0);
  for (std::size_t at = 0; at + rule.recordBytes <= rule.fileBytes; at += rule.recordBytes) {
    const auto record = ours.begin() + static_cast<std::ptrdiff_t>(at);
    const bool empty = std::all_of(record, record + static_cast<std::ptrdiff_t>(rule.recordBytes),
                                   [](std::uint8_t b) { return b == 0; });
    if (empty && at + rule.recordBytes <= theirs.size()) {
      std::copy_n(theirs.begin() + static_cast<std::ptrdiff_t>(at), rule.recordBytes, record);
    }
  }
  return ours;
}

// Whether any issue's state folder below `root` has something at the name of a file that goes
// back. While none has, there is nothing to merge back, and the archive need not be read to
// name this issue's folder.
bool AnyStateCopyToMerge(const std::filesystem::path& root) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    for (const MergeRule& rule : kMergedFiles) {
      if (std::filesystem::symlink_status(entry.path() / rule.name, ec).type() !=
          std::filesystem::file_type::not_found) {
        return true;
      }
    }
  }
  return false;
}

bool PlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

SaveFolders::SaveFolders(std::filesystem::path issueFolder)
    : issue_(std::move(issueFolder)), root_(StateRoot()), extent_(kReadableArchiveBytes) {
  if (issue_.empty()) issue_ = ".";
}

SaveFolders::~SaveFolders() {
  if (stateFd_ >= 0) ::close(stateFd_);
}

std::filesystem::path SaveFolders::IssuePath(std::string_view name) const {
  const std::optional<std::string> found = FindNameAnyCase(issue_.string(), name);
  return issue_ / (found ? *found : UpperCaseName(name));
}

std::optional<std::string> SaveFolders::Key() {
  if (keyLooked_) return key_;
  keyLooked_ = true;
#ifndef __EMSCRIPTEN__
  const std::filesystem::path archive = IssuePath(kIssueArchiveName);
  const int fd = OpenPlainFile(AT_FDCWD, archive.c_str(), O_RDONLY, true);
  if (fd < 0) return std::nullopt;
  key_ = IssueKey(fd, extent_);
  // A folder an earlier version made for this issue is taken over once, under the new key.
  struct stat st {};
  if (key_ && root_ && ::stat((*root_ / *key_).c_str(), &st) != 0) {
    std::error_code ec;
    bool legacyThere = false;
    for (const auto& entry : std::filesystem::directory_iterator(*root_, ec)) {
      legacyThere = legacyThere || IsLegacyKey(entry.path().filename().string());
    }
    if (legacyThere) {
      if (const auto legacy = LegacyIssueKey(fd)) AdoptLegacyFolder(*root_, *legacy, *key_);
    }
  }
  ::close(fd);
#endif
  return key_;
}

int SaveFolders::StateFd(bool create) {
  if (stateFd_ >= 0) return stateFd_;
  if (!root_) {
    stateProblem_ = "neither XDG_STATE_HOME nor HOME is set";
    return -1;
  }
  struct stat st {};
  // While no issue has a state folder, the archive need not be read to know there is no copy.
  if (!create && ::stat(root_->c_str(), &st) != 0) return -1;
  const std::optional<std::string> key = Key();
  if (!key) {
    stateProblem_ = "the archive cannot be read to name it";
    return -1;
  }
  stateFd_ = OpenStateFolder(*root_, *key, create, stateProblem_);
  return stateFd_;
}

std::string SaveFolders::StateDescription() const {
  if (!root_) return "the state folder";
  return (*root_ / (key_ ? *key_ : std::string("<issue>"))).string();
}

bool SaveFolders::IssueTakes(const std::string& upper) {
  struct stat st {};
  bool exists = false;
  int err = 0;
  return IssueTakesWrite(issue_, IssuePath(upper), st, exists, err);
}

void SaveFolders::MergeBackOnce() {
  if (merged_) return;
  merged_ = true;
  if (!root_ || !AnyStateCopyToMerge(*root_)) return;
  const int stateFd = StateFd(false);
  if (stateFd < 0) return;
  for (const MergeRule& rule : kMergedFiles) {
    const std::optional<std::vector<std::uint8_t>> theirs = ReadPlainFile(stateFd, rule.name);
    if (!theirs || !IssueTakes(rule.name)) continue;
    const std::filesystem::path file = IssuePath(rule.name);
    const std::optional<std::vector<std::uint8_t>> ours = ReadPlainFile(AT_FDCWD, file.c_str());
    std::vector<std::uint8_t> merged = *theirs;
    if (ours && rule.recordBytes != 0) merged = MergeRecords(*ours, *theirs, rule);
    if (ours && rule.recordBytes == 0 && ours->size() >= rule.fileBytes) merged = *ours;
    if (!ours || merged != *ours) {
      struct stat st {};
      const bool exists = ::lstat(file.c_str(), &st) == 0;
      const int dirFd = ::open(issue_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dirFd < 0) continue;
      const int err =
          ReplaceWholeFile(dirFd, file.filename().string(), merged, exists ? &st : nullptr, 0666);
      ::close(dirFd);
      if (err != 0) continue;  // the state folder's copy stays until it can go back
    }
    // Retired: the folder's file holds what counts now.
    ::unlinkat(stateFd, rule.name, 0);
  }
}

void SaveFolders::NoteStateSave() { savedInState_ = true; }

std::optional<std::string> SaveFolders::TakeNotice() {
  if (!savedInState_ || noticeGiven_) return std::nullopt;
  noticeGiven_ = true;
  return "vx11: what " + issue_.string() + " could not take is kept in " + StateDescription() +
         "; it goes back once the folder can take it";
}

int SaveFolders::OpenStateCopy(std::string_view name, int flags) {
  const std::string upper = UpperCaseName(name);
  if (upper == kIssueArchiveName) return -1;
  MergeBackOnce();
  if (IssueTakes(upper)) return -1;
  const int stateFd = StateFd(false);
  if (stateFd < 0) return -1;
  struct stat st {};
  if (::fstatat(stateFd, upper.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (!S_ISREG(st.st_mode) || ((flags & O_ACCMODE) != O_RDONLY && MarkedReadOnly(st))) {
    errno = EACCES;
    return -2;
  }
  const int fd = OpenPlainFile(stateFd, upper.c_str(), flags, false);
  return fd < 0 ? -2 : fd;
}

std::uint16_t SaveFolders::Replace(std::string_view name, std::span<const std::uint8_t> data,
                                   std::string& failure) {
  const std::string upper = UpperCaseName(name);
  MergeBackOnce();
  const std::filesystem::path file = IssuePath(name);
  struct stat st {};
  bool exists = false;
  std::uint16_t code = kAccessDenied;
  int issueErr = 0;
  if (IssueTakesWrite(issue_, file, st, exists, issueErr)) {
    const int dirFd = ::open(issue_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      code =
          ReplaceIn(dirFd, file.filename().string(), data, exists ? &st : nullptr, 0666, issueErr);
      ::close(dirFd);
    } else {
      issueErr = errno;
      code = DosError(issueErr, true);
    }
    if (code == 0) return 0;
  }

  int err = 0;
  const int stateFd = StateFd(true);
  if (stateFd >= 0) {
    const bool had = ::fstatat(stateFd, upper.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (had && (!S_ISREG(st.st_mode) || MarkedReadOnly(st))) {
      err = EACCES;
      code = kAccessDenied;
    } else {
      code = ReplaceIn(stateFd, upper, data, had ? &st : nullptr, 0600, err);
    }
    if (code == 0) {
      if (!had) NoteStateSave();
      return 0;
    }
  }
  const std::string stateWhy = stateFd >= 0 ? std::string(std::strerror(err)) : stateProblem_;
  failure = upper + " could not be saved in " + issue_.string() + " (" + std::strerror(issueErr) +
            ") nor in " + StateDescription() + (stateWhy.empty() ? "" : " (" + stateWhy + ")");
  return code;
}

int SaveFolders::OpenForAppend(std::string_view name) {
  const std::string upper = UpperCaseName(name);
  MergeBackOnce();
  const std::filesystem::path file = IssuePath(name);
  if (IssueTakes(upper)) {
    const int fd = OpenPlainForAppend(AT_FDCWD, file.c_str(), 0666);
    if (fd >= 0) return fd;
  }
  const int stateFd = StateFd(true);
  if (stateFd < 0) return -1;
  struct stat st {};
  const bool had = ::fstatat(stateFd, upper.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  const int fd = OpenPlainForAppend(stateFd, upper.c_str(), 0600);
  if (fd >= 0 && !had) NoteStateSave();
  return fd;
}

std::optional<std::vector<std::uint8_t>> SaveFolders::ReadStateFile(std::string_view name) {
  if (!PlainName(name)) return std::nullopt;
  const int stateFd = StateFd(false);
  if (stateFd < 0) return std::nullopt;
  return ReadPlainFile(stateFd, std::string(name).c_str());
}

bool SaveFolders::WriteStateFile(std::string_view name, std::span<const std::uint8_t> data) {
  if (!PlainName(name)) return false;
  const int stateFd = StateFd(true);
  if (stateFd < 0) return false;
  const std::string plain(name);
  // A plain file there keeps its bits; a link there is replaced, never written through.
  struct stat st {};
  const bool plainThere =
      ::fstatat(stateFd, plain.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
  return ReplaceWholeFile(stateFd, plain, data, plainThere ? &st : nullptr, 0600) == 0;
}

std::filesystem::path SaveFolders::StateFolderPath() {
  StateFd(false);
  return StateDescription();
}

}  // namespace platform
