// File access for the tool: whole-file reads, an atomic replace, and safe writes into a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "pack_format.h"

namespace vx11pack {

// The most a file the tool reads may hold: an archive's offsets are 31 bits.
inline constexpr std::uint64_t kMaxFileBytes = 0x7FFFFFFF;

// The bytes of a plain file, or the reason it cannot be read in `error`. A folder, a device, a
// pipe or a socket is refused before anything is read (a pipe is never waited on), and so is a
// file larger than kMaxFileBytes.
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path, std::string& error);

// Writes through a temporary file beside `path`, renamed over it only when complete.
bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                      std::string& error);

// An output folder opened once; files are created in it by plain names only, never through a
// symbolic link and never over an existing file unless `overwrite` (which removes the old name
// first, so a link is replaced rather than followed). A name written once is never written
// again through the same folder, `overwrite` or not.
class OutputFolder {
 public:
  OutputFolder() = default;
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  bool Open(const std::filesystem::path& path, std::string& error);  // created when missing
  bool Write(const std::string& name, std::span<const std::uint8_t> data, bool overwrite,
             std::string& error);

 private:
  int fd_ = -1;
  std::set<std::string> written_;
};

}  // namespace vx11pack
