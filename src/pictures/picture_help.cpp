// The picture's help box: kept pixels, the palette's darkest and brightest colours, 8 x 16
// letters from the adapter's font.
#include "pictures/picture_help.h"

#include <algorithm>
#include <string>
#include <vector>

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

// The palette entries with the least and the most light (the sum of the three components).
void DarkestAndBrightest(const platform::Pc& pc, std::uint8_t& darkest, std::uint8_t& brightest) {
  const auto& dac = pc.Dac();
  int least = 1 << 30, most = -1;
  for (int i = 0; i < 256; ++i) {
    const int light = dac[i * 3] + dac[i * 3 + 1] + dac[i * 3 + 2];
    if (light < least) least = light, darkest = static_cast<std::uint8_t>(i);
    if (light > most) most = light, brightest = static_cast<std::uint8_t>(i);
  }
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

  std::uint8_t dark = 0, bright = 15;
  DarkestAndBrightest(pc, dark, bright);
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const bool edge = y == top || y == top + height - 1 || x == left || x == left + width - 1;
      PutPixel(program, x, y, edge ? bright : dark);
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = 0; j < lines[i].size(); ++j) {
      DrawLetter(program, left + kPadding + static_cast<int>(j) * kGlyphWidth,
                 top + kPadding + static_cast<int>(i) * kGlyphHeight, lines[i][j], bright);
    }
  }

  screen::WaitForAnyInput(program);
  for (int i = 0; i < platform::kGraphicsBytes; ++i)
    pc.Poke(platform::kGraphicsSegment, static_cast<std::uint16_t>(i), kept[i]);
}

}  // namespace pictures
