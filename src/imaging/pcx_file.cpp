// Writing 256-colour PCX files, the same bytes whoever writes them.
#include "imaging/pcx_file.h"

namespace imaging {

namespace {

void PutWord(std::vector<std::uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

std::vector<std::uint8_t> PcxHeader(int width, int height, int bytesPerLine) {
  std::vector<std::uint8_t> out(kPcxHeaderBytes, 0);
  out[0] = kPcxManufacturer;
  out[1] = 5;  // version: the 256-colour palette at the end
  out[2] = 1;  // run-length coding
  out[3] = 8;  // bits per pixel
  // The window from (0, 0): bytes 4..7 stay 0.
  PutWord(out, 8, width - 1);
  PutWord(out, 10, height - 1);
  PutWord(out, 12, width);  // dots per inch, as many programs write them
  PutWord(out, 14, height);
  // Bytes 16..63, the 16-colour palette, and byte 64 stay 0.
  out[65] = 1;  // planes
  PutWord(out, kPcxBytesPerLineAt, bytesPerLine);
  PutWord(out, 68, 1);  // a colour palette
  return out;
}

void EncodePcxRow(std::span<const std::uint8_t> row, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  while (i < row.size()) {
    const std::uint8_t value = row[i];
    std::size_t run = 1;
    while (i + run < row.size() && run < kPcxLongestRun && row[i + run] == value) ++run;
    // A value of C0h or more alone would read as a count, so it always goes as a run.
    if (run > 1 || value >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 + run));
    out.push_back(value);
    i += run;
  }
}

std::vector<std::uint8_t> EncodePcx(std::span<const std::uint8_t> pixels, int width,
                                    std::span<const std::uint8_t, kPcxPaletteBytes> palette) {
  const int height = width > 0 ? static_cast<int>(pixels.size()) / width : 0;
  std::vector<std::uint8_t> out = PcxHeader(width, height, width);
  for (int y = 0; y < height; ++y) {
    EncodePcxRow(pixels.subspan(static_cast<std::size_t>(y) * width, width), out);
  }
  out.push_back(kPcxPaletteMarker);
  out.insert(out.end(), palette.begin(), palette.end());
  return out;
}

}  // namespace imaging
