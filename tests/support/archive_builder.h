// Test fixtures: archives built from entries, written independently of the reader's code.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// The substitution table, read from the same list the issue builder uses.
std::vector<std::uint8_t> DecodeTableFromFile();

struct ArchiveEntry {
  std::string name;                // plain name, stored scrambled
  std::vector<std::uint8_t> data;  // stored as given
  // Overrides for damaged archives.
  int nameLengthOverride = -1;
  std::int64_t offsetOverride = INT64_MIN;
  std::int64_t sizeOverride = INT64_MIN;
};

// The stored (scrambled) form of one text line: reversed, each byte through the inverse table.
std::vector<std::uint8_t> ScrambleLine(const std::vector<std::uint8_t>& line);

// An article entry's data from code-page lines, each stored scrambled and ended by CR LF.
std::vector<std::uint8_t> ArticleData(const std::vector<std::string>& latinLines);

// The whole archive: signature, count XOR 3C5Ah, the 21-byte records, then the data.
std::vector<std::uint8_t> BuildArchive(const std::vector<ArchiveEntry>& entries,
                                       int countOverride = -1);

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

}  // namespace testsupport
