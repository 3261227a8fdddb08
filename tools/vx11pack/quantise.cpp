// Turning a true-colour picture into 256 palette colours: exact when it can be, median cut else.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "picture.h"

namespace vx11pack {

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Packs a colour into one number, different for each colour: {255, 128, 0} gives FF8000h. It
// serves as the map key and as the tie-break when sorting.
std::uint32_t Key(const Rgb& c) { return (c[0] << 16) | (c[1] << 8) | c[2]; }

struct Colour {
  Rgb rgb;
  std::uint32_t count;
};

// A box of colours, the span [begin, end) of the colour list.
struct Box {
  std::size_t begin, end;
  int axis = 0;
  int range = 0;
  std::uint64_t pixels = 0;
};

// Fills in the pixel total, the widest channel and its spread. On equal spreads the earlier
// channel stays, so red goes before green and green before blue.
void Measure(const std::vector<Colour>& colours, Box& box) {
  std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
  box.pixels = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min<int>(low[a], colours[i].rgb[a]);
      high[a] = std::max<int>(high[a], colours[i].rgb[a]);
    }
    box.pixels += colours[i].count;
  }
  box.range = -1;
  for (int a = 0; a < 3; ++a) {
    if (high[a] - low[a] > box.range) {
      box.range = high[a] - low[a];
      box.axis = a;
    }
  }
}

// Takes the list by value because it sorts it. The boxes always divide the whole list between
// them, and each sort stays inside one box, so the spans of the others remain valid.
std::vector<Rgb> MedianCut(std::vector<Colour> colours, std::size_t wanted) {
  std::vector<Box> boxes{{0, colours.size()}};
  Measure(colours, boxes[0]);
  while (boxes.size() < wanted) {
    // Split the box with the widest spread, weighted by how many pixels it covers.
    std::size_t pick = boxes.size();
    std::uint64_t best = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      // A spread of 9 over 100 pixels scores 1000 and a spread of 1 over 600 pixels scores 1200,
      // so the second box is split first. Ties keep the earlier box.
      const std::uint64_t score = static_cast<std::uint64_t>(boxes[i].range + 1) * boxes[i].pixels;
      if (pick == boxes.size() || score > best) {
        pick = i;
        best = score;
      }
    }
    if (pick == boxes.size()) break;
    Box box = boxes[pick];
    const int axis = box.axis;
    const auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    // std::sort may reorder equal elements, so the key settles ties and the cut does not depend on
    // the order before.
    std::sort(first, last, [axis](const Colour& a, const Colour& b) {
      return a.rgb[axis] != b.rgb[axis] ? a.rgb[axis] < b.rgb[axis] : Key(a.rgb) < Key(b.rgb);
    });
    // The median by pixel count, keeping at least one colour on each side.
    std::uint64_t seen = 0;
    std::size_t cut = box.begin + 1;
    // Stopping before the last colour keeps the upper half from being empty. Counts 5, 1, 2 cut
    // after the first colour, as 10 >= 8; counts 1, 1, 6 run to the end and cut after the second.
    for (std::size_t i = box.begin; i < box.end - 1; ++i) {
      seen += colours[i].count;
      cut = i + 1;
      if (seen * 2 >= box.pixels) break;
    }
    Box low{box.begin, cut}, high{cut, box.end};
    Measure(colours, low);
    Measure(colours, high);
    boxes[pick] = low;
    boxes.push_back(high);
  }
  std::vector<Rgb> palette;
  for (const Box& box : boxes) {
    std::array<std::uint64_t, 3> sum{};
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int a = 0; a < 3; ++a) sum[a] += std::uint64_t{colours[i].rgb[a]} * colours[i].count;
    }
    Rgb mean{};
    for (int a = 0; a < 3; ++a) {
      // The mean is weighted by pixels and rounded: value 10 on three pixels and 20 on one give
      // (50 + 2) / 4 = 13.
      mean[a] = static_cast<std::uint8_t>((sum[a] + box.pixels / 2) / box.pixels);
    }
    palette.push_back(mean);
  }
  return palette;
}

// Compares squared distances, at most 3 * 255 * 255 = 195075, which fits an int. The lower index
// wins a tie.
std::uint8_t Nearest(const std::vector<Rgb>& palette, const Rgb& c) {
  std::size_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    int d = 0;
    for (int a = 0; a < 3; ++a) {
      const int diff = int{palette[i][a]} - int{c[a]};
      d += diff * diff;
    }
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

Quantised Quantise(const RgbImage& image) {
  Quantised result;
  const std::size_t count = image.rgb.size() / 3;
  std::unordered_map<std::uint32_t, std::size_t> indexOf;
  std::vector<Colour> colours;
  for (std::size_t p = 0; p < count; ++p) {
    const Rgb c{image.rgb[3 * p], image.rgb[3 * p + 1], image.rgb[3 * p + 2]};
    // For a new colour the stored number is its coming place in the list; for a known one emplace
    // changes nothing. In the exact case that place is also the palette index.
    const auto [it, fresh] = indexOf.emplace(Key(c), colours.size());
    if (fresh) colours.push_back({c, 0});
    ++colours[it->second].count;
  }
  result.colours = colours.size();
  std::vector<Rgb> palette;
  if (colours.size() <= 256) {
    for (const Colour& c : colours) palette.push_back(c.rgb);
  } else {
    result.exact = false;
    palette = MedianCut(colours, 256);
  }
  // Palette slots beyond the colours found keep their initial black.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    std::copy(palette[i].begin(), palette[i].end(), result.image.palette.begin() + 3 * i);
  }
  // Remembers the index for each colour met, so that the palette search runs once per colour and
  // not once per pixel.
  std::unordered_map<std::uint32_t, std::uint8_t> mapped;
  // The second bound keeps a larger source inside the 320x200 target; a smaller one leaves the
  // rest at index 0.
  for (std::size_t p = 0; p < count && p < result.image.pixels.size(); ++p) {
    const Rgb c{image.rgb[3 * p], image.rgb[3 * p + 1], image.rgb[3 * p + 2]};
    auto it = mapped.find(Key(c));
    if (it == mapped.end()) {
      const std::uint8_t index =
          result.exact ? static_cast<std::uint8_t>(indexOf[Key(c)]) : Nearest(palette, c);
      it = mapped.emplace(Key(c), index).first;
    }
    result.image.pixels[p] = it->second;
  }
  return result;
}

}  // namespace vx11pack
