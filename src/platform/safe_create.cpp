// Making and writing files safely: no-follow, exclusive creates of plain files, whole-file
// replaces through a temporary file, and opens that take only plain files.
#include "platform/safe_create.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace platform {

namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Closes `fd`, keeping the first failure's errno: `err` if set, else the close's.
int CloseKeepingError(int fd, int err) {
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

// Who replaces a file, asked before the temporary file is made.
struct Saver {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
};

// The bits a replacing file takes from the one it replaces: only where this user owned it, or
// could hand the new file to its owner (and group). The owner is set before the bits, since a
// change of owner would clear them.
bool KeepReplacedBits(int fd, const struct stat& replaced, const Saver& saver) {
  if (replaced.st_uid == saver.uid) {
    if (replaced.st_gid != saver.gid) {
      [[maybe_unused]] const int grouped = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
    }
    return true;
  }
  return ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0;
}

// Writes `data` to a new temporary file in `dirFd` and leaves it closed there; its name in
// `temp`. Returns 0 or the errno (nothing left behind then).
int WriteTemporary(int dirFd, const std::string& name, std::span<const std::uint8_t> data,
                   const struct stat* replaced, mode_t mode, std::string& temp) {
  temp = TemporaryName(name);
  const Saver saver;
  const int fd = CreateNewFile(dirFd, temp.c_str(), mode);
  if (fd < 0) return errno;
  int err = 0;
  if (!WriteAll(fd, data)) err = errno;
  if (err == 0 && replaced && KeepReplacedBits(fd, *replaced, saver) &&
      ::fchmod(fd, replaced->st_mode & kPermissionBits) != 0) {
    err = errno;
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  err = CloseKeepingError(fd, err);
  if (err != 0) ::unlinkat(dirFd, temp.c_str(), 0);
  return err;
}

// Opens the folder a path names a file in.
int OpenParent(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  return ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

int CreateNewFile(int dirFd, const char* name, mode_t mode) {
  return ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                  mode & kPermissionBits);
}

int OpenForAppending(int dirFd, const char* name, mode_t mode, AppendTarget target) {
  const int noFollow = target == AppendTarget::ThroughLinks ? 0 : O_NOFOLLOW;
  const int fd = ::openat(
      dirFd, name, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow,
      mode & kPermissionBits);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    errno = CloseKeepingError(fd, errno);
    return -1;
  }
  const bool device = S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
  if (!S_ISREG(st.st_mode) && !(device && target != AppendTarget::PlainFile)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

int OpenPlainFile(int dirFd, const char* name, int flags, bool followLinks) {
  const int fd = ::openat(
      dirFd, name,
      (flags & O_ACCMODE) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    // A pipe without a reader answers so when opened for writing: it is no file either.
    if (errno == ENXIO) errno = ENOENT;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    errno = CloseKeepingError(fd, errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    errno = CloseKeepingError(fd, errno);
    return -1;
  }
  return fd;
}

std::optional<std::vector<std::uint8_t>> ReadPlainFile(int dirFd, const char* name) {
  const int fd = OpenPlainFile(dirFd, name, O_RDONLY, false);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

std::string TemporaryName(const std::string& name) {
  std::random_device entropy;
  return "." + name + "." + std::to_string(entropy() % 1000000) + ".tmp";
}

int ReplaceWholeFile(int dirFd, const std::string& name, std::span<const std::uint8_t> data,
                     const struct stat* replaced, mode_t mode) {
  // Only a plain file or a link is replaced (the link itself, never its target): a device, a
  // pipe, a socket or a folder at the name stays.
  struct stat there {};
  if (::fstatat(dirFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(there.st_mode) &&
      !S_ISLNK(there.st_mode)) {
    return S_ISDIR(there.st_mode) ? EISDIR : EINVAL;
  }
  std::string temp;
  if (const int err = WriteTemporary(dirFd, name, data, replaced, mode, temp); err != 0) {
    return err;
  }
  if (::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) {
    const int err = errno;
    ::unlinkat(dirFd, temp.c_str(), 0);
    return err;
  }
  return 0;
}

int ReplaceWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                     mode_t mode) {
  const int dirFd = OpenParent(path);
  if (dirFd < 0) return errno;
  const int err = ReplaceWholeFile(dirFd, path.filename().string(), data, nullptr, mode);
  ::close(dirFd);
  return err;
}

int WriteNewWholeFile(int dirFd, const std::string& name, std::span<const std::uint8_t> data,
                      mode_t mode) {
  std::string temp;
  if (const int err = WriteTemporary(dirFd, name, data, nullptr, mode, temp); err != 0) {
    return err;
  }
  int err = EINVAL;
#ifdef RENAME_NOREPLACE
  if (::renameat2(dirFd, temp.c_str(), dirFd, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  err = errno;
#endif
  // Where the file system cannot rename so, a second link, which fails on an existing name.
  if (err == EINVAL || err == ENOSYS) {
    err = ::linkat(dirFd, temp.c_str(), dirFd, name.c_str(), 0) == 0 ? 0 : errno;
  }
  ::unlinkat(dirFd, temp.c_str(), 0);
  return err;
}

int WriteNewWholeFile(const std::filesystem::path& folder, const std::string& name,
                      std::span<const std::uint8_t> data, mode_t mode) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return errno;
  const int err = WriteNewWholeFile(dirFd, name, data, mode);
  ::close(dirFd);
  return err;
}

}  // namespace platform
