// The VGA quantiser: 6-bit colours, a median cut that splits where the error drops most, then
// k-means over the distinct colours; the most used colours get the indices below C0h.
#include "imaging/quantise.h"

#include <algorithm>
#include <utility>

namespace imaging {
namespace {

// Reduces a picture to at most 256 colours. Pixels become packed 18-bit keys, a histogram turns
// these into a list of distinct colours with counts, and boxes, which are ranges of that one list,
// are split until 256 exist or none can be split. The box means seed the palette, k-means refines
// it, and the pixels are then mapped and renumbered by use. Levels stay in 0..63 until the last
// loop widens the palette to 8 bits. Ties are broken by fixed rules, so equal input gives equal
// output.
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

struct Colour {
  int c[3];
  std::int64_t count;
  int key;
};

// A half-open range of the shared colour list. Splitting reorders colours only inside the range,
// so the other boxes stay valid.
struct Box {
  int begin;
  int end;
  std::int64_t error;  // weighted squared error around the mean
};

// Each level must be in 0..63, or the fields overlap and the key leaves the 2^18 tables it
// indexes. (1, 2, 3) gives 4096 + 128 + 3 = 4227.
int Key(int r, int g, int b) { return (r << 12) | (g << 6) | b; }

std::int64_t BoxError(const std::vector<Colour>& colours, int begin, int end) {
  std::int64_t n = 0;
  std::int64_t error = 0;
  std::array<std::int64_t, 3> s{};
  std::array<std::int64_t, 3> s2{};
  for (int i = begin; i < end; ++i) {
    n += colours[i].count;
    for (int k = 0; k < 3; ++k) {
      s[k] += colours[i].count * colours[i].c[k];
      s2[k] += colours[i].count * colours[i].c[k] * colours[i].c[k];
    }
  }
  if (n == 0) return 0;
  // The sum of squares less the squared sum over n gives the error without a second pass: levels
  // 10 and 14, one pixel each, give 296 - 576 / 2 = 8.
  for (int k = 0; k < 3; ++k) error += s2[k] - s[k] * s[k] / n;
  return error;
}

// Splits colours[begin, end) along the channel of the largest spread at the place that leaves
// the least error on both sides; returns the split index.
int SplitBox(std::vector<Colour>& colours, const Box& box) {
  int bestChannel = 0;
  int bestSpread = -1;
  for (int k = 0; k < 3; ++k) {
    int lo = 64;
    int hi = -1;
    for (int i = box.begin; i < box.end; ++i) {
      lo = std::min(lo, colours[i].c[k]);
      hi = std::max(hi, colours[i].c[k]);
    }
    // Green counts most and blue least, as in Distance: a green spread of 10 (40) beats a red one
    // of 13 (39).
    const int weight = k == 1 ? 4 : (k == 0 ? 3 : 2);
    if ((hi - lo) * weight > bestSpread) {
      bestSpread = (hi - lo) * weight;
      bestChannel = k;
    }
  }
  std::sort(colours.begin() + box.begin, colours.begin() + box.end,
            [bestChannel](const Colour& a, const Colour& b) {
              if (a.c[bestChannel] != b.c[bestChannel]) return a.c[bestChannel] < b.c[bestChannel];
              // The key settles equal levels, so the order does not depend on the sort's
              // implementation.
              return a.key < b.key;
            });
  std::int64_t total = 0;
  std::int64_t sum = 0;
  for (int i = box.begin; i < box.end; ++i) {
    total += colours[i].count;
    sum += colours[i].count * colours[i].c[bestChannel];
  }
  // One-dimensional best split on the chosen channel.
  std::int64_t n = 0;
  std::int64_t s = 0;
  int best = box.begin + 1;
  std::int64_t bestScore = -1;
  // Stopping one short of the end keeps both sides non-empty, so neither n nor rest is zero.
  for (int i = box.begin; i < box.end - 1; ++i) {
    n += colours[i].count;
    s += colours[i].count * colours[i].c[bestChannel];
    // A cut is allowed only between different levels, since the scan along this channel cannot
    // tell equal ones apart.
    if (colours[i].c[bestChannel] == colours[i + 1].c[bestChannel]) continue;
    // Maximise s^2/n + (S-s)^2/(N-n), which minimises the error on the two sides.
    const std::int64_t rest = total - n;
    // For levels 10, 11 and 20, one pixel each, cutting after 10 scores 100 + 480 = 580 and after
    // 11 scores 220 + 400 = 620, so 20 is split off.
    const std::int64_t score = s * s / n + (sum - s) * (sum - s) / rest;
    if (score > bestScore) {
      bestScore = score;
      best = i + 1;
    }
  }
  return best;
}

int Distance(const int* a, const int* b) {
  const int dr = a[0] - b[0];
  const int dg = a[1] - b[1];
  const int db = a[2] - b[2];
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int Nearest(const std::vector<std::array<int, 3>>& palette, const int* c) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int d = Distance(palette[i].data(), c);
    // On a tie the lower index wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

constexpr std::array<int, 16> kBayer = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

}  // namespace

// Adding 31 rounds to nearest: level 32 gives 8191 / 63 = 130, and 130 / 4 is 32 again.
int Level6To8(int level) { return (level * 255 + 31) / 63; }

Quantised QuantiseForVga(std::span<const std::uint8_t> rgb, int width, int dither) {
  // An incomplete last row is dropped: 10 pixels at width 4 leave 8.
  const int count = width > 0 ? static_cast<int>(rgb.size() / 3) / width * width : 0;
  if (count == 0) return {};
  // Each pixel's 6-bit colour after the dither offset.
  std::vector<int> keys(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int x = i % width;
    const int y = i / width;
    // The table entry becomes an odd number from -15 to 15, so the offsets balance around zero; a
    // dither of 16 gives -7..7.
    const int offset = ((2 * kBayer[(y & 3) * 4 + (x & 3)] - 15) * dither) / 32;
    // Adding 2 rounds to the nearest step of 4. The clamp is needed even without dither, as 255
    // would give 64.
    const int r = Clamp((rgb[3 * i] + offset + 2) >> 2, 0, 63);
    const int g = Clamp((rgb[3 * i + 1] + offset + 2) >> 2, 0, 63);
    const int b = Clamp((rgb[3 * i + 2] + offset + 2) >> 2, 0, 63);
    keys[i] = Key(r, g, b);
  }
  std::vector<std::int64_t> histogram(1 << 18, 0);
  for (int k : keys) ++histogram[k];
  std::vector<Colour> colours;
  for (int k = 0; k < (1 << 18); ++k) {
    if (histogram[k] > 0) colours.push_back({{k >> 12, (k >> 6) & 63, k & 63}, histogram[k], k});
  }
  std::vector<Box> boxes = {{0, static_cast<int>(colours.size()), 0}};
  boxes[0].error = BoxError(colours, 0, boxes[0].end);
  while (boxes.size() < 256) {
    int pick = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      // A box with one colour or no error gains nothing from a split; when only such boxes remain,
      // the palette stays below 256 entries.
      if (boxes[i].end - boxes[i].begin < 2 || boxes[i].error <= 0) continue;
      if (pick < 0 || boxes[i].error > boxes[pick].error) pick = static_cast<int>(i);
    }
    if (pick < 0) break;
    // A copy, because box.end is still needed after boxes[pick] is overwritten.
    const Box box = boxes[pick];
    const int split = SplitBox(colours, box);
    boxes[pick] = {box.begin, split, BoxError(colours, box.begin, split)};
    boxes.push_back({split, box.end, BoxError(colours, split, box.end)});
  }
  std::vector<std::array<int, 3>> palette;
  for (const Box& box : boxes) {
    std::int64_t n = 0;
    std::array<std::int64_t, 3> s{};
    for (int i = box.begin; i < box.end; ++i) {
      n += colours[i].count;
      for (int k = 0; k < 3; ++k) s[k] += colours[i].count * colours[i].c[k];
    }
    // n is at least 1, as every box keeps a colour that occurs. Adding n / 2 rounds the mean to
    // nearest.
    palette.push_back({static_cast<int>((s[0] + n / 2) / n), static_cast<int>((s[1] + n / 2) / n),
                       static_cast<int>((s[2] + n / 2) / n)});
  }
  // A few rounds of k-means over the distinct colours.
  std::vector<int> owner(colours.size());
  for (int round = 0; round < 4; ++round) {
    std::vector<std::array<std::int64_t, 4>> sums(palette.size(), {0, 0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i) {
      owner[i] = Nearest(palette, colours[i].c);
      auto& s = sums[owner[i]];
      for (int k = 0; k < 3; ++k) s[k] += colours[i].count * colours[i].c[k];
      s[3] += colours[i].count;
    }
    for (std::size_t p = 0; p < palette.size(); ++p) {
      const std::int64_t n = sums[p][3];
      // An entry that attracted no colour keeps its place, which also avoids dividing by zero.
      if (n == 0) continue;
      for (int k = 0; k < 3; ++k) palette[p][k] = static_cast<int>((sums[p][k] + n / 2) / n);
    }
  }
  // Rounded means can coincide, and unique removes only neighbours, so the sort must come first.
  // Pixel indices are assigned after this, once positions have settled.
  std::sort(palette.begin(), palette.end());
  palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
  std::vector<int> lookup(1 << 18, -1);
  Quantised out;
  out.pixels.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // A reference into the cache, so the palette is searched once per distinct colour; -1 means
    // not yet searched.
    int& index = lookup[keys[i]];
    if (index < 0) {
      const int c[3] = {keys[i] >> 12, (keys[i] >> 6) & 63, keys[i] & 63};
      index = Nearest(palette, c);
    }
    out.pixels[i] = static_cast<std::uint8_t>(index);
  }
  // The most used colours get the indices below C0h, which the run-length coding can store in
  // one byte when they stand alone.
  std::vector<std::pair<int, int>> usage(palette.size());
  for (std::size_t p = 0; p < palette.size(); ++p) usage[p] = {0, static_cast<int>(p)};
  // Counts run downwards so that the ascending sort puts the most used first: uses of 5 and 9
  // become -5 and -9, and -9 leads.
  for (std::uint8_t px : out.pixels) --usage[px].first;
  std::sort(usage.begin(), usage.end());
  std::vector<std::uint8_t> newIndex(palette.size());
  std::vector<std::array<int, 3>> ordered(palette.size());
  for (std::size_t n = 0; n < usage.size(); ++n) {
    // Pixels and palette must be renumbered by the same mapping, or the picture would show wrong
    // colours.
    newIndex[usage[n].second] = static_cast<std::uint8_t>(n);
    ordered[n] = palette[usage[n].second];
  }
  for (std::uint8_t& px : out.pixels) px = newIndex[px];
  palette.swap(ordered);
  for (std::size_t p = 0; p < palette.size(); ++p) {
    for (int k = 0; k < 3; ++k)
      out.palette[p * 3 + k] = static_cast<std::uint8_t>(Level6To8(palette[p][k]));
  }
  return out;
}

}  // namespace imaging
