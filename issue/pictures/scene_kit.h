// Pieces several pictures share: styled logo letters (face, bevel, outline, glow, shadow), small
// captions in the reader's font, star fields and sky gradients.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "canvas.h"
#include "glyph_font.h"

namespace picgen {

struct LetterLook {
  // The letter face at (x, y) lit by light (-256..256, from BevelLight).
  std::function<Rgb(int x, int y, int light)> face;
  int bevelQ8 = 3 * 256;
  int lightX = -180;
  int lightY = -200;
  int lightZ = 200;
  Rgb outline{0, 0, 0};
  int outlineQ8 = 0;
  Rgb glow{0, 0, 0};
  int glowQ8 = 0;  // how far the glow reaches
  int glowStrength = 0;
  int shadowDx = 0;
  int shadowDy = 0;
  int shadowAlpha = 0;
};

void DrawLetters(Canvas& canvas, const Mask& mask, const LetterLook& look);

// The mask moved by (dx, dy) whole pixels.
Mask ShiftMask(const Mask& mask, int dx, int dy);

// A line of text in the reader's font at its own size (8 x 16 cells), with a one-pixel shadow.
// Returns the width in pixels.
int DrawCaption(Canvas& canvas, const GlyphFont& font, std::string_view text, int x, int y, Rgb ink,
                Rgb shadow, int shadowAlpha = 200);
// The caption on a translucent plate, centred on cx.
void DrawCaptionPlate(Canvas& canvas, const GlyphFont& font, std::string_view text, int cx, int y,
                      Rgb ink, Rgb plate, int plateAlpha);

// Fills each row with a colour from the stops: row y0 gets the first, row y1 the last.
void VerticalGradient(Canvas& canvas, int y0, int y1, std::span<const Rgb> stops);

// Scatters stars in the rows top..bottom; faint ones as single pixels, bright ones with a cross.
void StarField(Canvas& canvas, std::uint32_t seed, int count, int top, int bottom);

}  // namespace picgen
