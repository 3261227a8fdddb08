// The benchmark issue: scrambled articles, a generated picture, and the archive around them.
#include "support/fixtures.h"

#include <stdlib.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

#include "archive/archive.h"
#include "imaging/pcx_file.h"

namespace benchsupport {

namespace {

// Inverts the decoder table: if stored byte 5 decodes to 'a', encode['a'] becomes 5. This is a
// true inverse only while the decoder gives each value once; for a repeated value the highest
// stored byte would win, and a value never decoded to would keep 0.
std::array<std::uint8_t, 256> EncodeTable() {
  std::array<std::uint8_t, 256> encode{};
  for (int stored = 0; stored < 256; ++stored) {
    encode[archive::DecodeTableConstant[stored]] = static_cast<std::uint8_t>(stored);
  }
  return encode;
}

// Low byte first: 0x1234 in 2 bytes goes out as 0x34, 0x12. Higher bytes are dropped, and `bytes`
// may be at most 4, since a shift by 32 or more is undefined.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A line of running text of the width the sample issue's articles have (about 76 characters),
// with accented letters (code-page bytes), punctuation and digits, different on every line so
// that a scrolled page has nothing in common with the page before but the moved lines.
std::vector<std::uint8_t> TextLine(int number) {
  // A hex escape swallows every hex digit after it, so a new word with a digit or a to f right
  // after an accented byte needs splitting too.
  static constexpr const char* kWords[] = {"lemez",
                                           "t\xA3l\x82lte",
                                           "a",
                                           "post\xA0t,",
                                           "macsk\xA0t",
                                           "\x82s",
                                           ("kistes\xA2"
                                            "d"),  // split so the hex escape stops at A2
                                           "kaka\xA2j\xA0t;",
                                           "g\x82p",
                                           "pedig",
                                           "elind\xA1totta",
                                           "lapot.",
                                           "Gratul\xA0lunk:",
                                           "f\x82l",
                                           "siker,",
                                           "m\xA0sik",
                                           "fel\x82t",
                                           "mi",
                                           "hoztuk!",
                                           "(1994)",
                                           "BIOS",
                                           "640",
                                           "KB-nyi",
                                           "mem\xA2ria",
                                           "\x96r\x94kre",
                                           "sz\xA2l",
                                           "modem",
                                           "z\xA3g\xA0sa"};
  constexpr int kCount = static_cast<int>(sizeof kWords / sizeof kWords[0]);
  std::vector<std::uint8_t> line = {' ', ' '};
  // The seed depends on the line number alone, so the same line comes out the same in every run;
  // unsigned arithmetic lets it wrap.
  std::uint32_t pick = static_cast<std::uint32_t>(number) * 2654435761u;
  while (true) {
    pick = pick * 1103515245u + 12345u;
    // The high half picks the word, as the low bits of such a generator repeat after a few steps.
    const char* word = kWords[(pick >> 16) % kCount];
    const std::size_t length = std::char_traits<char>::length(word);
    // The 1 is the space after the word. The longest word has 12 characters, so the loop cannot
    // stop before 64 bytes, and without the last space a line has 63 to 75.
    if (line.size() + length + 1 > 76) break;
    line.insert(line.end(), word, word + length);
    line.push_back(' ');
  }
  line.pop_back();
  return line;
}

}  // namespace

std::vector<std::uint8_t> ScrambleLine(std::span<const std::uint8_t> line) {
  static const std::array<std::uint8_t, 256> encode = EncodeTable();
  std::vector<std::uint8_t> stored;
  stored.reserve(line.size());
  for (auto it = line.rbegin(); it != line.rend(); ++it) stored.push_back(encode[*it]);
  return stored;
}

// Every article counts its lines from 1, so a 40-line one equals the first 40 lines of a longer
// one.
std::vector<std::uint8_t> ArticleData(int lines) {
  std::vector<std::uint8_t> data;
  for (int i = 1; i <= lines; ++i) {
    const std::vector<std::uint8_t> stored = ScrambleLine(TextLine(i));
    data.insert(data.end(), stored.begin(), stored.end());
    // The line end goes in after scrambling, as plain bytes outside the reversal.
    data.push_back(13);
    data.push_back(10);
  }
  return data;
}

std::vector<std::uint8_t> PcxPicture() {
  std::vector<std::uint8_t> pcx = imaging::PcxHeader(320, 200, 320);
  // A sky of long bands over a landscape of short runs, as the issue's pictures have.
  std::uint32_t noise = 12345;
  // Below the sky each call advances `noise`, so the picture depends on pixels being asked for row
  // by row, left to right. Sky rows are one colour each, 0 to 47. The landscape stays within 64 to
  // 215: at x = 100, y = 100 it is 64 + (16 + 25 + 19) = 124, plus a grain of 0 to 2.
  const auto pixel = [&](int x, int y) -> std::uint8_t {
    if (y < 90) return static_cast<std::uint8_t>(y * 48 / 90);
    noise = noise * 1103515245u + 12345u;
    const int grain = static_cast<int>((noise >> 16) % 3);
    return static_cast<std::uint8_t>(64 + ((x / 6 + y / 4 + ((x * y) >> 9)) % 150) + grain);
  };
  std::array<std::uint8_t, 320> row{};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) row[x] = pixel(x, y);
    imaging::EncodePcxRow(row, pcx);
  }
  // The palette must stay the last 768 bytes, because the render benchmark finds it by counting
  // back from the end.
  pcx.push_back(imaging::kPcxPaletteMarker);
  for (int i = 0; i < 256; ++i) {
    pcx.push_back(static_cast<std::uint8_t>(i));
    pcx.push_back(static_cast<std::uint8_t>((i * 3) & 0xFF));
    pcx.push_back(static_cast<std::uint8_t>(255 - i));
  }
  return pcx;
}

// Names may have at most 12 characters, the room a record gives them.
std::vector<std::uint8_t> BuildArchive(const std::vector<Entry>& entries) {
  std::vector<std::uint8_t> out(archive::ArchiveMagic.begin(), archive::ArchiveMagic.end());
  PutLittle(out, static_cast<std::uint16_t>(entries.size()) ^ archive::CountKey, 2);
  // Offsets count from the start of the file, so the first entry's data begins right after the
  // directory. With entries of 100 and 50 bytes the second starts 100 further on; the data must
  // therefore follow in directory order.
  auto offset = static_cast<std::uint32_t>(out.size() + entries.size() * archive::kDirEntrySize);
  for (const Entry& entry : entries) {
    const std::vector<std::uint8_t> name = ScrambleLine(
        std::span(reinterpret_cast<const std::uint8_t*>(entry.name.data()), entry.name.size()));
    out.push_back(static_cast<std::uint8_t>(name.size()));
    for (std::size_t i = 0; i < 12; ++i) out.push_back(i < name.size() ? name[i] : 0);
    PutLittle(out, offset, 4);
    PutLittle(out, static_cast<std::uint32_t>(entry.data.size()), 4);
    offset += static_cast<std::uint32_t>(entry.data.size());
  }
  for (const Entry& entry : entries) out.insert(out.end(), entry.data.begin(), entry.data.end());
  return out;
}

IssueFolder::IssueFolder() {
  // mkdtemp replaces the six X's in place, hence a writable string, and creates the folder.
  std::string pattern = (std::filesystem::temp_directory_path() / "vx11-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder");
  path_ = pattern;
  std::vector<Entry> entries;
  entries.push_back({kBigArticle, ArticleData(kBigArticleLines)});
  entries.push_back({kPageArticle, ArticleData(400)});
  entries.push_back({kPicture, PcxPicture()});
  // The start is taken once, before the list grows: 4 to 100, giving ART1004.DAT to ART1100.DAT.
  for (int i = static_cast<int>(entries.size()) + 1; i <= kEntries; ++i) {
    entries.push_back({"ART" + std::to_string(1000 + i) + ".DAT", ArticleData(40)});
  }
  const std::vector<std::uint8_t> bytes = BuildArchive(entries);
  std::ofstream file(path_ / archive::kArchiveName, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write the benchmark archive");
}

IssueFolder::~IssueFolder() {
  // With an error code the removal reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Built on the first call and destroyed at normal process exit, which removes the folder.
const IssueFolder& SharedIssue() {
  static const IssueFolder issue;
  return issue;
}

}  // namespace benchsupport
