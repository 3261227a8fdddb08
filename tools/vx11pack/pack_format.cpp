// Writing and parsing the archive layout with the reader's constants.
#include "pack_format.h"

#include <algorithm>
#include <array>

#include "archive/archive.h"
#include "text/code_page.h"

namespace vx11pack {

namespace {

// Builds an archive in memory and takes one apart again, with both directions using the constants
// and decode table from archive/archive.h. WriteArchive lays down signature, masked count,
// directory and data in order, passing names through Scramble. ParseArchive walks the same layout,
// undoes the names with Unscramble and stops at whatever the file really holds. The offsets and
// sizes it returns are still unchecked, so EntryData has to stand between a parsed record and any
// use of its bytes.
const std::array<std::uint8_t, 256>& EncodeTable() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    // The inversion needs a decode table without repeated values: if two stored codes decoded to
    // one character, the higher code would win here and the lower could not be written.
    for (int s = 0; s < 256; ++s) t[archive::DecodeTableConstant[s]] = static_cast<std::uint8_t>(s);
    return t;
  }();
  return table;
}

void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::int32_t Get32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

Bytes Scramble(std::span<const std::uint8_t> text) {
  Bytes stored;
  stored.reserve(text.size());
  // Both the order and the codes change: "AB" is stored as the code for B, then the code for A.
  for (auto it = text.rbegin(); it != text.rend(); ++it) stored.push_back(EncodeTable()[*it]);
  return stored;
}

Bytes Unscramble(std::span<const std::uint8_t> stored) {
  Bytes text;
  text.reserve(stored.size());
  for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
    text.push_back(archive::DecodeTableConstant[*it]);
  }
  return text;
}

Bytes WriteArchive(const std::vector<NewEntry>& entries) {
  Bytes out(archive::ArchiveMagic.begin(), archive::ArchiveMagic.end());
  // ParseArchive applies the same XOR again to get the count back.
  Put16(out, static_cast<std::uint16_t>(entries.size() ^ archive::CountKey));
  // Data starts right after the directory. Each record below takes 1 + 12 + 4 + 4 = 21 bytes,
  // which kDirEntrySize must match; two entries then put the first data at 17 + 42 = 59.
  auto offset = static_cast<std::uint32_t>(kHeaderSize + entries.size() * archive::kDirEntrySize);
  for (const NewEntry& entry : entries) {
    const std::size_t length = std::min(entry.name.size(), kMaxNameLength);
    const Bytes stored = Scramble(std::span(entry.name.data(), length));
    out.push_back(static_cast<std::uint8_t>(length));
    // Short names are padded with zeros after the scrambled bytes, so that every record has the
    // same width and can be found by multiplication.
    for (std::size_t i = 0; i < kMaxNameLength; ++i) out.push_back(i < length ? stored[i] : 0);
    Put32(out, offset);
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));
    offset += static_cast<std::uint32_t>(entry.data.size());
  }
  for (const NewEntry& entry : entries) out.insert(out.end(), entry.data.begin(), entry.data.end());
  return out;
}

ParsedArchive ParseArchive(std::span<const std::uint8_t> file) {
  ParsedArchive parsed;
  parsed.fileSize = file.size();
  const auto& magic = archive::ArchiveMagic;
  parsed.signatureOk =
      file.size() >= magic.size() && std::equal(magic.begin(), magic.end(), file.begin());
  // A file with the signature but under 17 bytes returns here with signatureOk set and
  // countPresent still false.
  if (!parsed.signatureOk || file.size() < kHeaderSize) return parsed;
  parsed.countPresent = true;
  const auto stored = static_cast<std::uint16_t>(file[15] | (file[16] << 8));
  // Seen as signed, a count above 32767 turns negative, and the clamp below makes it 0 wanted
  // records.
  parsed.count = static_cast<std::int16_t>(stored ^ archive::CountKey);
  parsed.recordsWanted =
      static_cast<std::size_t>(std::clamp<int>(parsed.count, 0, archive::kMaxEntries));
  // The header check above keeps this subtraction from wrapping, and the division drops a record
  // that is cut off at the end.
  const std::size_t available = (file.size() - kHeaderSize) / archive::kDirEntrySize;
  const std::size_t present = std::min(available, parsed.recordsWanted);
  parsed.directoryComplete = present == parsed.recordsWanted;
  for (std::size_t i = 0; i < present; ++i) {
    const std::uint8_t* record = file.data() + kHeaderSize + i * archive::kDirEntrySize;
    StoredEntry entry;
    entry.index = static_cast<int>(i + 1);
    entry.nameLength = record[0];
    // A damaged length such as 200 still decodes just 12 bytes, while nameLength keeps the 200 for
    // the caller to report.
    const std::size_t length = std::min<std::size_t>(record[0], kMaxNameLength);
    entry.name = Unscramble(std::span(record + 1, length));
    entry.offset = Get32(record + 1 + kMaxNameLength);
    entry.size = Get32(record + 1 + kMaxNameLength + 4);
    parsed.entries.push_back(std::move(entry));
  }
  return parsed;
}

std::optional<std::span<const std::uint8_t>> EntryData(std::span<const std::uint8_t> file,
                                                       const StoredEntry& entry) {
  if (entry.offset < 0 || entry.size < 0) return std::nullopt;
  const auto offset = static_cast<std::size_t>(entry.offset);
  const auto size = static_cast<std::size_t>(entry.size);
  // Comparing with the space left avoids an overflowing sum: in a 100-byte file, offset 90 with
  // size 20 fails because 20 > 10. Offset 100 with size 0 passes as an empty span.
  if (offset > file.size() || size > file.size() - offset) return std::nullopt;
  return file.subspan(offset, size);
}

int FindEntry(const ParsedArchive& archive, std::span<const std::uint8_t> name) {
  int found = 0;
  for (const StoredEntry& entry : archive.entries) {
    // There is no early exit, because a later entry of the same name must replace an earlier
    // match.
    if (std::ranges::equal(entry.name, name)) found = entry.index;
  }
  return found;
}

bool LooksLikePcx(std::span<const std::uint8_t> data) {
  constexpr std::size_t kPaletteBlock = 769;
  // The size test comes first, at 128 + 769 = 897 bytes, and keeps both index reads inside the
  // data.
  return data.size() >= 128 + kPaletteBlock && data[0] == 10 &&
         data[data.size() - kPaletteBlock] == 12;
}

std::string Printable(std::span<const std::uint8_t> bytes) { return text::BytesToUtf8(bytes); }

}  // namespace vx11pack
