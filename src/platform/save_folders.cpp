// The reader's own files: which folder takes them, and replacing or appending there safely.
#include "platform/save_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_errors.h"
#include "platform/file_names.h"
#include "platform/safe_create.h"
#include "platform/state_folder.h"

namespace platform {

namespace {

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

}  // namespace

SaveFolders::SaveFolders(std::filesystem::path issueFolder)
    : issue_(std::move(issueFolder)), root_(StateRoot()) {
  if (issue_.empty()) issue_ = ".";
}

SaveFolders::~SaveFolders() {
  if (stateFd_ >= 0) ::close(stateFd_);
}

std::filesystem::path SaveFolders::IssuePath(std::string_view name) const {
  const std::optional<std::string> found = FindNameAnyCase(issue_.string(), name);
  return issue_ / (found ? *found : UpperCaseName(name));
}

int SaveFolders::StateFd(bool create) {
  if (stateFd_ >= 0) return stateFd_;
  if (!root_) return -1;
  struct stat st {};
  // While no issue has a state folder, the archive need not be read to know there is no copy.
  if (!create && ::stat(root_->c_str(), &st) != 0) return -1;
  if (!keyLooked_) {
    keyLooked_ = true;
    const std::filesystem::path archive = IssuePath(kIssueArchiveName);
    const int fd = ::open(archive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) key_ = IssueKey(fd);
      ::close(fd);
    }
  }
  if (!key_) return -1;
  stateFd_ = OpenStateFolder(*root_, *key_, create);
  return stateFd_;
}

std::string SaveFolders::StateDescription() {
  if (!root_) return "the state folder (neither XDG_STATE_HOME nor HOME is set)";
  if (!key_) return (*root_ / "<issue>").string() + " (the archive cannot be read)";
  return (*root_ / *key_).string();
}

int SaveFolders::OpenStateCopy(std::string_view name, int flags) {
  const std::string upper = UpperCaseName(name);
  if (upper == kIssueArchiveName) return -1;
  const int stateFd = StateFd(false);
  if (stateFd < 0) return -1;
  struct stat st {};
  if (::fstatat(stateFd, upper.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (!S_ISREG(st.st_mode) || ((flags & O_ACCMODE) != O_RDONLY && MarkedReadOnly(st))) {
    errno = EACCES;
    return -2;
  }
  const int fd = ::openat(stateFd, upper.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  return fd < 0 ? -2 : fd;
}

std::uint16_t SaveFolders::Replace(std::string_view name, std::span<const std::uint8_t> data,
                                   std::string& failure) {
  const std::string upper = UpperCaseName(name);
  int err = 0;
  // Once the state folder holds a copy, that copy is the issue's file.
  int stateFd = StateFd(false);
  struct stat st {};
  if (stateFd >= 0 && ::fstatat(stateFd, upper.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    std::uint16_t code = kAccessDenied;
    err = EACCES;
    if (S_ISREG(st.st_mode) && !MarkedReadOnly(st))
      code = ReplaceIn(stateFd, upper, data, &st, 0600, err);
    if (code != 0)
      failure = upper + " could not be saved in " + StateDescription() + ": " + std::strerror(err);
    return code;
  }

  const std::filesystem::path file = IssuePath(name);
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

  stateFd = StateFd(true);
  if (stateFd >= 0) {
    code = ReplaceIn(stateFd, upper, data, nullptr, 0600, err);
    if (code == 0) return 0;
  } else {
    err = errno;
  }
  failure = upper + " could not be saved in " + issue_.string() + " (" + std::strerror(issueErr) +
            ") nor in " + StateDescription() +
            (err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string());
  return code;
}

int SaveFolders::OpenForAppend(std::string_view name) {
  const int copy = OpenStateCopy(name, O_WRONLY | O_APPEND | O_NONBLOCK);
  if (copy >= 0) return copy;
  if (copy == -2) return -1;
  const std::filesystem::path file = IssuePath(name);
  struct stat st {};
  bool exists = false;
  int err = 0;
  if (IssueTakesWrite(issue_, file, st, exists, err)) {
    const int fd = OpenPlainForAppend(AT_FDCWD, file.c_str(), 0666);
    if (fd >= 0) return fd;
  }
  const int stateFd = StateFd(true);
  if (stateFd < 0) return -1;
  return OpenPlainForAppend(stateFd, UpperCaseName(name).c_str(), 0600);
}

}  // namespace platform
