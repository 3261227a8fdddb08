// Writing the PCX fixtures.
#include "support/pcx_fixture.h"

namespace testsupport {

// Writes the header, then packs each row into runs of equal pixels, at most 63 long and never
// crossing a row end. A row of 320 equal pixels becomes five runs of 63 and one of 5.
std::vector<std::uint8_t> MakePcx(const PixelAt& pixel, const ColourOf& colour, bool withPalette) {
  std::vector<std::uint8_t> pcx(128, 0);
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 8;
  pcx[8] = 319 & 0xFF;
  pcx[9] = 319 >> 8;
  pcx[10] = 199;
  pcx[65] = 1;
  pcx[66] = 320 & 0xFF;
  pcx[67] = 320 >> 8;
  for (int y = 0; y < 200; ++y) {
    int x = 0;
    while (x < 320) {
      const std::uint8_t v = pixel(x, y);
      int run = 1;
      while (x + run < 320 && run < 63 && pixel(x + run, y) == v) ++run;
      // A byte of 0xC0 or more reads as a run count, so even a single pixel of such a value needs
      // a count before it: 0xC5 is stored as C1 C5.
      if (run > 1 || v >= 0xC0) pcx.push_back(static_cast<std::uint8_t>(0xC0 + run));
      pcx.push_back(v);
      x += run;
    }
  }
  if (withPalette) {
    pcx.push_back(12);
    for (int i = 0; i < 256; ++i) {
      const auto rgb = colour(i);
      pcx.insert(pcx.end(), rgb.begin(), rgb.end());
    }
  }
  return pcx;
}

}  // namespace testsupport
