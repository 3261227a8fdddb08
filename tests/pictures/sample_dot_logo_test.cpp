// The sample issue's dot-matrix logo (T8.PCX) as drawn: the lamps of its word are spaced so
// that no letter stands further from its neighbour than the others do.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/pcx_file.h"
#include "pictures/pcx_decoder.h"
#include "support/archive_builder.h"

#ifdef VX11_SAMPLE_ISSUE
namespace {

constexpr int kWidth = pictures::kRowWidth;
// The lamp panel hangs at the top; the big balls of "XI." start well below this row.
constexpr int kPanelBottom = 70;
// The lamps stand three pixels apart, so two lit neighbours have two dark pixels between them.
constexpr int kLampPitch = 3;

struct Picture {
  std::vector<std::array<std::uint8_t, kWidth>> rows;
  std::array<std::uint8_t, imaging::kPcxPaletteBytes> palette{};
};

Picture Load(const std::string& path) {
  const std::vector<std::uint8_t> file = testsupport::ReadBytes(path);
  Picture picture;
  EXPECT_GT(file.size(), imaging::kPcxHeaderBytes + imaging::kPcxPaletteBlock);
  if (file.size() <= imaging::kPcxHeaderBytes + imaging::kPcxPaletteBlock) return picture;
  pictures::PcxDecoder decoder;
  decoder.SetBytesPerLine(static_cast<std::uint16_t>(file[imaging::kPcxBytesPerLineAt] |
                                                     file[imaging::kPcxBytesPerLineAt + 1] << 8));
  const std::span<const std::uint8_t> body(
      file.data() + imaging::kPcxHeaderBytes,
      file.size() - imaging::kPcxHeaderBytes - imaging::kPcxPaletteBlock);
  decoder.Decode(
      body, [&](int, const std::array<std::uint8_t, kWidth>& row) { picture.rows.push_back(row); });
  std::copy_n(file.end() - imaging::kPcxPaletteBytes, imaging::kPcxPaletteBytes,
              picture.palette.begin());
  return picture;
}

// A lit lamp's core is near white-yellow; unlit lamps, their glow and the frame are darker.
bool LitCore(const Picture& picture, int x, int y) {
  const std::uint8_t index = picture.rows[y][x];
  const int red = picture.palette[index * 3];
  const int green = picture.palette[index * 3 + 1];
  return red >= 230 && green >= 180;
}

// The widths, in pixels, of the gaps between the letters of the word: the dark runs between lit
// lamp columns wider than the gap between two neighbouring lamps. The word runs from the first
// to the last column with two lit lamps, inside the panel, where no star is.
std::vector<int> GapsBetweenLitColumns(const Picture& picture) {
  std::vector<int> lamps(kWidth, 0);
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kPanelBottom; ++y) lamps[x] += LitCore(picture, x, y) ? 1 : 0;
  }
  const auto twoLit = [](int count) { return count >= 2; };
  const auto first = std::find_if(lamps.begin(), lamps.end(), twoLit);
  const auto last = std::find_if(lamps.rbegin(), lamps.rend(), twoLit);
  std::vector<int> gaps;
  if (first == lamps.end()) return gaps;
  const int begin = static_cast<int>(first - lamps.begin());
  const int end = kWidth - static_cast<int>(last - lamps.rbegin());
  int lastLit = begin;
  for (int x = begin + 1; x < end; ++x) {
    if (lamps[x] == 0) continue;
    if (x - lastLit > kLampPitch) gaps.push_back(x - lastLit - 1);
    lastLit = x;
  }
  return gaps;
}

TEST(SampleDotLogo, TheLastLetterIsNoFurtherFromItsNeighbourThanAnyOtherLetter) {
  const Picture picture = Load(std::string(VX11_SAMPLE_ISSUE) + "/pictures/T8.PCX");
  ASSERT_EQ(picture.rows.size(), 200u);
  const std::vector<int> gaps = GapsBetweenLitColumns(picture);
  ASSERT_EQ(gaps.size(), 10u) << "the eleven letters of Vexmorandil";
  const int beforeLast = gaps.back();
  const int widestElsewhere = *std::max_element(gaps.begin(), gaps.end() - 1);
  EXPECT_LE(beforeLast, widestElsewhere)
      << "the gap before the last letter reads as a space between two words";
}

}  // namespace
#endif  // VX11_SAMPLE_ISSUE
