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
  // Whether the last Write failed only because the file was there already (without
  // `overwrite`), and how many files were so kept; the caller tells them in one line.
  bool LastWriteKept() const { return lastKept_; }
  std::size_t KeptCount() const { return kept_; }

 private:
  int fd_ = -1;
  std::set<std::string> written_;
  bool lastKept_ = false;
  std::size_t kept_ = 0;
};

// The one line that tells of the files an OutputFolder kept: "vx11pack: FOLDER holds N of the
// files already; they were kept (add --force to replace them)".
std::string KeptFilesLine(const std::filesystem::path& folder, std::size_t count);

}  // namespace vx11pack
