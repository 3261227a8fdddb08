// File access for the tool: whole-file reads, an atomic replace, and safe writes into a folder.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "pack_format.h"

namespace vx11pack {

// The file's bytes, or the reason it cannot be read in `error`.
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path, std::string& error);

// Writes through a temporary file beside `path`, renamed over it only when complete.
bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                      std::string& error);

// An output folder opened once; files are created in it by plain names only, never through a
// symbolic link and never over an existing file unless `overwrite` (which removes the old name
// first, so a link is replaced rather than followed).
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
};

}  // namespace vx11pack
