// The archive file as the tool sees it: scrambling, writing a whole archive, parsing one back.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vx11pack {

using Bytes = std::vector<std::uint8_t>;

// Byte strings in byte order, as map keys. The comparison is written out with memcmp because
// GCC 12 at -O3 warns falsely on the standard library's own for vectors of bytes.
struct BytesLess {
  bool operator()(const Bytes& a, const Bytes& b) const {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    return order != 0 ? order < 0 : a.size() < b.size();
  }
};

inline constexpr std::size_t kHeaderSize = 17;  // signature and count
inline constexpr std::size_t kMaxNameLength = 12;

// A text as stored: read backwards, each character through the inverse of the decode table.
Bytes Scramble(std::span<const std::uint8_t> text);
// The inverse of Scramble, of any length (the reader itself keeps at most 80 characters).
Bytes Unscramble(std::span<const std::uint8_t> stored);

struct NewEntry {
  Bytes name;  // code-page bytes, at most 12
  Bytes data;
};

// Signature, count, directory, then the entries' data in directory order.
Bytes WriteArchive(const std::vector<NewEntry>& entries);

struct StoredEntry {
  int index = 0;                // 1-based, as the reader counts
  std::uint8_t nameLength = 0;  // as stored; above 12 is damage
  Bytes name;                   // decoded as the reader does: the first min(length, 12) bytes
  std::int32_t offset = 0;
  std::int32_t size = 0;
};

struct ParsedArchive {
  std::size_t fileSize = 0;
  bool signatureOk = false;
  bool countPresent = false;
  std::int16_t count = 0;            // the stored count XOR the key, as a signed 16-bit number
  std::size_t recordsWanted = 0;     // the count the reader uses: 0..100
  bool directoryComplete = false;    // the file holds all wanted records
  std::vector<StoredEntry> entries;  // the records the file holds, up to recordsWanted
};

ParsedArchive ParseArchive(std::span<const std::uint8_t> file);

// The entry's bytes, when they lie wholly inside the file.
std::optional<std::span<const std::uint8_t>> EntryData(std::span<const std::uint8_t> file,
                                                       const StoredEntry& entry);

// The index of the entry the reader finds for `name` (the last match), or 0.
int FindEntry(const ParsedArchive& archive, std::span<const std::uint8_t> name);

// A 256-colour PCX: begins with the manufacturer byte 10 and ends with the palette block (the
// marker byte 12 and 768 palette bytes) after at least a 128-byte header.
bool LooksLikePcx(std::span<const std::uint8_t> data);

// Code-page bytes as UTF-8 for messages (code 0 shown as a space).
std::string Printable(std::span<const std::uint8_t> bytes);

}  // namespace vx11pack
