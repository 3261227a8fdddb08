// Pieces several pictures share: styled letters, captions, star fields and sky gradients.
#include "scene_kit.h"

#include <algorithm>
#include <vector>

#include "fixed_math.h"
#include "lettering.h"

namespace picgen {

// Each target pixel pulls from (x - dx, y - dy), so a positive dx moves the shape right and a
// positive dy moves it down. The result is a separate mask, so no source pixel is overwritten
// before it is read.
Mask ShiftMask(const Mask& mask, int dx, int dy) {
  Mask out;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) out.v[y * kWidth + x] = mask.At(x - dx, y - dy);
  }
  return out;
}

// Paints back to front: shadow, glow, outline, face. One distance field serves the first three,
// and each layer covers the ones before it, so the order matters.
void DrawLetters(Canvas& canvas, const Mask& mask, const LetterLook& look) {
  const std::vector<int> outside = DistanceOutside(mask);
  if (look.shadowAlpha > 0) {
    const int reach = look.outlineQ8;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int sx = x - look.shadowDx;
        const int sy = y - look.shadowDy;
        // Without this skip, a shifted column would index into the neighbouring row, and a shifted
        // row could run outside the vector.
        if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) continue;
        // A ramp one pixel wide, centred on the reach: with an outline of 512, distance 384 gives
        // 256, 512 gives 128 and 640 gives 0.
        const int a = Clamp(reach + 128 - outside[sy * kWidth + sx], 0, 256);
        canvas.Blend(x, y, {0, 0, 0}, (a * look.shadowAlpha) >> 8);
      }
    }
  }
  if (look.glowStrength > 0 && look.glowQ8 > 0) {
    for (int i = 0; i < kWidth * kHeight; ++i) {
      const int d = outside[i];
      // Past the reach t would turn negative, and squaring it would make the glow brighten again.
      if (d >= look.glowQ8) continue;
      // The squared falloff hugs the letters: halfway out t is 128, which leaves 64, a quarter of
      // the full light.
      const int t = 256 - d * 256 / look.glowQ8;
      canvas.AddLight(i % kWidth, i / kWidth, look.glow, (t * t / 256) * look.glowStrength / 256);
    }
  }
  // A zero outline has to be skipped, because the ramp below would still give 128 at distance 0.
  if (look.outlineQ8 > 0) {
    for (int i = 0; i < kWidth * kHeight; ++i) {
      const int a = Clamp(look.outlineQ8 + 128 - outside[i], 0, 256);
      canvas.Blend(i % kWidth, i / kWidth, look.outline, a);
    }
  }
  const std::vector<int> light =
      BevelLight(mask, look.bevelQ8, look.lightX, look.lightY, look.lightZ);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    if (mask.v[i] == 0) continue;
    const int x = i % kWidth;
    const int y = i / kWidth;
    // The mask value is the alpha, so soft letter edges mix with the layers beneath. The face
    // function must be set, since calling an empty std::function throws.
    canvas.Blend(x, y, look.face(x, y, light[i]), mask.v[i]);
  }
}

int DrawCaption(Canvas& canvas, const GlyphFont& font, std::string_view text, int x, int y, Rgb ink,
                Rgb shadow, int shadowAlpha) {
  // All shadows go down first, then the ink over them.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t c = 0; c < text.size(); ++c) {
      // The cast keeps codes above 127 from becoming negative indexes. Each byte is one glyph:
      // code 225 starts at font byte 3600.
      const int code = static_cast<unsigned char>(text[c]);
      for (int r = 0; r < 16; ++r) {
        const std::uint8_t bits = font[code * 16 + r];
        for (int b = 0; b < 8; ++b) {
          // Bit 7 is the leftmost column.
          if (((bits >> (7 - b)) & 1) == 0) continue;
          const int px = x + static_cast<int>(c) * 8 + b;
          if (pass == 0) {
            canvas.Blend(px + 1, y + r + 1, shadow, shadowAlpha);
          } else {
            canvas.Set(px, y + r, ink);
          }
        }
      }
    }
  }
  return static_cast<int>(text.size()) * 8;
}

void DrawCaptionPlate(Canvas& canvas, const GlyphFont& font, std::string_view text, int cx, int y,
                      Rgb ink, Rgb plate, int plateAlpha) {
  const int width = static_cast<int>(text.size()) * 8;
  // Six letters centred on 42 are 48 wide and start at 18, so the plate covers columns 12 to 71.
  const int x0 = cx - width / 2;
  for (int py = y - 2; py < y + 18; ++py) {
    for (int px = x0 - 6; px < x0 + width + 6; ++px) {
      const bool edge = py == y - 2 || py == y + 17 || px == x0 - 6 || px == x0 + width + 5;
      canvas.Blend(px, py, edge ? Mix(plate, ink, 90) : plate, edge ? 230 : plateAlpha);
    }
  }
  DrawCaption(canvas, font, text, x0, y, ink, {0, 0, 0}, 160);
}

void VerticalGradient(Canvas& canvas, int y0, int y1, std::span<const Rgb> stops) {
  for (int y = std::max(0, y0); y <= std::min(kHeight - 1, y1); ++y) {
    // Measured from the unclipped y0, so a gradient starting above the canvas keeps its slope. The
    // equal case avoids dividing by zero.
    const int t = y1 == y0 ? 0 : (y - y0) * 4096 / (y1 - y0);
    const Rgb c = Gradient(stops, t);
    for (int x = 0; x < kWidth; ++x) canvas.Set(x, y, c);
  }
}

void StarField(Canvas& canvas, std::uint32_t seed, int count, int top, int bottom) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // The order of the draws fixes the picture for a seed; adding or moving one changes the stars
    // after it.
    const int x = rng.Range(0, kWidth - 1);
    const int y = rng.Range(top, bottom);
    const int kind = rng.Range(0, 99);
    const int tint = rng.Range(0, 2);
    const Rgb colour =
        tint == 0 ? Rgb{255, 230, 200} : (tint == 1 ? Rgb{200, 220, 255} : Rgb{255, 255, 255});
    if (kind < 80) {
      canvas.AddLight(x, y, colour, rng.Range(40, 150));
    } else if (kind < 96) {
      canvas.AddLight(x, y, colour, 230);
      canvas.AddLight(x + 1, y, colour, 60);
      canvas.AddLight(x - 1, y, colour, 60);
      canvas.AddLight(x, y + 1, colour, 60);
      canvas.AddLight(x, y - 1, colour, 60);
    } else {
      canvas.AddLight(x, y, colour, 256);
      for (int d = 1; d <= 3; ++d) {
        // The arms fade through 145, 90 and 35; a fourth step would go negative.
        const int a = 200 - d * 55;
        canvas.AddLight(x + d, y, colour, a);
        canvas.AddLight(x - d, y, colour, a);
        canvas.AddLight(x, y + d, colour, a);
        canvas.AddLight(x, y - d, colour, a);
      }
    }
  }
}

}  // namespace picgen
