// The emulated PC's DOS files: open, create, read, write, seek, size, close, and a safe replace.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/dos_errors.h"
#include "platform/pc.h"
#include "platform/safe_create.h"

namespace platform {

namespace {

using dos::kAccessDenied;
using dos::kFileNotFound;
using dos::kInvalidHandle;
using dos::kPathNotFound;
using dos::kReadError;
using dos::kReadFault;
using dos::kTooManyFiles;
using dos::kWriteError;
using dos::kWriteFault;
using dos::kWriteProtected;

// DOS names in this program are plain file names in the issue folder.
bool PlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

// What DOS would have answered for a host failure.
std::uint16_t DosError(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return kAccessDenied;
    case EROFS:
      return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
      return kWriteError;
    default:  // EIO and the rest: the drive's write or read fault
      return writing ? kWriteFault : kReadFault;
  }
}

std::uint16_t Pc::OpenFile(std::string_view name, OpenMode mode, FileHandle& handle) {
  if (!PlainName(name)) return kPathNotFound;
  const bool writable = mode != OpenMode::ReadOnly;
  const int flags = mode == OpenMode::ReadOnly    ? O_RDONLY
                    : mode == OpenMode::WriteOnly ? O_WRONLY
                                                  : O_RDWR;
  // Once the user's state folder holds a copy of the file, that copy is the issue's file.
  const int copy = saves_.OpenStateCopy(name, flags);
  if (copy == -2) return DosError(errno, writable);
  if (copy >= 0) {
    handle = nextHandle_++;
    files_[handle] =
        OpenFileEntry{copy, mode != OpenMode::WriteOnly, writable, false, std::string(name)};
    return 0;
  }
  const std::filesystem::path path = saves_.IssuePath(name);
  // Only a plain file opens: a device, a pipe or a folder in a file's place is a missing file
  // (a device would be read as the file, the first read of a pipe would wait for ever). Reads
  // may go through a link; writes never do, so a link opened for writing is write-protected.
  int fd = OpenPlainFile(AT_FDCWD, path.c_str(), flags, !writable);
  bool writeProtected = false;
  if (fd < 0 && writable &&
      (errno == ELOOP || errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A file this user may read but not write (another owner's, on a read-only medium, in a
    // system folder, behind a link) is a file on a write-protected disk: it opens, and a write
    // to it fails.
    fd = OpenPlainFile(AT_FDCWD, path.c_str(), O_RDONLY, true);
    writeProtected = fd >= 0;
    if (fd < 0 && errno != ENOENT) errno = EACCES;
  }
  if (fd >= 0 && writable) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || MarkedReadOnly(st)) {
      ::close(fd);
      return kAccessDenied;
    }
  }
  if (fd < 0) return DosError(errno, writable);
  handle = nextHandle_++;
  files_[handle] =
      OpenFileEntry{fd, mode != OpenMode::WriteOnly, writable, writeProtected, std::string(name)};
  return 0;
}

namespace {

// What tells one version of a file from the next: its inode, size and modification time,
// mixed; 0 when there is no such file.
std::uint64_t FileStamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  std::uint64_t stamp = 1469598103934665603ull;
  for (const std::uint64_t part :
       {static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size),
        static_cast<std::uint64_t>(st.st_mtim.tv_sec),
        static_cast<std::uint64_t>(st.st_mtim.tv_nsec)}) {
    stamp = (stamp ^ part) * 1099511628211ull;
  }
  return stamp == 0 ? 1 : stamp;
}

}  // namespace

void Pc::NoteFileVersion(std::string_view name, bool mayGo) {
  if (!config_.reloadArchive || !PlainName(name)) return;
  watched_[std::string(name)] = FileStamp(saves_.IssuePath(name));
  if (mayGo) mayGo_.insert(std::string(name));
}

bool Pc::FileReplaced() {
  if (!config_.reloadArchive) return false;
  for (const auto& [name, noted] : watched_) {
    const std::uint64_t stamp = FileStamp(saves_.IssuePath(name));
    if (stamp != noted && (stamp != 0 || mayGo_.count(name))) return true;
  }
  return false;
}

std::uint16_t Pc::CreateFile(std::string_view name, FileHandle& handle) {
  if (!PlainName(name)) return kPathNotFound;
  const std::filesystem::path path = saves_.IssuePath(name);
  // Only a plain file is emptied, never through a link; a missing one is made new.
  int fd = OpenPlainFile(AT_FDCWD, path.c_str(), O_RDWR, false);
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || MarkedReadOnly(st) || ::ftruncate(fd, 0) != 0) {
      ::close(fd);
      return kAccessDenied;
    }
  } else if (errno == ENOENT) {
    struct stat dir {};
    if (::stat(config_.directory.c_str(), &dir) != 0) return kPathNotFound;
    if (MarkedReadOnly(dir)) return kAccessDenied;
    // Anything else at the name (a link, a device, a pipe) stays as it is.
    fd = CreateNewFile(AT_FDCWD, path.c_str(), 0666);
    if (fd >= 0) {
      // Opened for reading too, as DOS creates a file.
      const int both = OpenPlainFile(AT_FDCWD, path.c_str(), O_RDWR, false);
      ::close(fd);
      fd = both;
    }
    if (fd < 0) return DosError(errno == EEXIST ? EACCES : errno, true);
  } else {
    return DosError(errno == ELOOP ? EACCES : errno, true);
  }
  handle = nextHandle_++;
  files_[handle] = OpenFileEntry{fd, true, true, false, std::string(name)};
  return 0;
}

FileResult Pc::ReadFile(FileHandle handle, std::span<std::uint8_t> buffer) {
  const auto it = files_.find(handle);
  if (it == files_.end()) return {kInvalidHandle, 0};
  if (!it->second.readable) return {kAccessDenied, 0};
  if (const off_t at = ::lseek(it->second.fd, 0, SEEK_CUR); at >= 0 && !buffer.empty()) {
    host_.BeforeRead(it->second.name, static_cast<std::uint64_t>(at), buffer.size());
  }
  std::uint32_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(it->second.fd, buffer.data() + done, buffer.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {DosError(errno, false), done};
    }
    if (n == 0) break;
    done += static_cast<std::uint32_t>(n);
  }
  return {0, done};
}

FileResult Pc::ReadExact(FileHandle handle, std::span<std::uint8_t> buffer) {
  FileResult result = ReadFile(handle, buffer);
  if (result.error == 0 && result.count < buffer.size()) result.error = kReadError;
  return result;
}

FileResult Pc::WriteFile(FileHandle handle, std::span<const std::uint8_t> data) {
  const auto it = files_.find(handle);
  if (it == files_.end()) return {kInvalidHandle, 0};
  if (!it->second.writable) return {kAccessDenied, 0};
  if (it->second.writeProtected) return {kWriteProtected, 0};
  std::uint32_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(it->second.fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOSPC || errno == EDQUOT) return {kWriteError, done};
      return {DosError(errno, true), done};
    }
    if (n == 0) return {kWriteError, done};
    done += static_cast<std::uint32_t>(n);
  }
  return {0, done};
}

std::uint16_t Pc::SeekFile(FileHandle handle, std::uint32_t position) {
  const auto it = files_.find(handle);
  if (it == files_.end()) return kInvalidHandle;
  // DOS takes the position as an unsigned 32-bit number; past the end a read delivers nothing.
  if (::lseek(it->second.fd, static_cast<off_t>(position), SEEK_SET) < 0) {
    return DosError(errno, false);
  }
  return 0;
}

FileResult Pc::FileSize(FileHandle handle) {
  const auto it = files_.find(handle);
  if (it == files_.end()) return {kInvalidHandle, 0};
  struct stat st {};
  if (::fstat(it->second.fd, &st) != 0) return {DosError(errno, false), 0};
  return {0, static_cast<std::uint32_t>(st.st_size)};
}

std::uint16_t Pc::CloseFile(FileHandle handle) {
  const auto it = files_.find(handle);
  if (it == files_.end()) return kInvalidHandle;
  const int fd = it->second.fd;
  files_.erase(it);
  if (::close(fd) != 0) return DosError(errno, true);
  return 0;
}

std::uint16_t Pc::ReplaceFile(std::string_view name, std::span<const std::uint8_t> data) {
  if (!PlainName(name)) return kPathNotFound;
  std::string failure;
  const std::uint16_t error = saves_.Replace(name, data, failure);
  if (error != 0) AddNotice("vx11: " + failure);
  if (auto where = saves_.TakeNotice()) AddNotice(std::move(*where));
  return error;
}

std::filesystem::path Pc::SavedFolder(std::string_view name) {
  const int copy = saves_.OpenStateCopy(name, O_RDONLY);
  if (copy < 0) return config_.directory;
  ::close(copy);
  return saves_.StateFolderPath();
}

void Pc::AddNotice(std::string notice) {
  if (std::find(notices_.begin(), notices_.end(), notice) == notices_.end()) {
    notices_.push_back(std::move(notice));
  }
}

// ---------------------------------------------------------------- LPT1

std::uint16_t Pc::OpenPrinter() {
  printerOpen_ = true;
  return 0;
}

std::uint16_t Pc::PrinterWrite(std::span<const std::uint8_t> data) {
  if (!printerOpen_) return kInvalidHandle;
  const bool written = printer_.Write(data);
  ReportLostPrintout();
  if (auto where = saves_.TakeNotice()) AddNotice(std::move(*where));
  return written ? 0 : kWriteFault;
}

void Pc::EndPrintout() {
  if (printer_.Busy()) printer_.EndPrintout();
  ReportLostPrintout();
}

// A lost printout rings the bell when it is found, and is told after the run as a lost save is.
void Pc::ReportLostPrintout() {
  const std::string loss = printer_.TakeLoss();
  if (loss.empty()) return;
  ++beeps_;
  Touch();
  AddNotice("vx11: a printout was lost: " + loss);
}

}  // namespace platform
