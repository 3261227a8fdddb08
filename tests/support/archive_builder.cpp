// Building archives for tests from the decode table's text form.
#include "support/archive_builder.h"

#include <iterator>
#include <sstream>
#include <stdexcept>

namespace testsupport {

// Puts archives together byte by byte from plain entries. The table read here maps stored bytes to
// plain ones; ScrambleLine inverts it for article lines and entry names alike. BuildArchive stores
// entry data unchanged, so article text has to go through ArticleData first. The overrides change
// only the stored fields, never the layout around them, which lets a test damage one value at a
// time.
std::vector<std::uint8_t> DecodeTableFromFile() {
  std::ifstream file(VX11_SOURCE_DIR "/tests/support/decode-table.txt");
  std::vector<std::uint8_t> table;
  std::string word;
  while (file >> word) table.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
  // A file that cannot be opened yields no words and ends here too, with a size of 0.
  if (table.size() != 256) throw std::runtime_error("decode table must hold 256 values");
  return table;
}

std::vector<std::uint8_t> ScrambleLine(const std::vector<std::uint8_t>& line) {
  static const std::vector<std::uint8_t> decode = DecodeTableFromFile();
  std::vector<std::uint8_t> encode(256);
  // Inverts the table: if decode[5] is 0x41, encode[0x41] becomes 5. This needs each value to
  // occur exactly once in the table.
  for (int s = 0; s < 256; ++s) encode[decode[s]] = static_cast<std::uint8_t>(s);
  std::vector<std::uint8_t> stored;
  for (auto it = line.rbegin(); it != line.rend(); ++it) stored.push_back(encode[*it]);
  return stored;
}

std::vector<std::uint8_t> ArticleData(const std::vector<std::string>& latinLines) {
  std::vector<std::uint8_t> data;
  for (const std::string& line : latinLines) {
    const auto stored = ScrambleLine(std::vector<std::uint8_t>(line.begin(), line.end()));
    data.insert(data.end(), stored.begin(), stored.end());
    // The line end is stored plain, after the scrambled bytes, so an empty line is just 13, 10.
    data.push_back(13);
    data.push_back(10);
  }
  return data;
}

namespace {
void Put32(std::vector<std::uint8_t>& out, std::int64_t value) {
  // Keeps the low 32 bits, written lowest byte first, so an override of -1 is stored as four FF
  // bytes.
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> BuildArchive(const std::vector<ArchiveEntry>& entries,
                                       int countOverride) {
  const std::string magic = "Vexmorandil 11.";
  std::vector<std::uint8_t> out(magic.begin(), magic.end());
  const auto count =
      static_cast<std::uint16_t>(countOverride >= 0 ? countOverride : entries.size());
  // Two entries give 2 ^ 0x3C5A = 0x3C58, stored as 58 3C.
  const std::uint16_t stored = count ^ 0x3C5A;
  out.push_back(static_cast<std::uint8_t>(stored & 0xFF));
  out.push_back(static_cast<std::uint8_t>(stored >> 8));
  // Data starts after the 15-byte signature, the 2-byte count and the records of 1 + 12 + 4 + 4
  // bytes: at 59 for two entries. It uses the real number of entries, even when the count is
  // overridden.
  std::int64_t offset = 17 + 21 * static_cast<std::int64_t>(entries.size());
  for (const ArchiveEntry& e : entries) {
    const auto name = ScrambleLine(std::vector<std::uint8_t>(e.name.begin(), e.name.end()));
    out.push_back(
        static_cast<std::uint8_t>(e.nameLengthOverride >= 0 ? e.nameLengthOverride : name.size()));
    for (std::size_t i = 0; i < 12; ++i) out.push_back(i < name.size() ? name[i] : 0);
    // INT64_MIN means no override, which leaves 0 and -1 free as damaged values.
    Put32(out, e.offsetOverride != INT64_MIN ? e.offsetOverride : offset);
    Put32(out,
          e.sizeOverride != INT64_MIN ? e.sizeOverride : static_cast<std::int64_t>(e.data.size()));
    // Moves on by the real size, so a false size in one record leaves the later offsets right.
    offset += static_cast<std::int64_t>(e.data.size());
  }
  for (const ArchiveEntry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
