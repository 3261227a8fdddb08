// Tests of the PCX writer: the header, row-by-row run-length coding and the palette block, checked
// through a plain decoder written here.
#include "pcx_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace picgen {
namespace {

// Both arrays start zeroed. Pixels are stored row after row, pixel (x, y) at y * kPcxWidth + x,
// the layout the tests hand to EncodePcx, so the two can be compared whole.
struct Decoded {
  PixelArray pixels{};
  PaletteArray palette{};
};

// Decodes the file the way the PCX format defines it, one row at a time: a byte of C1h or above
// is a count (its low six bits) for the byte after it, any other byte is one pixel. A run that
// would cross the end of a row is rejected, since every row must be coded on its own.
std::optional<Decoded> ReferenceDecode(const std::vector<std::uint8_t>& file) {
  // 769 is the marker byte plus 768 palette bytes. The check comes first because dataEnd is an
  // unsigned subtraction that would wrap on a shorter file.
  if (file.size() < kPcxHeaderSize + 769) return std::nullopt;
  // Low byte first: 320 is stored as 40h 01h, read back as 40h | 100h.
  const int bytesPerLine = file[66] | (file[67] << 8);
  if (bytesPerLine != kPcxWidth) return std::nullopt;
  Decoded d;
  std::size_t pos = kPcxHeaderSize;
  const std::size_t dataEnd = file.size() - 769;
  for (int y = 0; y < kPcxHeight; ++y) {
    int x = 0;
    while (x < kPcxWidth) {
      if (pos >= dataEnd) return std::nullopt;
      std::uint8_t b = file[pos++];
      int count = 1;
      if ((b & 0xC0) == 0xC0) {
        count = b & 0x3F;
        // A bare C0h has a count of zero and is refused here, as is a count byte whose value would
        // have to come from the palette block.
        if (count == 0 || pos >= dataEnd) return std::nullopt;
        b = file[pos++];
      }
      // Tested before any pixel is written, so x can only reach kPcxWidth exactly and no run
      // spills into the next row.
      if (x + count > kPcxWidth) return std::nullopt;
      for (int k = 0; k < count; ++k) d.pixels[y * kPcxWidth + x++] = b;
    }
  }
  // Data must end exactly where the palette block begins; surplus bytes after the last row fail
  // the decode even when all pixels were filled.
  if (pos != dataEnd || file[dataEnd] != kPcxPaletteMarker) return std::nullopt;
  for (int i = 0; i < 768; ++i) d.palette[i] = file[dataEnd + 1 + i];
  return d;
}

// The step of 7 is odd, so 256 neighbouring entries all differ (3, 10, 17, ...), and a palette
// shifted by a byte or with swapped channels does not compare equal.
PaletteArray TestPalette() {
  PaletteArray p{};
  for (int i = 0; i < 768; ++i) p[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
  return p;
}

TEST(PcxWriter, HeaderFields) {
  PixelArray pixels{};
  const std::vector<std::uint8_t> file = EncodePcx(pixels, TestPalette());
  ASSERT_GE(file.size(), 128u);
  struct Field {
    int offset;
    int value;  // 16-bit little-endian unless noted
    bool word;
  };
  // Offsets 8 and 10 hold the last column and row counted from 0, hence 319 and 199 beside the
  // full 320 and 200 at 12 and 14. With the two loops below, the table covers all 128 header
  // bytes.
  const Field fields[] = {{0, 10, false},  {1, 5, false},   {2, 1, false},  {3, 8, false},
                          {4, 0, true},    {6, 0, true},    {8, 319, true}, {10, 199, true},
                          {12, 320, true}, {14, 200, true}, {64, 0, false}, {65, 1, false},
                          {66, 320, true}, {68, 1, true}};
  for (const Field& f : fields) {
    const int got = f.word ? file[f.offset] | (file[f.offset + 1] << 8) : file[f.offset];
    EXPECT_EQ(got, f.value) << "header byte " << f.offset;
  }
  for (int i = 16; i < 64; ++i) EXPECT_EQ(file[i], 0) << "EGA palette byte " << i;
  for (int i = 70; i < 128; ++i) EXPECT_EQ(file[i], 0) << "filler byte " << i;
}

TEST(PcxWriter, RowCodingTable) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> expected;
  };
  auto repeat = [](int n, std::uint8_t v) { return std::vector<std::uint8_t>(n, v); };
  auto cat = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // A single pixel left over after full runs of 63 is written plain below C0h but needs a C1h
  // count from C0h up: 127 times C5h is 63 + 63 + 1 and ends in C1h C5h.
  const std::vector<Case> cases = {
      {"plain bytes", {0x00, 0x01, 0xBF}, {0x00, 0x01, 0xBF}},
      {"single C0h is escaped", {0xC0}, {0xC1, 0xC0}},
      {"single FFh is escaped", {0xFF}, {0xC1, 0xFF}},
      {"pair", {0x05, 0x05}, {0xC2, 0x05}},
      {"run of 63", repeat(63, 0x22), {0xFF, 0x22}},
      {"run of 64 splits, tail plain", repeat(64, 0x22), {0xFF, 0x22, 0x22}},
      {"run of 64 high byte", repeat(64, 0xE0), {0xFF, 0xE0, 0xC1, 0xE0}},
      {"run of 126", repeat(126, 0x10), {0xFF, 0x10, 0xFF, 0x10}},
      {"run of 127", repeat(127, 0xC5), {0xFF, 0xC5, 0xFF, 0xC5, 0xC1, 0xC5}},
      {"mixed", cat(cat({0x01}, repeat(3, 0xC8)), {0x02, 0x02}), {0x01, 0xC3, 0xC8, 0xC2, 0x02}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out;
    EncodePcxRow(c.row.data(), static_cast<int>(c.row.size()), out);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(PcxWriter, RoundTripThroughReferenceDecoder) {
  struct Case {
    std::string name;
    // A plain function pointer, so the lambdas below capture nothing and spell out their return
    // type; a bare "return 0" would deduce int and not convert.
    std::uint8_t (*pixel)(int x, int y);
  };
  const Case cases[] = {
      {"all zero", [](int, int) -> std::uint8_t { return 0; }},
      {"all FFh", [](int, int) -> std::uint8_t { return 0xFF; }},
      {"every byte value along rows",
       [](int x, int y) -> std::uint8_t { return static_cast<std::uint8_t>(x + y); }},
      {"high bytes C0h..FFh alternating",
       [](int x, int y) -> std::uint8_t {
         // Neighbours differ by 5 modulo 64, so no runs form and each pixel costs two bytes, 640
         // per row.
         return static_cast<std::uint8_t>(0xC0 + (x * 5 + y) % 64);
       }},
      {"runs of 63 and 64 and 65",
       [](int x, int y) -> std::uint8_t {
         // Run length changes with the row: 63, 64, 65, then 63 again.
         const int len = 63 + y % 3;
         return static_cast<std::uint8_t>((x / len) % 2 == 0 ? 0xC7 : 0x3A);
       }},
      {"row ends inside a run: same colour across the row boundary",
       [](int x, int) -> std::uint8_t { return static_cast<std::uint8_t>(x < 300 ? 1 : 0xD0); }},
      {"vertical stripes",
       [](int x, int y) -> std::uint8_t {
         return static_cast<std::uint8_t>((x / 7 + y / 9) * 37);
       }},
  };
  const PaletteArray palette = TestPalette();
  for (const Case& c : cases) {
    PixelArray pixels{};
    for (int y = 0; y < kPcxHeight; ++y) {
      for (int x = 0; x < kPcxWidth; ++x) pixels[y * kPcxWidth + x] = c.pixel(x, y);
    }
    const std::vector<std::uint8_t> file = EncodePcx(pixels, palette);
    const std::optional<Decoded> decoded = ReferenceDecode(file);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(decoded.has_value()) << c.name;
    EXPECT_EQ(decoded->pixels, pixels) << c.name;
    EXPECT_EQ(decoded->palette, palette) << c.name;
  }
}

TEST(PcxWriter, UniformPictureSize) {
  // 320 equal bytes: five runs of 63 and one of 5, two bytes each, per row.
  PixelArray pixels{};
  pixels.fill(0x40);
  const std::vector<std::uint8_t> file = EncodePcx(pixels, TestPalette());
  EXPECT_EQ(file.size(), 128u + 200u * 12u + 1u + 768u);
  EXPECT_EQ(file[128], 0xFF);
  // Five pairs cover 315 pixels in ten bytes, so the sixth count byte is C0h + 5.
  EXPECT_EQ(file[128 + 10], 0xC5);
}

TEST(PcxWriter, PaletteBlockIsLastAndMarked) {
  PixelArray pixels{};
  // The step of 13 is odd, so every byte value occurs among the pixels, the marker's included; the
  // block is therefore located by counting back from the file's end.
  for (int i = 0; i < kPcxWidth * kPcxHeight; ++i) pixels[i] = static_cast<std::uint8_t>(i * 13);
  const PaletteArray palette = TestPalette();
  const std::vector<std::uint8_t> file = EncodePcx(pixels, palette);
  ASSERT_GT(file.size(), 769u);
  EXPECT_EQ(file[file.size() - 769], kPcxPaletteMarker);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.end() - 768));
}

}  // namespace
}  // namespace picgen
