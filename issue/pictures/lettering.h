// Lettering from the reader's fonts: a string as a bitmap of font pixels, scaled up smoothly (or
// kept blocky) into a coverage mask, and the bevel lighting the logos shade their letters with.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "glyph_font.h"

namespace picgen {

struct InkBounds {
  int left = 0;    // first font-pixel column with ink
  int top = 0;     // first row with ink
  int right = 0;   // one past the last column with ink
  int bottom = 0;  // one past the last row with ink
};

class TextBitmap {
 public:
  // text is in the reader's code page (CP437 with the Hungarian letters). A bold bitmap has every
  // pixel doubled to the right, as the adapter's bold fonts are made.
  TextBitmap(const GlyphFont& font, std::string_view text, bool bold = false);
  int Width() const { return width_; }
  int Height() const { return 16; }
  bool Pixel(int u, int v) const;
  // Whether the point (u, v), in Q8 font pixels, is inside the letters. Smooth letters are
  // the bilinear blend of the pixels cut at threshold (0..256, 128 = the pixels' own weight).
  bool Inside(int uq8, int vq8, bool smooth, int threshold = 128) const;
  InkBounds Ink() const;

 private:
  int width_;
  std::vector<std::uint8_t> bits_;
};

// The string with its font pixel (0, 0) at screen point origin (Q8) and each font pixel sx by sy
// screen pixels (Q8), sampled 4 x 4 times per screen pixel.
Mask TextMask(const TextBitmap& text, Point origin, int sxQ8, int syQ8, bool smooth,
              int threshold = 128);
// The origin (Q8) that centres the string's ink on column cx with its ink's top row at inkTop.
Point CentredOrigin(const TextBitmap& text, int cx, int inkTop, int sxQ8, int syQ8);

// Any mapping from a screen point (Q8) to a text point (Q8); map returns false for no text.
Mask TextMaskMapped(const TextBitmap& text,
                    const std::function<bool(int xq8, int yq8, int& uq8, int& vq8)>& map,
                    bool smooth, int threshold = 128);

// Lighting of a bevelled shape: the height rises over width (Q8 pixels) from the outline; the
// result is -256..256, the cosine between the surface normal and a light from (lx, ly, lz).
std::vector<int> BevelLight(const Mask& mask, int widthQ8, int lx, int ly, int lz);

// Converts a UTF-8 string with Hungarian letters to the reader's code page.
std::string ToCodePage(std::string_view utf8);

}  // namespace picgen
