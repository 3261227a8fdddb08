// Turns a true-colour canvas into 256 colours with the shared VGA quantiser: a palette fitted to
// the picture in the VGA's 6-bit colour steps, and optional ordered dithering.
#pragma once

#include "canvas.h"
#include "imaging/quantise.h"
#include "pcx_writer.h"

namespace picgen {

struct IndexedPicture {
  PixelArray pixels{};
  PaletteArray palette{};
};

// dither: the ordered-dither amplitude in 8-bit colour units (0 = none, 4 = one 6-bit step).
IndexedPicture Quantize(const Canvas& canvas, int dither);

using imaging::Level6To8;

}  // namespace picgen
