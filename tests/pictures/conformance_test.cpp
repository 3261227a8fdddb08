// Pictures written by other programs' PCX writers (ImageMagick, netpbm), shown by the reader and
// compared pixel by pixel with the decode those programs' own readers make.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "pictures/picture.h"
#include "platform/pc_keys.h"
#include "program.h"
#include "screen/screen_fixture.h"
#include "support/archive_builder.h"
#include "support/scenario.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

constexpr int kRows = 200;

// ---------------------------------------------------------------------------------------------
// The other programs.

bool HasTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string rest = path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string folder = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    if (folder.empty()) continue;
    std::error_code ec;
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (std::filesystem::is_regular_file(candidate, ec) &&
        (std::filesystem::status(candidate, ec).permissions() &
         std::filesystem::perms::owner_exec) != std::filesystem::perms::none) {
      return true;
    }
  }
  return false;
}

bool HasImageMagick() { return HasTool("convert"); }
bool HasNetpbm() { return HasTool("ppmtopcx") && HasTool("pcxtoppm"); }

// Runs a shell command in the folder; true when it exits with 0. Its messages go to a file there.
bool RunIn(const TempFolder& folder, const std::string& command) {
  const std::string line =
      "cd '" + folder.Path().string() + "' && " + command + " 2>>tool-messages.txt";
  return std::system(line.c_str()) == 0;
}

std::string ToolMessages(const TempFolder& folder) {
  return testsupport::ReadText(folder.File("tool-messages.txt"));
}

// ---------------------------------------------------------------------------------------------
// Pictures as RGB.

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top first
  const std::uint8_t* At(int x, int y) const { return &rgb[(y * width + x) * 3]; }
};

// Colour c of the source pictures: 256 different colours, none of them grey.
std::array<std::uint8_t, 3> SourceColour(int c) {
  return {static_cast<std::uint8_t>((c * 37 + 11) % 256),
          static_cast<std::uint8_t>((c * 91 + 3) % 256),
          static_cast<std::uint8_t>((c * 53 + c / 64 * 7) % 256)};
}

// The colour number of pixel (x, y) of a source picture of `colours` colours: a gradient that uses
// every colour, a diagonal band of short runs, a disc on a chequer, and a box on a plain area
// whose identical rows make runs that could go on from one row into the next.
int SourceColourNumber(int x, int y, int width, int colours) {
  if (y < 40) return x * colours / width;
  if (y < 80) return (x + 3 * y) % colours;
  if (y < 130) {
    const int dx = x - width / 3;
    const int dy = y - 105;
    if (dx * dx + dy * dy < 22 * 22) return colours - 1;
    return (x / 8 + (y / 8) * 5) % colours;
  }
  if (x >= width / 2 && x < width / 2 + 70 && y >= 150 && y < 185) return colours / 2;
  return colours > 2 ? colours - 2 : 0;
}

Raster SourcePicture(int width, int colours) {
  Raster picture{width, kRows, {}};
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto colour = SourceColour(SourceColourNumber(x, y, width, colours));
      picture.rgb.insert(picture.rgb.end(), colour.begin(), colour.end());
    }
  }
  return picture;
}

std::vector<std::uint8_t> PpmBytes(const Raster& picture) {
  const std::string header =
      "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), picture.rgb.begin(), picture.rgb.end());
  return bytes;
}

// A binary PPM with 8-bit samples, as pcxtoppm writes it; none when it is anything else.
std::optional<Raster> ParsePpm(const std::vector<std::uint8_t>& bytes) {
  std::size_t at = 0;
  const auto skipSpace = [&] {
    while (at < bytes.size()) {
      if (bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else if (std::isspace(bytes[at])) {
        ++at;
      } else {
        break;
      }
    }
  };
  const auto number = [&]() -> int {
    skipSpace();
    int value = -1;
    while (at < bytes.size() && std::isdigit(bytes[at])) {
      value = (value < 0 ? 0 : value * 10) + (bytes[at] - '0');
      ++at;
    }
    return value;
  };
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return std::nullopt;
  at = 2;
  Raster picture;
  picture.width = number();
  picture.height = number();
  const int maxValue = number();
  if (picture.width <= 0 || picture.height <= 0 || maxValue != 255) return std::nullopt;
  ++at;  // the one white-space byte before the samples
  const std::size_t size = static_cast<std::size_t>(picture.width) * picture.height * 3;
  if (bytes.size() - at != size) return std::nullopt;
  picture.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  return picture;
}

// ---------------------------------------------------------------------------------------------
// The PCX files themselves, read here on their own terms (the header's encoding byte honoured).

struct PcxFacts {
  int encoding = 0;
  int bitsPerPixel = 0;
  int planes = 0;
  int bytesPerLine = 0;
  int width = 0;
  int height = 0;
  std::size_t pixelEnd = 0;        // where the pixel data ends
  int runsAcrossRows = 0;          // runs whose pixels lie in two rows or more
  int countsEndingAChunk = 0;      // count bytes last in a 4096-byte chunk of the entry
  int largestPixelByte = 0;        // of the pixel data, for files without runs
  std::vector<std::uint8_t> rows;  // height x bytesPerLine decoded bytes
};

int Word(const std::vector<std::uint8_t>& pcx, std::size_t at) {
  return pcx[at] | pcx[at + 1] << 8;
}

PcxFacts ReadFacts(const std::vector<std::uint8_t>& pcx) {
  PcxFacts facts;
  if (pcx.size() < 128) return facts;
  facts.encoding = pcx[2];
  facts.bitsPerPixel = pcx[3];
  facts.width = Word(pcx, 8) - Word(pcx, 4) + 1;
  facts.height = Word(pcx, 10) - Word(pcx, 6) + 1;
  facts.planes = pcx[65];
  facts.bytesPerLine = Word(pcx, 66);
  const std::size_t rowBytes = static_cast<std::size_t>(facts.bytesPerLine) * facts.planes;
  const std::size_t total = rowBytes * facts.height;
  std::size_t at = 128;
  while (facts.rows.size() < total && at < pcx.size()) {
    const std::uint8_t b = pcx[at++];
    if (facts.encoding == 1 && b >= 0xC0) {
      if (at >= pcx.size()) break;
      if (at % 4096 == 0) ++facts.countsEndingAChunk;
      const std::size_t count = b & 0x3F;
      const std::size_t first = facts.rows.size();
      if (count > 0 && first / rowBytes != (first + count - 1) / rowBytes) ++facts.runsAcrossRows;
      facts.rows.insert(facts.rows.end(), count, pcx[at++]);
    } else {
      facts.largestPixelByte = std::max<int>(facts.largestPixelByte, b);
      facts.rows.push_back(b);
    }
  }
  facts.rows.resize(total);
  facts.pixelEnd = at;
  return facts;
}

// The same file with its pixel data encoded again as one stream, so that runs go on across row
// ends wherever two rows meet in the same colour. The header and what follows the pixels stay.
std::vector<std::uint8_t> WithRunsAcrossRows(const std::vector<std::uint8_t>& pcx) {
  const PcxFacts facts = ReadFacts(pcx);
  std::vector<std::uint8_t> out(pcx.begin(), pcx.begin() + 128);
  out[2] = 1;
  const std::vector<std::uint8_t>& pixels = facts.rows;
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t count = 1;
    while (i + count < pixels.size() && pixels[i + count] == pixels[i] && count < 63) ++count;
    if (count > 1 || pixels[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 + count));
    out.push_back(pixels[i]);
    i += count;
  }
  out.insert(out.end(), pcx.begin() + static_cast<std::ptrdiff_t>(facts.pixelEnd), pcx.end());
  return out;
}

// ---------------------------------------------------------------------------------------------
// The cases.

enum class Writer { ImageMagick, Netpbm };

struct ConformanceCase {
  const char* name;
  Writer writer;
  int width;
  int colours;
  const char* options;  // passed to the writer
  bool runsAcrossRows;  // the file is encoded again with runs across row ends
  bool uncompressed;    // the writer stores the pixels plain (encoding byte 0)
};

std::ostream& operator<<(std::ostream& out, const ConformanceCase& c) { return out << c.name; }

const ConformanceCase kCases[] = {
    {"ImageMagick320x200", Writer::ImageMagick, 320, 256, "", false, false},
    {"Netpbm320x200", Writer::Netpbm, 320, 256, "", false, false},
    {"ImageMagick300x200", Writer::ImageMagick, 300, 256, "", false, false},
    {"Netpbm300x200", Writer::Netpbm, 300, 256, "", false, false},
    {"ImageMagick299x200OddRowLength", Writer::ImageMagick, 299, 200, "", false, false},
    {"Netpbm299x200OddRowLength", Writer::Netpbm, 299, 200, "", false, false},
    {"ImageMagick320x200RunsAcrossRows", Writer::ImageMagick, 320, 256, "", true, false},
    {"Netpbm300x200RunsAcrossRows", Writer::Netpbm, 300, 256, "", true, false},
    // Twelve colours: netpbm writes 4 planes of 1 bit unless told -8bit.
    {"Netpbm8bitOfTwelveColours", Writer::Netpbm, 320, 12, "-8bit", false, false},
    {"ImageMagickTwelveColours", Writer::ImageMagick, 320, 12, "", false, false},
    // The window in the header does not start at 0, 0; the reader never looks at it.
    {"NetpbmWindowAt17And9", Writer::Netpbm, 320, 100, "-xpos=17 -ypos=9", false, false},
    // Plain bytes up to C0h read as single pixels, so 193 colours (indexes 0..192) still show.
    {"ImageMagickUncompressed193Colours", Writer::ImageMagick, 320, 193, "-compress None", false,
     true},
};

const ConformanceCase& CaseNamed(const std::string& name) {
  for (const ConformanceCase& c : kCases) {
    if (name == c.name) return c;
  }
  throw std::invalid_argument("no case " + name);
}

bool WriterPresent(Writer writer) {
  return writer == Writer::ImageMagick ? HasImageMagick() : HasNetpbm();
}

// Writes the case's source picture into the folder and has the writer turn it into a PCX file;
// then, for the cases that ask, encodes it again with runs across rows. Empty on failure.
std::vector<std::uint8_t> MakeToolPicture(const TempFolder& folder, const ConformanceCase& c,
                                          const std::string& pcxName) {
  WriteBytes(folder.File("source.ppm"), PpmBytes(SourcePicture(c.width, c.colours)));
  const std::string toolFile = "tool-" + pcxName;
  const std::string command =
      c.writer == Writer::ImageMagick
          ? "convert source.ppm -type Palette " + std::string(c.options) + " PCX:" + toolFile
          : "ppmtopcx -quiet " + std::string(c.options) + " source.ppm >" + toolFile;
  if (!RunIn(folder, command)) return {};
  std::vector<std::uint8_t> pcx = ReadBytes(folder.File(toolFile));
  if (c.runsAcrossRows) pcx = WithRunsAcrossRows(pcx);
  WriteBytes(folder.File(pcxName), pcx);
  return pcx;
}

// The decodes of the file by every reader present: netpbm's pcxtoppm and ImageMagick's convert.
struct Reference {
  std::string reader;
  Raster picture;
};

std::vector<Reference> ReferenceDecodes(const TempFolder& folder, const std::string& pcxName,
                                        int width, bool uncompressed = false) {
  std::vector<Reference> references;
  // pcxtoppm refuses files whose encoding byte is 0.
  if (HasNetpbm() && !uncompressed) {
    EXPECT_TRUE(RunIn(folder, "pcxtoppm " + pcxName + " >netpbm.ppm")) << ToolMessages(folder);
    const std::optional<Raster> decoded = ParsePpm(ReadBytes(folder.File("netpbm.ppm")));
    EXPECT_TRUE(decoded.has_value()) << "pcxtoppm gave no binary PPM";
    if (decoded) references.push_back({"pcxtoppm", *decoded});
  }
  if (HasImageMagick()) {
    EXPECT_TRUE(RunIn(folder, "convert " + pcxName + " -depth 8 rgb:imagemagick.rgb"))
        << ToolMessages(folder);
    Raster decoded{width, kRows, ReadBytes(folder.File("imagemagick.rgb"))};
    EXPECT_EQ(decoded.rgb.size(), static_cast<std::size_t>(width) * kRows * 3)
        << "convert's RGB decode";
    if (decoded.rgb.size() == static_cast<std::size_t>(width) * kRows * 3) {
      references.push_back({"convert", std::move(decoded)});
    }
  }
  return references;
}

// ImageMagick's reading of the file as a colour map and one index a pixel (its MAP format).
struct IndexedReference {
  std::array<std::uint8_t, 768> palette{};
  std::vector<std::uint8_t> indexes;
};

std::optional<IndexedReference> ImageMagickIndexes(const TempFolder& folder,
                                                   const std::string& pcxName, int width) {
  if (!HasImageMagick()) return std::nullopt;
  if (!RunIn(folder, "convert " + pcxName + " -depth 8 map:imagemagick.map")) return std::nullopt;
  const std::vector<std::uint8_t> map = ReadBytes(folder.File("imagemagick.map"));
  if (map.size() != 768 + static_cast<std::size_t>(width) * kRows) return std::nullopt;
  IndexedReference reference;
  std::copy(map.begin(), map.begin() + 768, reference.palette.begin());
  reference.indexes.assign(map.begin() + 768, map.end());
  return reference;
}

// ---------------------------------------------------------------------------------------------
// The reader showing a picture, seen at the moment it waits for the key after the fade-in.

class CapturingHost : public platform::Host {
 public:
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    // Retrace waits are WaitKind::None; the first poll is the wait for the key.
    if (pc.CurrentWait() != platform::WaitKind::None && !captured) {
      captured = true;
      graphicsMode = pc.IsGraphicsMode();
      const auto memory = pc.GraphicsMemory();
      screen.assign(memory.begin(), memory.end());
      dac = pc.Dac();
      pc.PushKey(platform::CharacterKey(' '));
    }
    if (deadline > now) now = deadline;
  }
  platform::Clock::time_point Now() const override { return now; }

  bool captured = false;
  bool graphicsMode = false;
  std::vector<std::uint8_t> screen;
  std::array<std::uint8_t, 768> dac{};
  platform::Clock::time_point now{};
};

struct Shown {
  std::vector<std::uint8_t> screen;  // 64000 indexes
  std::array<std::uint8_t, 768> dac{};
};

// The picture as the second entry of an archive (behind an article, so it starts at no round
// offset), shown by ShowPicture in colour.
std::optional<Shown> ShowThroughTheReader(const std::vector<std::uint8_t>& pcx) {
  TempFolder issue;
  std::vector<std::uint8_t> filler(1234);
  for (std::size_t i = 0; i < filler.size(); ++i) filler[i] = static_cast<std::uint8_t>(i * 7);
  WriteBytes(issue.File(archive::kArchiveName),
             testsupport::BuildArchive({{"ELSO.DAT", filler}, {"KEP.PCX", pcx}}));
  CapturingHost host;
  platform::PcConfig config;
  config.directory = issue.Path();
  config.mousePresent = false;
  platform::Pc pc(host, config);
  Program program{pc};
  archive::InitArchive(program);
  const std::uint8_t name[] = {'K', 'E', 'P', '.', 'P', 'C', 'X'};
  pictures::ShowPicture(program, name, 1);
  EXPECT_TRUE(host.captured) << "the picture never waited for a key";
  EXPECT_TRUE(host.graphicsMode) << "not in mode 13h while waiting";
  EXPECT_EQ(pc.VideoMode(), 3) << "back in text mode afterwards";
  if (!host.captured || host.screen.size() != 64000) return std::nullopt;
  return Shown{host.screen, host.dac};
}

// Every pixel of a mode 13h screen and its 6-bit DAC against a reference picture: inside the
// picture the DAC colour of the pixel's index is the reference's 8-bit colour div 4; to the right
// of it the index is 0. Counts mismatches and reports the first few.
void ExpectScreenShows(const std::vector<std::uint8_t>& screen,
                       const std::array<std::uint8_t, 768>& dac, const Raster& reference,
                       const std::string& what) {
  ASSERT_EQ(screen.size(), 64000u);
  ASSERT_EQ(reference.height, kRows) << what;
  ASSERT_LE(reference.width, 320) << what;
  int wrong = 0;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int index = screen[y * 320 + x];
      bool good = true;
      std::string expected;
      if (x < reference.width) {
        const std::uint8_t* rgb = reference.At(x, y);
        for (int k = 0; k < 3; ++k) good = good && dac[index * 3 + k] == rgb[k] / 4;
        expected = "DAC (" + std::to_string(rgb[0] / 4) + ", " + std::to_string(rgb[1] / 4) + ", " +
                   std::to_string(rgb[2] / 4) + ")";
      } else {
        good = index == 0;
        expected = "index 0";
      }
      if (!good && ++wrong <= 5) {
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") has index " << index
                      << " = DAC (" << int{dac[index * 3]} << ", " << int{dac[index * 3 + 1]}
                      << ", " << int{dac[index * 3 + 2]} << "), expected " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what << ": pixels that differ";
}

// ---------------------------------------------------------------------------------------------

class PcxConformance : public testing::TestWithParam<ConformanceCase> {};

TEST_P(PcxConformance, TheReaderShowsWhatTheToolsOwnReadersDecode) {
  const ConformanceCase& c = GetParam();
  if (!WriterPresent(c.writer)) {
    GTEST_SKIP() << (c.writer == Writer::ImageMagick ? "ImageMagick's convert" : "netpbm")
                 << " is not installed";
  }
  TempFolder folder;
  const std::vector<std::uint8_t> pcx = MakeToolPicture(folder, c, "picture.pcx");
  ASSERT_FALSE(pcx.empty()) << "the writer failed: " << ToolMessages(folder);

  // The file is the kind the case is about: 8 bits, one plane, L = the width, 200 rows, the
  // palette marker 12 right before the last 768 bytes.
  const PcxFacts facts = ReadFacts(pcx);
  ASSERT_EQ(facts.bitsPerPixel, 8);
  ASSERT_EQ(facts.planes, 1);
  ASSERT_EQ(facts.width, c.width);
  ASSERT_EQ(facts.height, kRows);
  ASSERT_EQ(facts.bytesPerLine, c.width);
  ASSERT_GE(pcx.size(), facts.pixelEnd + 769);
  EXPECT_EQ(pcx[pcx.size() - 769], 12);
  EXPECT_EQ(facts.encoding, c.uncompressed ? 0 : 1);
  if (c.runsAcrossRows) {
    EXPECT_GT(facts.runsAcrossRows, 0);
  }
  if (c.uncompressed) {
    EXPECT_LE(facts.largestPixelByte, 0xC0);
  }
  RecordProperty("runsAcrossRows", facts.runsAcrossRows);
  RecordProperty("countsEndingAChunk", facts.countsEndingAChunk);
  RecordProperty("bytes", static_cast<int>(pcx.size()));

  const std::vector<Reference> references =
      ReferenceDecodes(folder, "picture.pcx", c.width, c.uncompressed);
  ASSERT_FALSE(references.empty());
  const Raster source = SourcePicture(c.width, c.colours);
  for (const Reference& reference : references) {
    // The writer kept every colour exactly, so the reference is the source picture.
    EXPECT_TRUE(reference.picture.width == source.width && reference.picture.rgb == source.rgb)
        << reference.reader << " does not give back the source picture";
  }

  const std::optional<Shown> shown = ShowThroughTheReader(pcx);
  ASSERT_TRUE(shown.has_value());
  for (const Reference& reference : references) {
    ExpectScreenShows(shown->screen, shown->dac, reference.picture, reference.reader);
  }

  // ImageMagick also tells the index of every pixel and the whole colour map as it read them:
  // the same indexes on the screen, and all 256 DAC entries its colours div 4.
  if (const auto indexed = ImageMagickIndexes(folder, "picture.pcx", c.width)) {
    int wrong = 0;
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < c.width; ++x) {
        wrong += shown->screen[y * 320 + x] != indexed->indexes[y * c.width + x];
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels whose index differs from ImageMagick's";
    for (int i = 0; i < 768; ++i) {
      EXPECT_EQ(shown->dac[i], indexed->palette[i] / 4)
          << "DAC entry " << i / 3 << ", part " << i % 3;
    }
  } else if (HasImageMagick()) {
    ADD_FAILURE() << "convert gave no MAP decode: " << ToolMessages(folder);
  }
}

INSTANTIATE_TEST_SUITE_P(OtherWriters, PcxConformance, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ConformanceCase>& info) {
                           return std::string(info.param.name);
                         });

// The real binary: tools' pictures as the start-up logo and on the first two picture rows of
// "Az új mázolmányok", each dumped with `vga` while it waits for the key.
TEST(PcxConformanceScenario, PictureRowsShowToolsPicturesInTheVgaDump) {
  if (!HasImageMagick() || !HasNetpbm()) GTEST_SKIP() << "needs both ImageMagick and netpbm";
  struct Shot {
    const char* entry;
    ConformanceCase picture;
    const char* dump;
  };
  const Shot shots[] = {
      {"", CaseNamed("Netpbm320x200"), "logo.vga"},
      {"BALATON.PCX", CaseNamed("ImageMagick320x200"), "row1.vga"},
      {"PLAZMA.PCX", CaseNamed("Netpbm300x200RunsAcrossRows"), "row2.vga"},
  };
  TempFolder issue;
  TempFolder work;
  std::vector<testsupport::ArchiveEntry> entries;
  std::vector<std::vector<std::uint8_t>> pictures;
  for (const Shot& shot : shots) {
    pictures.push_back(MakeToolPicture(work, shot.picture, "picture.pcx"));
    ASSERT_FALSE(pictures.back().empty()) << ToolMessages(work);
    if (std::string(shot.entry).empty()) {
      // The logo is drawn at random from three names; all of them hold the picture.
      for (const char* logo : {"ZORBLOG2.PCX", "VX11LOG1.PCX", "T8.PCX"}) {
        entries.push_back({logo, pictures.back()});
      }
    } else {
      entries.push_back({shot.entry, pictures.back()});
    }
  }
  WriteBytes(issue.File(archive::kArchiveName), testsupport::BuildArchive(entries));
  const std::string script =
      "vga logo.vga\nkey Space\n"
      "key Down\nkey Down\nkey Down\nkey Enter\n"  // "Az új mázolmányok"
      "key Enter\nvga row1.vga\nkey Space\n"
      "key Down\nkey Enter\nvga row2.vga\nkey Space\n"
      "key Esc\nkey Esc\n";
  const auto run =
      testsupport::RunScript(issue, testsupport::Settle(script) + "wait 100\n", {"s", "v", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (std::size_t i = 0; i < std::size(shots); ++i) {
    SCOPED_TRACE(shots[i].dump);
    const std::vector<std::uint8_t> dump = ReadBytes(issue.File(shots[i].dump));
    ASSERT_EQ(dump.size(), 64000u + 768u);
    const std::vector<std::uint8_t> screen(dump.begin(), dump.begin() + 64000);
    std::array<std::uint8_t, 768> dac{};
    std::copy(dump.begin() + 64000, dump.end(), dac.begin());
    WriteBytes(work.File("shot.pcx"), pictures[i]);
    const std::vector<Reference> references =
        ReferenceDecodes(work, "shot.pcx", shots[i].picture.width);
    ASSERT_EQ(references.size(), 2u);
    for (const Reference& reference : references) {
      ExpectScreenShows(screen, dac, reference.picture, reference.reader);
    }
  }
}

}  // namespace
