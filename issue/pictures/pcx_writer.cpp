// Writes a 320 x 200, 256-colour picture as a PCX file (version 5, one 8-bit plane, RLE rows).
#include "pcx_writer.h"

namespace picgen {
namespace {

void PutWord(std::vector<std::uint8_t>& out, int at, int value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

void EncodePcxRow(const std::uint8_t* row, int length, std::vector<std::uint8_t>& out) {
  int i = 0;
  while (i < length) {
    const std::uint8_t value = row[i];
    int run = 1;
    while (i + run < length && run < 63 && row[i + run] == value) ++run;
    if (run == 1 && value < 0xC0) {
      out.push_back(value);
    } else {
      out.push_back(static_cast<std::uint8_t>(0xC0 + run));
      out.push_back(value);
    }
    i += run;
  }
}

std::vector<std::uint8_t> EncodePcx(const PixelArray& pixels, const PaletteArray& palette) {
  std::vector<std::uint8_t> out(kPcxHeaderSize, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version
  out[2] = 1;   // run-length encoding
  out[3] = 8;   // bits per pixel
  PutWord(out, 4, 0);
  PutWord(out, 6, 0);
  PutWord(out, 8, kPcxWidth - 1);
  PutWord(out, 10, kPcxHeight - 1);
  PutWord(out, 12, 320);  // horizontal resolution
  PutWord(out, 14, 200);  // vertical resolution
  // bytes 16..63: the 16-colour palette, unused; byte 64 reserved
  out[65] = 1;  // planes
  PutWord(out, 66, kPcxWidth);
  PutWord(out, 68, 1);  // colour palette
  for (int y = 0; y < kPcxHeight; ++y) {
    EncodePcxRow(pixels.data() + y * kPcxWidth, kPcxWidth, out);
  }
  out.push_back(kPcxPaletteMarker);
  out.insert(out.end(), palette.begin(), palette.end());
  return out;
}

}  // namespace picgen
