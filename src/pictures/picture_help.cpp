// The picture's help box: kept pixels, the palette's darkest and brightest colours (or two
// borrowed entries when those look alike), 8 x 16 letters from the adapter's font.
#include "pictures/picture_help.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "pictures/picture.h"
#include "platform/adapter_font.h"
#include "platform/page_sizes.h"
#include "program.h"
#include "screen/help.h"
#include "screen/popup.h"

namespace pictures {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = platform::kGlyphRows;
constexpr int kPadding = 8;  // pixels between the box's edge and its letters

// The DAC values of black and white.
constexpr std::uint8_t kDacBlack = 0;
constexpr std::uint8_t kDacWhite = 63;

// How light a DAC colour looks, weighted as the eye weighs red, green and blue: 0 for black,
// kFullLight for white.
constexpr int kFullLight = 1000 * kDacWhite;
int Luminance(const platform::Pc& pc, int index) {
  const auto& dac = pc.Dac();
  return 299 * dac[index * 3] + 587 * dac[index * 3 + 1] + 114 * dac[index * 3 + 2];
}

// Letters at least this much lighter than their box read well on any screen.
constexpr int kLeastContrast = kFullLight / 2;

// The two colours the help is drawn in, and the palette entries it changed to get them.
struct HelpColours {
  std::uint8_t box = 0;
  std::uint8_t letters = 15;
  std::vector<std::uint8_t> borrowed;  // entries set to black and white, to be put back
};

// The palette's darkest and brightest entries when they are far enough apart. Otherwise (a
// palette of one grey, a ramp of one dim hue) the two entries the picture uses least become
// black and white while the help shows.
HelpColours PickHelpColours(Program& program, std::span<const std::uint8_t> pixels) {
  const platform::Pc& pc = program.pc;
  HelpColours colours;
  int least = 1 << 30, most = -1;
  for (int i = 0; i < 256; ++i) {
    const int light = Luminance(pc, i);
    if (light < least) least = light, colours.box = static_cast<std::uint8_t>(i);
    if (light > most) most = light, colours.letters = static_cast<std::uint8_t>(i);
  }
  if (most - least >= kLeastContrast) return colours;

  std::array<int, 256> uses{};
  for (const std::uint8_t pixel : pixels) ++uses[pixel];
  std::array<std::uint8_t, 256> order{};
  for (int i = 0; i < 256; ++i) order[i] = static_cast<std::uint8_t>(255 - i);
  // Of entries used equally little, the highest come first.
  std::stable_sort(order.begin(), order.end(),
                   [&uses](std::uint8_t a, std::uint8_t b) { return uses[a] < uses[b]; });
  colours.box = order[0];
  colours.letters = order[1];
  colours.borrowed = {colours.box, colours.letters};
  SetDacColour(program, colours.box, kDacBlack, kDacBlack, kDacBlack);
  SetDacColour(program, colours.letters, kDacWhite, kDacWhite, kDacWhite);
  return colours;
}

void PutPixel(Program& program, int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= platform::kGraphicsWidth || y >= platform::kGraphicsHeight) return;
  program.pc.Poke(platform::kGraphicsSegment,
                  static_cast<std::uint16_t>(y * platform::kGraphicsWidth + x), colour);
}

void DrawLetter(Program& program, int x, int y, std::uint8_t ch, std::uint8_t colour) {
  for (int row = 0; row < kGlyphHeight; ++row) {
    const std::uint8_t bits = platform::AdapterFont[ch * kGlyphHeight + row];
    for (int bit = 0; bit < kGlyphWidth; ++bit) {
      if (bits & (0x80 >> bit)) PutPixel(program, x + bit, y + row, colour);
    }
  }
}

}  // namespace

void ShowHelpOverPicture(Program& program) {
  platform::Pc& pc = program.pc;
  std::vector<std::uint8_t> kept(platform::kGraphicsBytes);
  for (int i = 0; i < platform::kGraphicsBytes; ++i)
    kept[i] = pc.Peek(platform::kGraphicsSegment, static_cast<std::uint16_t>(i));

  std::vector<std::vector<std::uint8_t>> lines = {screen::CodePage("Súgó / Help"), {}};
  for (const screen::HelpLine& line : screen::HelpLines(screen::HelpScreen::Picture)) {
    lines.push_back(screen::CodePage(line.hungarian));
    lines.push_back(screen::CodePage(std::string("  ") + std::string(line.english)));
  }
  std::size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  const int width = static_cast<int>(longest) * kGlyphWidth + 2 * kPadding;
  const int height = static_cast<int>(lines.size()) * kGlyphHeight + 2 * kPadding;
  const int left = (platform::kGraphicsWidth - width) / 2;
  const int top = (platform::kGraphicsHeight - height) / 2;

  const std::array<std::uint8_t, platform::kDacBytes> palette = pc.Dac();
  const HelpColours colours = PickHelpColours(program, kept);
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const bool edge = y == top || y == top + height - 1 || x == left || x == left + width - 1;
      PutPixel(program, x, y, edge ? colours.letters : colours.box);
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = 0; j < lines[i].size(); ++j) {
      DrawLetter(program, left + kPadding + static_cast<int>(j) * kGlyphWidth,
                 top + kPadding + static_cast<int>(i) * kGlyphHeight, lines[i][j], colours.letters);
    }
  }

  screen::WaitForAnyInput(program);
  for (int i = 0; i < platform::kGraphicsBytes; ++i)
    pc.Poke(platform::kGraphicsSegment, static_cast<std::uint16_t>(i), kept[i]);
  for (const std::uint8_t entry : colours.borrowed) {
    SetDacColour(program, entry, palette[entry * 3], palette[entry * 3 + 1],
                 palette[entry * 3 + 2]);
  }
}

}  // namespace pictures
