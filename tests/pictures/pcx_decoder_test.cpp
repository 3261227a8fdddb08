// The PCX run-length decoder, the fade values and the grey conversion.
#include "pictures/pcx_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "pictures/picture.h"
#include "support/pcx_fixture.h"

namespace {

using Rows = std::vector<std::array<std::uint8_t, 320>>;

// Decodes `data` with L = bytesPerLine, split into chunks at the given borders.
Rows Decode(const std::vector<std::uint8_t>& data, std::uint16_t bytesPerLine,
            std::vector<std::size_t> borders = {}) {
  pictures::PcxDecoder decoder;
  decoder.SetBytesPerLine(bytesPerLine);
  Rows rows;
  const auto sink = [&](int index, const std::array<std::uint8_t, 320>& pixels) {
    EXPECT_EQ(index, static_cast<int>(rows.size()));
    rows.push_back(pixels);
  };
  borders.push_back(data.size());
  std::size_t start = 0;
  for (std::size_t end : borders) {
    decoder.Decode(std::span(data).subspan(start, end - start), sink);
    start = end;
  }
  return rows;
}

TEST(PcxDecoder, RunsLiteralsAndTheC0Byte) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> firstPixels;
  };
  const Case cases[] = {
      {"C1h C0h is one pixel of 192", {0xC1, 0xC0, 5, 6}, {192, 5, 6}},
      {"a lone C0h is a pixel of 192", {0xC0, 7}, {192, 7}},
      {"FFh 07h is 63 pixels of 7 (here 3 shown)", {0xFF, 7, 9}, {7, 7, 7}},
      {"a literal just below C0h", {0xBF, 0x00}, {0xBF, 0}},
  };
  for (const Case& c : cases) {
    const Rows rows = Decode(c.data, static_cast<std::uint16_t>(c.firstPixels.size()));
    ASSERT_FALSE(rows.empty()) << c.what;
    for (std::size_t i = 0; i < c.firstPixels.size(); ++i) {
      EXPECT_EQ(rows[0][i], c.firstPixels[i]) << c.what << " pixel " << i;
    }
  }
  const Rows run = Decode({0xFF, 7, 1}, 64);
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0][62], 7);
  EXPECT_EQ(run[0][63], 1);
}

TEST(PcxDecoder, ARunCrossesChunkBordersAndRowEnds) {
  // L = 4: row 1 = 1 2 9 9, row 2 = 9 9 9 4, and 5 opens row 3.
  const std::vector<std::uint8_t> data = {1, 2, 0xC5, 9, 4, 5};
  const Rows whole = Decode(data, 4);
  const Rows split = Decode(data, 4, {3});  // the count byte last in one chunk, its value first
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole, split);
  const std::vector<std::uint8_t> expectedRow1 = {1, 2, 9, 9};
  EXPECT_TRUE(std::equal(expectedRow1.begin(), expectedRow1.end(), whole[0].begin()));
  EXPECT_EQ(whole[1][0], 9);
  EXPECT_EQ(whole[1][2], 9);
  EXPECT_EQ(whole[1][3], 4);
}

TEST(PcxDecoder, ShortRowsArePaddedLongRowsDropTheirExtraPixels) {
  std::vector<std::uint8_t> row300(300, 0x11);
  Rows rows = Decode(row300, 300);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][299], 0x11);
  EXPECT_EQ(rows[0][300], 0);
  EXPECT_EQ(rows[0][319], 0);

  std::vector<std::uint8_t> row321(321, 0x22);
  row321.back() = 0x33;
  rows = Decode(row321, 321);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][319], 0x22);  // pixel 321 did not fit and is dropped
}

TEST(PcxDecoder, StopsRightAfterTheByteThatCompletesRow200) {
  std::vector<std::uint8_t> pairs;
  for (int i = 0; i < 200; ++i) {
    pairs.push_back(0xC2);
    pairs.push_back(static_cast<std::uint8_t>(i));
  }
  pairs.push_back(0xFF);  // would be a run if decoding went on
  pictures::PcxDecoder decoder;
  decoder.SetBytesPerLine(2);
  int rows = 0;
  const std::size_t used = decoder.Decode(pairs, [&](int, const auto&) { ++rows; });
  EXPECT_EQ(rows, 200);
  EXPECT_EQ(used, 400u);
  EXPECT_TRUE(decoder.Done());
  // A run longer than what row 200 needs is dropped with the rest.
  pictures::PcxDecoder last;
  last.SetBytesPerLine(320);
  std::vector<std::uint8_t> fill;
  for (int i = 0; i < 200 * 320 / 63; ++i) {
    fill.push_back(0xFF);
    fill.push_back(1);
  }
  fill.push_back(0xFF);
  fill.push_back(2);
  fill.push_back(3);
  EXPECT_EQ(last.Decode(fill, [](int, const auto&) {}), fill.size() - 1);
}

// With L = 0 every byte ends a row: a count byte gives an empty row, each pixel of a run its own.
TEST(PcxDecoder, WithLZeroEveryByteCompletesARow) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> firstPixels;  // pixel 0 of each row, in order
  };
  const Case cases[] = {
      {"literals", {5, 6}, {5, 6}},
      {"a count byte, then its run", {0xC3, 5, 7}, {0, 5, 5, 5, 7}},
      {"a count byte as its run's value", {0xC1, 0xC1}, {0, 0xC1}},
  };
  for (const Case& c : cases) {
    const Rows rows = Decode(c.data, 0);
    ASSERT_EQ(rows.size(), c.firstPixels.size()) << c.what;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i][0], c.firstPixels[i]) << c.what << " row " << i;
      EXPECT_EQ(rows[i][1], 0) << c.what << " row " << i;
    }
  }
  // A count byte that completes row 200 ends the picture; the run it opened is dropped.
  pictures::PcxDecoder decoder;
  decoder.SetBytesPerLine(0);
  std::vector<std::uint8_t> data(199, 3);
  data.push_back(0xC4);
  data.push_back(9);
  int rows = 0;
  EXPECT_EQ(decoder.Decode(data, [&](int, const auto&) { ++rows; }), 200u);
  EXPECT_EQ(rows, 200);
  EXPECT_TRUE(decoder.Done());
}

TEST(PcxDecoder, HeaderFieldLIsBytes66And67) {
  const std::vector<std::uint8_t> header = testsupport::PcxHeader(0x012C);
  pictures::PcxDecoder decoder;
  decoder.ReadHeader(header);
  EXPECT_EQ(decoder.BytesPerLine(), 300);
  decoder.ReadHeader(std::span(header).first(60));
  EXPECT_EQ(decoder.BytesPerLine(), 0);
}

TEST(Fade, ValuesOfEachStep) {
  struct Case {
    std::uint8_t v;
    int step;
    std::uint8_t dac;
  };
  const Case cases[] = {{255, 1, 4},   {255, 8, 32}, {255, 15, 59}, {255, 16, 63}, {8, 1, 0},
                        {100, 16, 25}, {4, 16, 1},   {3, 16, 0},    {255, 0, 0},   {85, 16, 21}};
  for (const Case& c : cases) {
    EXPECT_EQ(pictures::FadeValue(c.v, c.step), c.dac) << int(c.v) << " at " << c.step;
  }
}

}  // namespace
