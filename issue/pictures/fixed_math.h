// Integer maths for the picture generator: sine table, square root, seeded random numbers, noise.
// Everything is integer so that the pictures come out byte for byte the same on every machine.
#pragma once

#include <cstdint>

namespace picgen {

// Angles run from 0 to kFullTurn - 1 for one whole turn; results are Q14 (16384 = 1.0).
inline constexpr int kFullTurn = 4096;
inline constexpr int kOne14 = 16384;

int Sin(int angle);
int Cos(int angle);
// The angle of the vector (x, y), 0..kFullTurn-1, counter-clockwise from +x (y grows downwards on
// screen, so callers that want screen angles pass -y).
int Atan2(std::int64_t y, std::int64_t x);

std::uint32_t ISqrt(std::uint64_t value);

// Clamps v to lo..hi.
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Smooth step 0..256 of t in 0..256 (3t^2 - 2t^3).
int SmoothStep256(int t);

// A small seeded generator (splitmix64).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Next();
  // An integer in lo..hi, both included.
  int Range(int lo, int hi);

 private:
  std::uint64_t state_;
};

std::uint32_t Hash(int x, int y, std::uint32_t seed);

// Value noise: x and y in Q8 lattice units (256 = one cell); result 0..4095.
int ValueNoise(int xq8, int yq8, std::uint32_t seed);
// Sum of octaves of value noise. cell is the size of the first octave's lattice cell in pixels;
// x and y are pixels in Q8. Result 0..4095.
int Fbm(int xq8, int yq8, int cell, int octaves, std::uint32_t seed);

}  // namespace picgen
