// Tests of the picture generator's colour reduction: pictures with few colours come through
// exactly, the palette is in the VGA's 6-bit steps, and busy pictures keep close colours.
#include <gtest/gtest.h>

#include <cstdlib>

#include "canvas.h"
#include "quantize.h"

namespace picgen {
namespace {

Rgb Shown(const IndexedPicture& p, int x, int y) {
  const int i = p.pixels[y * kWidth + x] * 3;
  return {p.palette[i] >> 2, p.palette[i + 1] >> 2, p.palette[i + 2] >> 2};
}

TEST(Quantize, LevelsSurviveTheDac) {
  for (int level = 0; level < 64; ++level) EXPECT_EQ(Level6To8(level) >> 2, level) << level;
  EXPECT_EQ(Level6To8(0), 0);
  EXPECT_EQ(Level6To8(63), 255);
}

TEST(Quantize, FewColoursComeThroughExactly) {
  struct Case {
    const char* name;
    int colours;
  };
  const Case cases[] = {{"one colour", 1}, {"sixteen colours", 16}, {"256 colours", 256}};
  for (const Case& k : cases) {
    Canvas c;
    auto colourOf = [&](int x, int y) {
      const int n = (x / 20 + (y / 12) * 16) % k.colours;
      return Rgb{(n * 37 % 64) * 4, (n * 11 % 64) * 4, (n / 4 % 64) * 4};
    };
    c.Fill(colourOf);
    const IndexedPicture p = Quantize(c, 0);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgb want = colourOf(x, y);
        const Rgb got = Shown(p, x, y);
        ASSERT_EQ(got.r, want.r / 4) << k.name << " at " << x << "," << y;
        ASSERT_EQ(got.g, want.g / 4) << k.name;
        ASSERT_EQ(got.b, want.b / 4) << k.name;
      }
    }
  }
}

TEST(Quantize, SmoothGradientsStayClose) {
  Canvas c;
  c.Fill([](int x, int y) { return Rgb{x * 255 / 319, y * 255 / 199, (x + y) * 255 / 518}; });
  const IndexedPicture p = Quantize(c, 4);
  long long error = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb want = c.Get(x, y);
      const Rgb got = Shown(p, x, y);
      error += std::abs(got.r * 4 - want.r) + std::abs(got.g * 4 - want.g) +
               std::abs(got.b * 4 - want.b);
    }
  }
  // Mean error per channel below 8 of 255 levels for 64000 colours squeezed into 256.
  EXPECT_LT(error / (kWidth * kHeight * 3), 8);
}

}  // namespace
}  // namespace picgen
