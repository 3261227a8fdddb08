// The user's state folder: where it is, earlier versions' keys, and opening it safely.
#include "platform/state_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// Finds the root folder from the environment, opens the two folder levels below it, and computes
// the older 64-bit key so that a folder bearing it can be renamed. OpenStateFolder walks from the
// state home to the root and then to the key's folder, with OpenOwnFolder checking each of the
// last two against its already opened parent. AdoptLegacyFolder uses the same walk as its test
// before renaming. Nothing is kept between calls: a returned descriptor belongs to the caller, and
// failure comes back as -1, false or nothing.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Opens `name` below `parentFd` as a folder of this user's, without following a link; makes it
// 0700 first when it is missing and `create` is set. `shown` is its path for `problem`.
int OpenOwnFolder(int parentFd, const char* name, bool create, const std::filesystem::path& shown,
                  std::string& problem) {
  // With these flags a link at the name fails as ELOOP or ENOTDIR, the two errors worded specially
  // below.
  int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create) {
    // EEXIST is no failure: another process may have made the folder since the open above. The
    // second open then judges whatever stands there.
    if (::mkdirat(parentFd, name, 0700) != 0 && errno != EEXIST) {
      problem = shown.string() + " cannot be made: " + std::strerror(errno);
      return -1;
    }
    fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) {
    problem = shown.string() + (errno == ELOOP || errno == ENOTDIR
                                    ? std::string(" is not a folder (a link or a file)")
                                    : std::string(": ") + std::strerror(errno));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
    problem = shown.string() + " is not a folder";
    ::close(fd);
    return -1;
  }
  // The owner is read from the open descriptor, not the path, so the folder checked is the one
  // handed back even if the name changes meanwhile.
  if (st.st_uid != ::geteuid()) {
    problem = shown.string() + " belongs to another user (uid " + std::to_string(st.st_uid) +
              "), so it is not used";
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::filesystem::path> StateRoot() {
#ifdef __EMSCRIPTEN__
  // The page keeps its files in its own folder; it has no state folder.
  return std::nullopt;
#endif
  // A relative or empty value is passed over: XDG_STATE_HOME=state with HOME=/home/u gives
  // /home/u/.local/state/vx11.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && *state == '/') return std::filesystem::path(state) / "vx11";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::filesystem::path(home) / ".local" / "state" / "vx11";
  return std::nullopt;
}

std::optional<std::string> LegacyIssueKey(int archiveFd) {
  // The caller may have read from this descriptor already, and the key must cover the file from
  // byte 0.
  if (::lseek(archiveFd, 0, SEEK_SET) != 0) return std::nullopt;
  std::uint64_t hash = kFnvOffset;
  std::uint64_t length = 0;
  std::array<unsigned char, 1 << 16> buffer{};
  // Holds the bytes, at most seven, that did not fill a word, so the key does not depend on how
  // reads split the file. Reads of 13 and 11 bytes hash one word, carry 5 bytes, then hash two
  // words, just as one read of 24 would.
  std::vector<unsigned char> pending;
  while (true) {
    const ssize_t n = ::read(archiveFd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    pending.insert(pending.end(), buffer.begin(), buffer.begin() + n);
    length += static_cast<std::uint64_t>(n);
    // Eight bytes at a time (little-endian), each word multiplied in and folded down.
    std::size_t at = 0;
    for (; at + 8 <= pending.size(); at += 8) {
      std::uint64_t word = 0;
      // Built from the highest byte down, so the host's byte order does not matter: bytes 01 02
      // and six zeros give 0x0201.
      for (int i = 7; i >= 0; --i) word = (word << 8) | pending[at + static_cast<std::size_t>(i)];
      hash = (hash ^ word) * kFnvPrime;
      hash ^= hash >> 29;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The tail goes in byte by byte, without the fold used for words. Any change to these steps
  // gives other keys, and existing folders would no longer be found.
  for (unsigned char b : pending) hash = (hash ^ b) * kFnvPrime;
  // The length follows as eight bytes, lowest first: 300 goes in as 0x2C, 0x01 and six zeros.
  for (int i = 0; i < 8; ++i) hash = (hash ^ ((length >> (8 * i)) & 0xFF)) * kFnvPrime;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(kLegacyKeyLength, '0');
  // Filled from the last digit back, which keeps leading zeros: a hash of 0x2F becomes fourteen
  // zeros and "2f".
  for (int i = static_cast<int>(kLegacyKeyLength) - 1; i >= 0; --i, hash >>= 4) {
    key[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
  }
  return key;
}

bool IsLegacyKey(std::string_view name) {
  return name.size() == kLegacyKeyLength &&
         name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

int OpenStateFolder(const std::filesystem::path& root, const std::string& key, bool create,
                    std::string& problem) {
  std::error_code ec;
  const std::filesystem::path home = root.parent_path();
  if (create && !std::filesystem::is_directory(home, ec)) {
    // The state home itself, as the XDG rules ask: made with 0700 where it is missing.
    std::filesystem::path made;
    // Each prefix is made in turn, since mkdir makes one level only: for /home/u/.local/state that
    // is /, /home, /home/u and so on, with EEXIST passing those already there.
    for (const auto& part : home) {
      made /= part;
      if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = made.string() + " cannot be made: " + std::strerror(errno);
        return -1;
      }
    }
  }
  const int homeFd = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (homeFd < 0) {
    problem = home.string() + ": " + std::strerror(errno);
    return -1;
  }
  const int rootFd = OpenOwnFolder(homeFd, root.filename().c_str(), create, root, problem);
  ::close(homeFd);
  if (rootFd < 0) return -1;
  const int fd = OpenOwnFolder(rootFd, key.c_str(), create, root / key, problem);
  ::close(rootFd);
  return fd;
}

bool AdoptLegacyFolder(const std::filesystem::path& root, const std::string& legacy,
                       const std::string& key) {
  std::string problem;
  // Opened only for its checks, and with `create` off so that a missing folder is not made here.
  // The rename below works by name.
  const int legacyFd = OpenStateFolder(root, legacy, false, problem);
  if (legacyFd < 0) return false;
  ::close(legacyFd);
  const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (rootFd < 0) return false;
    // Never over a folder the new key has already.
#ifdef RENAME_NOREPLACE
  const bool renamed =
      ::renameat2(rootFd, legacy.c_str(), rootFd, key.c_str(), RENAME_NOREPLACE) == 0;
#else
  // A plain rename can replace an empty folder, so the new name is looked up first; a link there
  // counts as taken.
  struct stat taken {};
  const bool renamed = ::fstatat(rootFd, key.c_str(), &taken, AT_SYMLINK_NOFOLLOW) != 0 &&
                       ::renameat(rootFd, legacy.c_str(), rootFd, key.c_str()) == 0;
#endif
  ::close(rootFd);
  return renamed;
}

}  // namespace platform
