// Lettering from the reader's fonts: smooth or blocky scaled text masks and bevel lighting.
#include "lettering.h"

#include <algorithm>
#include <string>

#include "fixed_math.h"

namespace picgen {

// Turns strings into font-pixel grids, samples those grids into screen coverage masks and lights
// the masks as bevels. Text reaches the grid as one code page byte per glyph, so UTF-8 goes
// through ToCodePage first. Both mask builders work backwards: each of a screen pixel's 16 sample
// points is carried into text space and tested with Inside, which rests on Pixel. Coordinates are
// mostly Q8, where 256 is one pixel. BevelLight needs only the finished mask, whatever shape it
// holds.
TextBitmap::TextBitmap(const GlyphFont& font, std::string_view text, bool bold)
    : width_(static_cast<int>(text.size()) * 8), bits_(static_cast<std::size_t>(width_) * 16) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps codes from 80h up positive where char is signed; a negative code would index
    // before the font.
    const int code = static_cast<std::uint8_t>(text[i]);
    for (int r = 0; r < 16; ++r) {
      std::uint8_t row = font[code * 16 + r];
      // The shift stays within the byte, so ink in a cell's last column does not spill into the
      // next glyph: 18h becomes 1Ch, but 01h stays 01h.
      if (bold) row = static_cast<std::uint8_t>(row | (row >> 1));
      for (int b = 0; b < 8; ++b) {
        bits_[r * width_ + static_cast<int>(i) * 8 + b] = (row >> (7 - b)) & 1;
      }
    }
  }
}

bool TextBitmap::Pixel(int u, int v) const {
  // Everything outside the grid counts as blank, which lets Inside read neighbours beyond the edge
  // without its own checks.
  if (u < 0 || v < 0 || u >= width_ || v >= 16) return false;
  return bits_[v * width_ + u] != 0;
}

bool TextBitmap::Inside(int uq8, int vq8, bool smooth, int threshold) const {
  if (!smooth) return Pixel(uq8 >> 8, vq8 >> 8);
  // Pixel values sit at pixel centres, so half a pixel is taken off before splitting into index
  // and fraction. For uq8 = 100, uu is -28, giving i = -1 and fx = 228: mostly column 0, blended
  // with the blank column to its left.
  const int uu = uq8 - 128;
  const int vv = vq8 - 128;
  const int i = uu >> 8;
  const int j = vv >> 8;
  const int fx = uu & 255;
  const int fy = vv & 255;
  const int p00 = Pixel(i, j) ? 256 : 0;
  const int p10 = Pixel(i + 1, j) ? 256 : 0;
  const int p01 = Pixel(i, j + 1) ? 256 : 0;
  const int p11 = Pixel(i + 1, j + 1) ? 256 : 0;
  const int top = p00 + (((p10 - p00) * fx) >> 8);
  const int bottom = p01 + (((p11 - p01) * fx) >> 8);
  return top + (((bottom - top) * fy) >> 8) >= threshold;
}

InkBounds TextBitmap::Ink() const {
  // The box starts inside out so that the first ink pixel sets all four sides.
  InkBounds b{width_, 16, 0, 0};
  for (int v = 0; v < 16; ++v) {
    for (int u = 0; u < width_; ++u) {
      if (!Pixel(u, v)) continue;
      b.left = std::min(b.left, u);
      b.top = std::min(b.top, v);
      b.right = std::max(b.right, u + 1);
      b.bottom = std::max(b.bottom, v + 1);
    }
  }
  // right stays 0 only when no ink was found; the inside-out box is then replaced by an empty one.
  if (b.right == 0) b = {0, 0, 0, 0};
  return b;
}

Mask TextMask(const TextBitmap& text, Point origin, int sxQ8, int syQ8, bool smooth,
              int threshold) {
  Mask mask;
  // Only the text's own rectangle is sampled, widened by a pixel for rounding and cut to the
  // screen so the mask index stays in range.
  const int x0 = std::max(0, (origin.x >> 8) - 1);
  const int y0 = std::max(0, (origin.y >> 8) - 1);
  const int x1 = std::min(kWidth - 1, ((origin.x + text.Width() * sxQ8) >> 8) + 1);
  const int y1 = std::min(kHeight - 1, ((origin.y + text.Height() * syQ8) >> 8) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int count = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          // Samples lie at 32, 96, 160 and 224 within the pixel, the centres of its quarters.
          const std::int64_t px = x * 256 + 32 + sx * 64 - origin.x;
          const std::int64_t py = y * 256 + 32 + sy * 64 - origin.y;
          const int u = static_cast<int>(px * 256 / sxQ8);
          const int v = static_cast<int>(py * 256 / syQ8);
          // The signs of px and py are tested, not those of u and v, because division truncates
          // towards zero and would pull points just left of the origin into column 0.
          if (px >= 0 && py >= 0 && text.Inside(u, v, smooth, threshold)) ++count;
        }
      }
      // Sixteen hits give 256, full coverage.
      mask.v[y * kWidth + x] = count * 16;
    }
  }
  return mask;
}

Point CentredOrigin(const TextBitmap& text, int cx, int inkTop, int sxQ8, int syQ8) {
  const InkBounds ink = text.Ink();
  const int inkWidth = (ink.right - ink.left) * sxQ8;
  // Subtracting the scaled ink offset places the ink itself, not its cell. With cx = 160, ink
  // columns 2 to 10 and sxQ8 = 512, the origin is 37888 and the ink spans 152 to 168.
  return {cx * 256 - inkWidth / 2 - ink.left * sxQ8, inkTop * 256 - ink.top * syQ8};
}

Mask TextMaskMapped(const TextBitmap& text, const std::function<bool(int, int, int&, int&)>& map,
                    bool smooth, int threshold) {
  Mask mask;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int count = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          int u = 0;
          int v = 0;
          if (map(x * 256 + 32 + sx * 64, y * 256 + 32 + sy * 64, u, v) && u >= 0 && v >= 0 &&
              text.Inside(u, v, smooth, threshold)) {
            ++count;
          }
        }
      }
      mask.v[y * kWidth + x] = count * 16;
    }
  }
  return mask;
}

std::vector<int> BevelLight(const Mask& mask, int widthQ8, int lx, int ly, int lz) {
  const std::vector<int> inside = DistanceInside(mask);
  std::vector<int> h(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // Pixels at the edge take their coverage as height so the rim stays smooth.
    const int d = mask.v[i] >= 128 ? inside[i] + 128 : mask.v[i] / 2;
    // The cap gives a flat top beyond the bevel's width, where the slope is zero.
    h[i] = std::min(d, widthQ8);
  }
  auto at = [&](int x, int y) {
    return h[Clamp(y, 0, kHeight - 1) * kWidth + Clamp(x, 0, kWidth - 1)];
  };
  // The light vector must not be zero, since its length divides below.
  const std::int64_t llen = ISqrt(static_cast<std::uint64_t>(static_cast<std::int64_t>(lx) * lx +
                                                             static_cast<std::int64_t>(ly) * ly +
                                                             static_cast<std::int64_t>(lz) * lz));
  std::vector<int> light(kWidth * kHeight, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::int64_t nx = -(at(x + 1, y) - at(x - 1, y));
      const std::int64_t ny = -(at(x, y + 1) - at(x, y - 1));
      // The height differences span two pixels, so the matching upward part is two pixels in Q8;
      // it also keeps nlen from being zero.
      const std::int64_t nz = 2 * 256;
      const std::int64_t nlen = ISqrt(static_cast<std::uint64_t>(nx * nx + ny * ny + nz * nz));
      const std::int64_t dot = nx * lx + ny * ly + nz * lz;
      light[y * kWidth + x] = static_cast<int>(dot * 256 / (nlen * llen));
    }
  }
  return light;
}

std::string ToCodePage(std::string_view utf8) {
  struct Letter {
    char32_t code;
    unsigned char byte;
  };
  static constexpr Letter kLetters[] = {
      {U'á', 0xA0}, {U'é', 0x82}, {U'í', 0xA1}, {U'ó', 0xA2}, {U'ö', 0x94}, {U'ő', 0x93},
      {U'ú', 0xA3}, {U'ü', 0x81}, {U'ű', 0x96}, {U'Á', 0x8F}, {U'É', 0x90}, {U'Í', 0x8D},
      {U'Ó', 0x95}, {U'Ö', 0x99}, {U'Ő', 0xA7}, {U'Ú', 0x97}, {U'Ü', 0x9A}, {U'Ű', 0x98},
      {U'·', 0xFA}, {U'«', 0xAE}, {U'»', 0xAF}};
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = c;
    int len = 1;
    if (c >= 0xE0 && i + 2 < utf8.size()) {
      cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      len = 3;
    } else if (c >= 0xC0 && i + 1 < utf8.size()) {
      // For example, C5h 91h gives 151h, which the table turns into 93h.
      cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      len = 2;
    }
    i += static_cast<std::size_t>(len);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    // A character missing from the table becomes a single question mark.
    char byte = '?';
    for (const Letter& l : kLetters) {
      if (l.code == cp) byte = static_cast<char>(l.byte);
    }
    out.push_back(byte);
  }
  return out;
}

}  // namespace picgen
