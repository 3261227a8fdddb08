// Tests of the picture generator's integer maths: the sine table, the angle of a vector, the
// square root and the seeded generator, on which the pictures' sameness on every machine rests.
#include <gtest/gtest.h>

#include <cstdint>

#include "fixed_math.h"

namespace picgen {
namespace {

TEST(FixedMath, SineAtKnownAngles) {
  struct Case {
    int angle;
    int expected;  // round(16384 * sin(angle * 2 pi / 4096))
  };
  const Case cases[] = {{0, 0},          {1024, 16384}, {2048, 0},      {3072, -16384},
                        {4096, 0},       {512, 11585},  {341, 8185},    {171, 4249},
                        {-1024, -16384}, {5120, 16384}, {2560, -11585}, {1, 25}};
  for (const Case& c : cases) EXPECT_EQ(Sin(c.angle), c.expected) << "angle " << c.angle;
  EXPECT_EQ(Cos(0), 16384);
  EXPECT_EQ(Cos(2048), -16384);
}

TEST(FixedMath, SineAndCosineStayOnTheCircle) {
  for (int a = 0; a < kFullTurn; ++a) {
    const std::int64_t s = Sin(a);
    const std::int64_t c = Cos(a);
    const std::int64_t r2 = s * s + c * c;
    EXPECT_NEAR(static_cast<double>(r2), 16384.0 * 16384.0, 2.0 * 16384.0) << "angle " << a;
  }
}

TEST(FixedMath, Atan2UndoesSineAndCosine) {
  for (int a = 0; a < kFullTurn; a += 7) {
    const int got = Atan2(Sin(a), Cos(a));
    const int diff =
        ((got - a) % kFullTurn + kFullTurn + kFullTurn / 2) % kFullTurn - kFullTurn / 2;
    EXPECT_LE(std::abs(diff), 1) << "angle " << a << " came back as " << got;
  }
  EXPECT_EQ(Atan2(0, 0), 0);
  EXPECT_EQ(Atan2(0, -5), 2048);
}

TEST(FixedMath, IntegerSquareRootIsTheFloor) {
  const std::uint64_t values[] = {
      0, 1, 2, 3, 4, 15, 16, 17, 65535, 65536, 999999999999ULL, (1ULL << 62) + 12345};
  for (std::uint64_t v : values) {
    const std::uint64_t r = ISqrt(v);
    EXPECT_LE(r * r, v) << v;
    EXPECT_GT((r + 1) * (r + 1), v) << v;
  }
}

TEST(FixedMath, SeededGeneratorRepeatsAndStaysInRange) {
  Rng a(42);
  Rng b(42);
  Rng other(43);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(-5, 7);
    EXPECT_EQ(x, b.Range(-5, 7));
    EXPECT_GE(x, -5);
    EXPECT_LE(x, 7);
    if (other.Range(-5, 7) != x) ++differences;
  }
  EXPECT_GT(differences, 500);
  // The first outputs of splitmix64 from seed 1 (its upper halves), as the published algorithm
  // gives them.
  Rng fixed(1);
  EXPECT_EQ(fixed.Next(), 0x910A2DECu);
  EXPECT_EQ(fixed.Next(), 0xBEEB8DA1u);
}

TEST(FixedMath, NoiseStaysInRange) {
  for (int y = -300; y < 300; y += 13) {
    for (int x = -300; x < 300; x += 11) {
      const int v = ValueNoise(x * 37, y * 41, 5);
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 4095);
      const int f = Fbm(x * 256, y * 256, 32, 5, 9);
      EXPECT_GE(f, 0);
      EXPECT_LE(f, 4095);
    }
  }
}

}  // namespace
}  // namespace picgen
