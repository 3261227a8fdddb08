// The build manifest: one entry a line, "NAME KIND PATH", in directory order.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "pack_format.h"

namespace vx11pack {

// Contents: the table of contents in its text form, stored under its one name.
enum class EntryKind { Article, Picture, Contents };

struct ManifestEntry {
  Bytes name;            // code-page bytes
  std::string nameText;  // as written
  EntryKind kind = EntryKind::Article;
  std::filesystem::path source;  // relative paths are taken from the manifest's folder
  std::size_t line = 0;
  std::size_t pathColumn = 0;
};

inline constexpr std::size_t kMaxEntries = 100;

// Problems are reported against `file`; `folder` is where relative paths start.
std::vector<ManifestEntry> ParseManifest(std::string_view text, const std::string& file,
                                         const std::filesystem::path& folder,
                                         Diagnostics& diagnostics);

// The manifest's own description, for the help text and the README.
extern const char* const kManifestHelp;

}  // namespace vx11pack
