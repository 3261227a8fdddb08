// Turns a true-colour canvas into 256 colours: a palette fitted to the picture (median cut, then
// a few rounds of k-means) in the VGA's 6-bit colour steps, and optional ordered dithering.
#pragma once

#include "canvas.h"
#include "pcx_writer.h"

namespace picgen {

struct IndexedPicture {
  PixelArray pixels{};
  PaletteArray palette{};
};

// dither: the ordered-dither amplitude in 8-bit colour units (0 = none, 4 = one 6-bit step).
IndexedPicture Quantize(const Canvas& canvas, int dither);

// 8-bit palette value for a 6-bit DAC level, so that the level comes back as value div 4.
int Level6To8(int level);

}  // namespace picgen
