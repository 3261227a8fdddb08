// Opening an archive for the listing commands, and the problems a damaged one has.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pack_format.h"

namespace vx11pack {

struct LoadedArchive {
  Bytes file;
  ParsedArchive parsed;
};

// Reads and parses; reports to `err` and gives nothing when the file cannot be read or does not
// begin with the signature.
std::optional<LoadedArchive> LoadArchive(const std::filesystem::path& path, std::ostream& err);

// Every problem of the archive, one sentence each: count, directory, entries inside the file,
// name lengths, overlaps, duplicate names, pictures that are not PCX.
std::vector<std::string> ArchiveProblems(const LoadedArchive& archive);

// "entry 3 'NAME'"
std::string Describe(const StoredEntry& entry);

}  // namespace vx11pack
