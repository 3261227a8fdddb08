// Reading and writing the tool's files.
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/safe_create.h"

namespace vx11pack {

namespace {

// Reads errno as it stands, so it must be called before anything else can change it; the failure
// paths below take the text before they close a descriptor.
std::string Reason() { return std::strerror(errno); }

// A single write may take fewer bytes than it was given, so the loop goes on from `done` until all
// are out. A call cut short by a signal is repeated. Empty data makes no call and succeeds.
bool WriteAll(int fd, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
  // Opened without waiting, so a pipe with no writer cannot hold the tool up before it is seen.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = Reason();
    return std::nullopt;
  }
  struct stat st {};
  std::optional<Bytes> bytes;
  // The checks ask the open descriptor, not the path, so the file judged is the same one that is
  // read even if the name is changed in between.
  if (::fstat(fd, &st) != 0) {
    error = Reason();
  } else if (S_ISDIR(st.st_mode)) {
    error = "is a folder";
  } else if (!S_ISREG(st.st_mode)) {
    error = "not a plain file (a device, pipe or socket)";
  } else if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    error = "larger than 2 GiB";
  } else {
    bytes.emplace();
    // The size only saves reallocations. The loop reads to the end of the file, so the result
    // holds what was read, not what fstat promised.
    bytes->reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[65536];
    while (true) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = Reason();
        bytes.reset();
        break;
      }
      if (n == 0) break;
      // A file that grows while it is read is still held to the limit.
      if (bytes->size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
        error = "larger than 2 GiB";
        bytes.reset();
        break;
      }
      bytes->insert(bytes->end(), chunk, chunk + n);
    }
  }
  ::close(fd);
  return bytes;
}

bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                      std::string& error) {
  // The platform call hands back an error number, with 0 for success, so the text comes from that
  // value and not from errno.
  if (const int err = platform::ReplaceWholeFile(path, data, 0644); err != 0) {
    error = std::strerror(err);
    return false;
  }
  return true;
}

OutputFolder::~OutputFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFolder::Open(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories also returns false when the folder was there already, so the error code is
  // what tells a failure.
  if (ec) {
    error = ec.message();
    return false;
  }
  // Later writes are made relative to this descriptor, so they stay in this folder even if its
  // path is renamed.
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error = Reason();
    return false;
  }
  return true;
}

bool OutputFolder::Write(const std::string& name, std::span<const std::uint8_t> data,
                         bool overwrite, std::string& error) {
  // Cleared before the first return, so that LastWriteKept speaks of this call even when the name
  // is refused.
  lastKept_ = false;
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    error = "not a plain file name";
    return false;
  }
  // Stands before the removal below: with `overwrite`, a second entry of the same name would
  // otherwise delete what the first one wrote.
  if (written_.count(name) != 0) {
    error = "written already for an earlier entry in this run";
    return false;
  }
  if (overwrite) {
    struct stat st {};
    // The link itself is examined, so a link to a folder does not count as a folder and is
    // unlinked while its target stays. If nothing is found, creation goes ahead and reports its
    // own errors.
    if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISDIR(st.st_mode)) {
        error = "a folder of that name is in the way";
        return false;
      }
      if (::unlinkat(fd_, name.c_str(), 0) != 0) {
        error = Reason();
        return false;
      }
    }
  }
  const int fd = platform::CreateNewFile(fd_, name.c_str(), 0644);
  if (fd < 0) {
    lastKept_ = errno == EEXIST;
    if (lastKept_) ++kept_;
    error = lastKept_ ? "exists already (use --force to replace it)" : Reason();
    return false;
  }
  // Recorded before the bytes go out, so the name counts as used even if writing then fails.
  written_.insert(name);
  bool ok = WriteAll(fd, data);
  if (!ok) error = Reason();
  // Closing can report a write error that came late, so it decides the result too, but it does not
  // replace an earlier error.
  if (::close(fd) != 0 && ok) {
    error = Reason();
    ok = false;
  }
  return ok;
}

std::string KeptFilesLine(const std::filesystem::path& folder, std::size_t count) {
  return "vx11pack: " + folder.generic_string() + " holds " + std::to_string(count) +
         (count == 1 ? " of the files already; it was kept"
                     : " of the files already; they were kept") +
         " (add --force to replace " + (count == 1 ? "it" : "them") + ")";
}

}  // namespace vx11pack
