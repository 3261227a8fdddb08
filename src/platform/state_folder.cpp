// The user's state folder: where it is, the issue's key, and opening it safely.
#include "platform/state_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform {

namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Opens `name` below `parentFd` as a folder of this user's, without following a link; makes it
// 0700 first when it is missing and `create` is set.
int OpenOwnFolder(int parentFd, const char* name, bool create) {
  int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create) {
    if (::mkdirat(parentFd, name, 0700) != 0 && errno != EEXIST) return -1;
    fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::filesystem::path> StateRoot() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && *state == '/') return std::filesystem::path(state) / "vx11";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::filesystem::path(home) / ".local" / "state" / "vx11";
  return std::nullopt;
}

std::optional<std::string> IssueKey(int archiveFd) {
  if (::lseek(archiveFd, 0, SEEK_SET) != 0) return std::nullopt;
  std::uint64_t hash = kFnvOffset;
  std::uint64_t length = 0;
  std::array<unsigned char, 1 << 16> buffer{};
  std::vector<unsigned char> pending;
  while (true) {
    const ssize_t n = ::read(archiveFd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    pending.insert(pending.end(), buffer.begin(), buffer.begin() + n);
    length += static_cast<std::uint64_t>(n);
    // Eight bytes at a time (little-endian), each word multiplied in and folded down: a start-up
    // reads the whole archive for this, so it must cost far less than the read itself.
    std::size_t at = 0;
    for (; at + 8 <= pending.size(); at += 8) {
      std::uint64_t word = 0;
      for (int i = 7; i >= 0; --i) word = (word << 8) | pending[at + static_cast<std::size_t>(i)];
      hash = (hash ^ word) * kFnvPrime;
      hash ^= hash >> 29;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
  }
  for (unsigned char b : pending) hash = (hash ^ b) * kFnvPrime;
  for (int i = 0; i < 8; ++i) hash = (hash ^ ((length >> (8 * i)) & 0xFF)) * kFnvPrime;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
  return key;
}

int OpenStateFolder(const std::filesystem::path& root, const std::string& key, bool create) {
  std::error_code ec;
  const std::filesystem::path home = root.parent_path();
  if (create && !std::filesystem::is_directory(home, ec)) {
    // The state home itself, as the XDG rules ask: made with 0700 where it is missing.
    std::filesystem::path made;
    for (const auto& part : home) {
      made /= part;
      if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    }
  }
  const int homeFd = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (homeFd < 0) return -1;
  const int rootFd = OpenOwnFolder(homeFd, root.filename().c_str(), create);
  ::close(homeFd);
  if (rootFd < 0) return -1;
  const int fd = OpenOwnFolder(rootFd, key.c_str(), create);
  ::close(rootFd);
  return fd;
}

}  // namespace platform
