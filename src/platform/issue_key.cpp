// An issue's key: the SHA-256 (from nettle) of what the reader can read of its archive.
#include <nettle/sha2.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/state_folder.h"

namespace platform {

std::optional<std::string> IssueKey(int archiveFd, std::uint64_t extent) {
  if (archiveFd < 0 || ::lseek(archiveFd, 0, SEEK_SET) != 0) return std::nullopt;
  sha256_ctx hash;
  sha256_init(&hash);
  std::uint64_t left = extent;
  std::array<std::uint8_t, 1 << 16> buffer{};
  while (left > 0) {
    const ssize_t n =
        ::read(archiveFd, buffer.data(),
               static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // a shorter file: its end is the end of what can be read
    sha256_update(&hash, static_cast<std::size_t>(n), buffer.data());
    left -= static_cast<std::uint64_t>(n);
  }
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&hash, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (const std::uint8_t b : digest) {
    key.push_back(kHex[b >> 4]);
    key.push_back(kHex[b & 0xF]);
  }
  return key;
}

}  // namespace platform
