// Writing the PCX fixtures with the program's own PCX writer.
#include "support/pcx_fixture.h"

#include "imaging/pcx_file.h"

namespace testsupport {

namespace {
// The header and both loops take the size from here, so the size the header states matches the
// rows that are written.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
}  // namespace

std::vector<std::uint8_t> PcxHeader(std::uint16_t bytesPerLine) {
  return imaging::PcxHeader(kWidth, kHeight, bytesPerLine);
}

std::vector<std::uint8_t> MakePcx(const PixelAt& pixel, const ColourOf& colour, bool withPalette) {
  // The default of 320 bytes per line equals the row width, so a row needs no padding.
  std::vector<std::uint8_t> pcx = PcxHeader();
  std::vector<std::uint8_t> row(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) row[x] = pixel(x, y);
    imaging::EncodePcxRow(row, pcx);
  }
  if (withPalette) {
    // The marker and 256 x 3 colour bytes make the last 769 bytes.
    pcx.push_back(imaging::kPcxPaletteMarker);
    for (int i = 0; i < 256; ++i) {
      const auto rgb = colour(i);
      pcx.insert(pcx.end(), rgb.begin(), rgb.end());
    }
  }
  return pcx;
}

}  // namespace testsupport
