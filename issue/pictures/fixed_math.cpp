// Integer maths for the picture generator: the sine table is built from a Taylor series in
// fixed point, so no library floating-point function is involved.
#include "fixed_math.h"

#include <array>

namespace picgen {
namespace {

// Fraction bits of the table-building arithmetic: 1.0 is 2^28, so a product of two such values
// near 1 stays around 2^56 and fits in 64 bits before the shift back.
constexpr std::int64_t kQ = 28;
constexpr std::int64_t kPiQ28 = 843314857;  // pi * 2^28

// sin(x) for x in 0..pi/2, x and result in Q28.
std::int64_t SinQ28(std::int64_t x) {
  std::int64_t term = x;
  std::int64_t sum = x;
  const std::int64_t x2 = (x * x) >> kQ;
  for (int k = 1; k < 12; ++k) {
    // Each term comes from the one before by multiplying with -x^2 / (2k(2k+1)), so no factorial
    // or power is ever formed; k = 1 divides by 6.
    term = -((term * x2) >> kQ) / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

// Built once, on first use. The extra entry holds the exact quarter turn, which Sin reads at
// angles 1024 and 3072.
const std::array<int, kFullTurn / 4 + 1>& QuarterTable() {
  static const std::array<int, kFullTurn / 4 + 1> table = [] {
    std::array<int, kFullTurn / 4 + 1> t{};
    for (int i = 0; i <= kFullTurn / 4; ++i) {
      const std::int64_t x = kPiQ28 * 2 * i / kFullTurn;
      const std::int64_t s = SinQ28(x);
      // Adding half a unit before the shift rounds to the nearest Q14 value.
      t[i] = static_cast<int>((s * kOne14 + (std::int64_t{1} << (kQ - 1))) >> kQ);
    }
    t[kFullTurn / 4] = kOne14;
    return t;
  }();
  return table;
}

// atan(2^-i) in angle units scaled by 2^16, for the CORDIC rotation.
const std::array<std::int64_t, 24>& AtanTable() {
  static const std::array<std::int64_t, 24> table = [] {
    std::array<std::int64_t, 24> t{};
    for (int i = 0; i < 24; ++i) {
      std::int64_t rad;  // Q28
      // At z = 1 the powers never shrink and the series would converge far too slowly, so pi/4 is
      // used directly.
      if (i == 0) {
        rad = kPiQ28 / 4;
      } else {
        const std::int64_t z = (std::int64_t{1} << kQ) >> i;
        const std::int64_t z2 = (z * z) >> kQ;
        std::int64_t power = z;
        rad = 0;
        for (int k = 0; k < 30 && power != 0; ++k) {
          rad += (k % 2 == 0 ? power : -power) / (2 * k + 1);
          power = (power * z2) >> kQ;
        }
      }
      // rad / (2 pi) * kFullTurn * 65536
      t[i] = rad * kFullTurn * 65536 / (2 * kPiQ28);
    }
    return t;
  }();
  return table;
}

}  // namespace

int Sin(int angle) {
  // The second modulo lifts negative remainders into range: -1 becomes 4095, which then reads
  // -t[1].
  const int a = ((angle % kFullTurn) + kFullTurn) % kFullTurn;
  const int quarter = kFullTurn / 4;
  const auto& t = QuarterTable();
  if (a < quarter) return t[a];
  if (a < 2 * quarter) return t[2 * quarter - a];
  if (a < 3 * quarter) return -t[a - 2 * quarter];
  return -t[kFullTurn - a];
}

int Cos(int angle) { return Sin(angle + kFullTurn / 4); }

int Atan2(std::int64_t y, std::int64_t x) {
  // Besides giving the zero vector an angle, this keeps the scaling loop below from running
  // forever, as doubling zero never reaches the limit.
  if (x == 0 && y == 0) return 0;
  std::int64_t angle = 0;  // Q16 angle units
  // Rotate into the right half plane first.
  if (x < 0) {
    // Negating both coordinates is a half turn, made up for by starting at 2048 units; the
    // rotation steps only cover the right half plane.
    x = -x;
    y = -y;
    angle = std::int64_t{kFullTurn / 2} << 16;
  }
  // Scale up for precision.
  while (x < (std::int64_t{1} << 30) && y < (std::int64_t{1} << 30) &&
         y > -(std::int64_t{1} << 30)) {
    x <<= 1;
    y <<= 1;
  }
  const auto& t = AtanTable();
  for (int i = 0; i < 24; ++i) {
    // Each step turns the vector towards the x axis and adds up the angle turned. Both new
    // coordinates need the old x and y, and the vector's growth is harmless because only the angle
    // is returned.
    const std::int64_t nx = y > 0 ? x + (y >> i) : x - (y >> i);
    const std::int64_t ny = y > 0 ? y - (x >> i) : y + (x >> i);
    angle += y > 0 ? t[i] : -t[i];
    x = nx;
    y = ny;
  }
  const int result = static_cast<int>((angle + 32768) >> 16);
  return ((result % kFullTurn) + kFullTurn) % kFullTurn;
}

// Finds the root bit by bit, rounded down: for 10, bit 4 leaves 6 and bit 1 leaves 1, giving 3.
std::uint32_t ISqrt(std::uint64_t value) {
  std::uint64_t result = 0;
  std::uint64_t bit = std::uint64_t{1} << 62;
  while (bit > value) bit >>= 2;
  while (bit != 0) {
    if (value >= result + bit) {
      value -= result + bit;
      result = (result >> 1) + bit;
    } else {
      result >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<std::uint32_t>(result);
}

int SmoothStep256(int t) {
  t = Clamp(t, 0, 256);
  // Halfway, 128 * 128 * 512 >> 16 gives 128; the largest product is 2^24, well inside an int.
  return (t * t * (768 - 2 * t)) >> 16;
}

std::uint32_t Rng::Next() {
  // The state only steps by a constant; the mixing works on a copy. One extra or missing call
  // therefore shifts every later draw from that generator.
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

int Rng::Range(int lo, int hi) {
  // The added 1 makes hi reachable: 3..5 gives a span of 3 and remainders 0..2. Needs lo <= hi.
  const std::uint32_t span = static_cast<std::uint32_t>(hi - lo) + 1;
  return lo + static_cast<int>(Next() % span);
}

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x27D4EB2Du;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

int ValueNoise(int xq8, int yq8, std::uint32_t seed) {
  // The shift rounds down and the mask below matches it, so -1 falls in cell -1 at fraction 255
  // and the noise runs on smoothly across zero.
  const int cx = xq8 >> 8;
  const int cy = yq8 >> 8;
  const int fx = SmoothStep256(xq8 & 255);
  const int fy = SmoothStep256(yq8 & 255);
  // The top 12 bits give the 0..4095 range. Neighbouring cells hash the same shared corners, so no
  // seams appear.
  const int v00 = static_cast<int>(Hash(cx, cy, seed) >> 20);
  const int v10 = static_cast<int>(Hash(cx + 1, cy, seed) >> 20);
  const int v01 = static_cast<int>(Hash(cx, cy + 1, seed) >> 20);
  const int v11 = static_cast<int>(Hash(cx + 1, cy + 1, seed) >> 20);
  const int top = v00 + (((v10 - v00) * fx) >> 8);
  const int bottom = v01 + (((v11 - v01) * fx) >> 8);
  return top + (((bottom - top) * fy) >> 8);
}

int Fbm(int xq8, int yq8, int cell, int octaves, std::uint32_t seed) {
  int sum = 0;
  int weight = 0;
  int amplitude = 256;
  int size = cell;
  // Halving the cell can reach zero before the octaves run out, and stopping there avoids dividing
  // by it; a cell of 30 gives 30, 15, 7, 3, 1.
  for (int o = 0; o < octaves && size > 0; ++o) {
    sum +=
        ValueNoise(xq8 / size, yq8 / size, seed + static_cast<std::uint32_t>(o) * 977u) * amplitude;
    weight += amplitude;
    amplitude /= 2;
    size /= 2;
  }
  // Dividing by the weights actually used keeps the result in 0..4095 however many octaves ran;
  // with none, it is 0.
  return weight == 0 ? 0 : sum / weight;
}

}  // namespace picgen
