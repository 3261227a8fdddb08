// Colour depth detection, nearest palette entries and SGR sequences.
#include "hosts/terminal/colours.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace terminal {

namespace {

// Turns the colours of a grid cell into the escape text that sets them. DetectColourDepth picks a
// depth, ResolvePen reduces a cell to a Pen of plain numbers at that depth, and AppendSgr writes
// the difference between two pens. A pen's numbers have meaning only at the depth that made them,
// so both calls need the same one. No state is kept between calls: the caller supplies the pen the
// terminal has now.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Squared distance with weights for the eye's sensitivity (green most, blue least).
int Distance(platform::Rgb a, int r, int g, int b) {
  // Only the order of distances matters, so no root is taken; the largest sum, 9 * 255 * 255 =
  // 585225, fits an int.
  const int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Returns an index into kCubeLevels, not a level. A tie keeps the lower one: 115 is 20 away from
// both 95 and 135 and gives index 1.
int NearestCubeLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  }
  return best;
}

// The default colour has no RGB value and would come out as black here, so callers test IsDefault
// first.
platform::Rgb CellRgb(Colour c) {
  if (IsDos(c)) return platform::kTextColours[c & 15];
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c)};
}

int CellDosIndex(Colour c) { return IsDos(c) ? static_cast<int>(c & 15) : NearestDos(CellRgb(c)); }

void AppendColour(std::string& out, bool background, std::int32_t value, ColourDepth depth) {
  // The first parameter after the "[" takes no separator.
  if (!out.empty() && out.back() != '[') out.push_back(';');
  if (value < 0) {
    out += background ? "49" : "39";
    return;
  }
  switch (depth) {
    case ColourDepth::TrueColour:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string((value >> 16) & 255) + ';' + std::to_string((value >> 8) & 255) + ';' +
             std::to_string(value & 255);
      return;
    case ColourDepth::Xterm256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(value);
      return;
    case ColourDepth::Ansi16:
      // Bright colours have their own codes, 90..97 and 100..107: value 9 gives 91 as a foreground
      // and 101 as a background.
      if (value >= 8) {
        out += std::to_string((background ? 100 : 90) + value - 8);
        return;
      }
      [[fallthrough]];
    case ColourDepth::Ansi8:
    case ColourDepth::Mono:
      out += std::to_string((background ? 40 : 30) + (value & 7));
      return;
  }
}

void AppendParameter(std::string& out, const char* parameter) {
  if (!out.empty() && out.back() != '[') out.push_back(';');
  out += parameter;
}

}  // namespace

// The richest depth is tested first, as a large count also passes the smaller limits. A negative
// count ends as Mono.
ColourDepth DetectColourDepth(std::string_view colorterm, int terminfoColours, bool terminfoRgb) {
  if (EqualsIgnoringCase(colorterm, "truecolor") || EqualsIgnoringCase(colorterm, "24bit") ||
      terminfoRgb || terminfoColours >= (1 << 24)) {
    return ColourDepth::TrueColour;
  }
  if (terminfoColours >= 256) return ColourDepth::Xterm256;
  if (terminfoColours >= 16) return ColourDepth::Ansi16;
  if (terminfoColours >= 8) return ColourDepth::Ansi8;
  return ColourDepth::Mono;
}

int Nearest256(platform::Rgb rgb) {
  const int r = NearestCubeLevel(rgb.r), g = NearestCubeLevel(rgb.g), b = NearestCubeLevel(rgb.b);
  const int cubeIndex = 16 + 36 * r + 6 * g + b;
  // Mid grey 128 shows why both candidates are measured: the cube offers 135 (index 102, distance
  // 441), while the ramp has k = 12, exactly 128, and wins with 244. A tie stays with the cube,
  // and the clamp keeps the ramp index within 232..255.
  const int cubeDistance = Distance(rgb, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  // The grey ramp: 232 + k is 8 + 10k.
  const int average = (rgb.r + rgb.g + rgb.b) / 3;
  const int k = std::clamp((average - 8 + 5) / 10, 0, 23);
  const int grey = 8 + 10 * k;
  if (Distance(rgb, grey, grey, grey) < cubeDistance) return 232 + k;
  return cubeIndex;
}

int NearestDos(platform::Rgb rgb) {
  int best = 0;
  int bestDistance = Distance(rgb, 0, 0, 0);
  for (int i = 1; i < 16; ++i) {
    const platform::Rgb c = platform::kTextColours[i];
    const int d = Distance(rgb, c.r, c.g, c.b);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

Pen ResolvePen(const Cell& cell, ColourDepth depth) {
  Pen pen;
  pen.blink = (cell.style & kStyleBlink) != 0;
  // Besides returning the colour number, this may set pen.bold, so it has to run on the foreground
  // for the 8-colour case to be complete.
  const auto resolve = [&](Colour c, bool background) -> std::int32_t {
    if (IsDefault(c)) return -1;
    switch (depth) {
      case ColourDepth::TrueColour: {
        const platform::Rgb rgb = CellRgb(c);
        return (rgb.r << 16) | (rgb.g << 8) | rgb.b;
      }
      case ColourDepth::Xterm256:
        return Nearest256(CellRgb(c));
      case ColourDepth::Ansi16: {
        const int dos = CellDosIndex(c);
        // DosToAnsi drops the intensity bit, so it is added back: DOS 9 becomes 4 + 8 = 12.
        return DosToAnsi(dos) + (dos & 8);
      }
      case ColourDepth::Ansi8: {
        const int dos = CellDosIndex(c);
        if (!background && (dos & 8)) pen.bold = true;
        return DosToAnsi(dos);
      }
      case ColourDepth::Mono:
        return -1;
    }
    return -1;
  };
  pen.fg = resolve(cell.fg, false);
  pen.bg = resolve(cell.bg, true);
  if (depth == ColourDepth::Mono) {
    if (!IsDefault(cell.fg) && (CellDosIndex(cell.fg) & 8)) pen.bold = true;
    // The mask ignores intensity, so DOS 8 counts as a black background and is not reversed.
    if (!IsDefault(cell.bg) && (CellDosIndex(cell.bg) & 7) != 0) pen.reverse = true;
  }
  return pen;
}

void AppendSgr(std::string& out, const Pen* from, const Pen& to, ColourDepth depth) {
  if (from && *from == to) return;
  std::string sgr = "\x1b[";
  if (!from) {
    sgr += '0';
    if (to.bold) AppendParameter(sgr, "1");
    if (to.blink) AppendParameter(sgr, "5");
    if (to.reverse) AppendParameter(sgr, "7");
    if (to.fg >= 0) AppendColour(sgr, false, to.fg, depth);
    if (to.bg >= 0) AppendColour(sgr, true, to.bg, depth);
  } else {
    // Unequal pens differ in at least one of these five fields, so the sequence is never an empty
    // "ESC [ m", which would reset everything.
    if (from->bold != to.bold) AppendParameter(sgr, to.bold ? "1" : "22");
    if (from->blink != to.blink) AppendParameter(sgr, to.blink ? "5" : "25");
    if (from->reverse != to.reverse) AppendParameter(sgr, to.reverse ? "7" : "27");
    if (from->fg != to.fg) AppendColour(sgr, false, to.fg, depth);
    if (from->bg != to.bg) AppendColour(sgr, true, to.bg, depth);
  }
  sgr += 'm';
  out += sgr;
}

}  // namespace terminal
