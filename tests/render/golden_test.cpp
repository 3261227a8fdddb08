// The renderer against golden PNGs: a menu in each font, the ninth column, blink, a mode 13h frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "hosts/common/display.h"
#include "platform/pc.h"
#include "render/golden_png.h"
#include "settings/font_table.h"
#include "text/code_page.h"

namespace {

using rendertest::ExpectMatchesGolden;
using rendertest::StillHost;

// Draws whole screens into a Pc's video memory, renders them and hands each frame to
// ExpectMatchesGolden under the name of its stored PNG. Text is written through PutCell: Fill and
// PutText loop over it, Frame adds the line characters, and DrawMenuLikeScreen is built from those
// three. Later writes replace earlier ones, so the order of drawing shapes the picture. Positions
// are 1-based and not clipped, and cells go to the colour text segment whatever the mode, so
// callers need a colour text mode and coordinates within 80 by 25.
void PutCell(platform::Pc& pc, int c, int r, std::uint8_t ch, std::uint8_t attr) {
  const auto offset = static_cast<std::uint16_t>(((r - 1) * 80 + (c - 1)) * 2);
  pc.Poke(platform::kColourTextSegment, offset, ch);
  pc.Poke(platform::kColourTextSegment, static_cast<std::uint16_t>(offset + 1), attr);
}

// Converts to code-page bytes first, so an accented letter takes one cell although it has two
// bytes in UTF-8. A failed conversion marks the test failed and leaves this helper, but the caller
// goes on drawing.
void PutText(platform::Pc& pc, int c, int r, const std::string& utf8, std::uint8_t attr) {
  std::vector<std::uint8_t> bytes;
  ASSERT_FALSE(text::Utf8ToBytes(utf8, bytes).has_value()) << utf8;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    PutCell(pc, c + static_cast<int>(i), r, bytes[i], attr);
  }
}

// Both corners are included; if an end lies before its start, nothing is written.
void Fill(platform::Pc& pc, int c0, int r0, int c1, int r1, std::uint8_t ch, std::uint8_t attr) {
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) PutCell(pc, c, r, ch, attr);
  }
}

// A double-line frame with a single-line rule under its first inner row.
void Frame(platform::Pc& pc, int c0, int r0, int c1, int r1, std::uint8_t attr) {
  // The sides stop short of the corners, which get their own characters below.
  Fill(pc, c0 + 1, r0, c1 - 1, r0, 0xCD, attr);
  Fill(pc, c0 + 1, r1, c1 - 1, r1, 0xCD, attr);
  Fill(pc, c0, r0 + 1, c0, r1 - 1, 0xBA, attr);
  Fill(pc, c1, r0 + 1, c1, r1 - 1, 0xBA, attr);
  PutCell(pc, c0, r0, 0xC9, attr);
  PutCell(pc, c1, r0, 0xBB, attr);
  PutCell(pc, c0, r1, 0xC8, attr);
  PutCell(pc, c1, r1, 0xBC, attr);
  // The junctions replace side characters already drawn on this row, so they must come after the
  // vertical lines.
  PutCell(pc, c0, r0 + 2, 0xC7, attr);
  Fill(pc, c0 + 1, r0 + 2, c1 - 1, r0 + 2, 0xC4, attr);
  PutCell(pc, c1, r0 + 2, 0xB6, attr);
}

// A screen in the manner of the reader's menus: title bar, patterned background, a framed
// window with a shadow and a highlighted row, and a status line.
void DrawMenuLikeScreen(platform::Pc& pc) {
  Fill(pc, 1, 1, 80, 1, ' ', 0x1F);
  PutText(pc, 24, 1, "Vexmorandil XI.  ─  Tartalomjegyzék", 0x1F);
  Fill(pc, 1, 2, 80, 24, 0xB1, 0x13);
  // The window is blanked over the pattern before its frame and text go on top.
  Fill(pc, 18, 5, 63, 17, ' ', 0x1E);
  // The top is row 5, so the rule falls on row 7, with the heading above it on row 6 and the
  // entries below from row 9.
  Frame(pc, 18, 5, 63, 17, 0x1F);
  PutText(pc, 32, 6, "Süppesztő menü", 0x1E);
  const char* rows[] = {"LOGIN",
                        "Eredményhirdetés",
                        "Az 1001(+23) karakter meséi",
                        "Színbeállítás",
                        "Árvíztűrő tükörfúrógép: ŐŰ őű",
                        "LOGOUT"};
  for (int i = 0; i < 6; ++i) {
    PutText(pc, 21, 9 + i, rows[i], static_cast<std::uint8_t>(i == 1 ? 0x4F : 0x1E));
  }
  Fill(pc, 20, 10, 20, 10, ' ', 0x4F);
  // The second entry has 16 characters from column 21, so the bar goes on at column 37. With the
  // cell at column 20 it runs unbroken from 20 to 61.
  Fill(pc, 21 + 16, 10, 61, 10, ' ', 0x4F);
  // The shadow lies two columns right of the window and one row below it: this is its right side,
  // the next fill its bottom.
  for (int r = 6; r <= 18; ++r) Fill(pc, 64, r, 65, r, 0xB1, 0x08);
  Fill(pc, 20, 18, 63, 18, 0xB1, 0x08);
  Fill(pc, 1, 25, 80, 25, ' ', 0x30);
  PutText(pc, 2, 25, "\u2191\u2193 választás   Enter megnyitás   Esc vissza   F1..F10 könyvjelző",
          0x30);
}

// An empty span counts as all zero too.
bool AllZero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

class RenderGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running.
    if (!rendertest::PngSupported()) GTEST_SKIP() << "this build writes no PNG files";
  }
  // Declared before pc, whose constructor takes it.
  StillHost host;
  platform::Pc pc{host, {}};
};

TEST_F(RenderGolden, AMenuInEachOfTheFourFonts) {
  for (int n = 1; n <= 4; ++n) {
    // Fonts follow each other at 4096 bytes, so font 3 starts at 8192.
    const std::span<const std::uint8_t> font(settings::FontTable.data() + (n - 1) * 4096, 4096);
    if (AllZero(font)) GTEST_SKIP() << "font " << n << " has no glyphs in this build";
    // One Pc serves all four passes. The font is loaded after the mode set, because a BIOS mode
    // set brings back the adapter's own font.
    pc.SetVideoMode(3);
    pc.SetCursorShape(0x2607);
    pc.LoadUserFont(font);
    DrawMenuLikeScreen(pc);
    ExpectMatchesGolden(render::RenderDisplay(pc, render::kStillFrame),
                        "menu_font" + std::to_string(n));
  }
}

// Every character four times in a row, so the joins of C0h..DFh show, in the adapter's font.
TEST_F(RenderGolden, TheNinthColumnJoinsLineCharactersOnly) {
  if (AllZero(pc.Font())) GTEST_SKIP() << "the adapter font has no glyphs in this build";
  pc.SetCursorShape(0x2607);
  for (int code = 0; code < 256; ++code) {
    // Blocks are five columns apart, four cells and a gap: C4h lands at column 1 + 4 * 5 = 21, row
    // 1 + 12 = 13.
    const int c = 1 + (code % 16) * 5;
    const int r = 1 + code / 16;
    const auto attr = static_cast<std::uint8_t>((code / 16) % 2 ? 0x1F : 0x70);
    Fill(pc, c, r, c + 3, r, static_cast<std::uint8_t>(code), attr);
  }
  Frame(pc, 2, 18, 40, 24, 0x0E);
  Fill(pc, 44, 19, 78, 19, 0xDB, 0x0A);  // the full block is a line character: one bar
  Fill(pc, 44, 21, 78, 21, 0xB2, 0x0A);  // the shades are not: gaps between cells
  Fill(pc, 44, 23, 78, 23, 0xC4, 0x4E);
  ExpectMatchesGolden(render::RenderDisplay(pc, render::kStillFrame), "ninth_column");
}

TEST_F(RenderGolden, BlinkOnAndOff) {
  if (AllZero(pc.Font())) GTEST_SKIP() << "the adapter font has no glyphs in this build";
  Fill(pc, 1, 1, 80, 25, ' ', 0x17);
  PutText(pc, 3, 3, "Steady text on blue", 0x1F);
  PutText(pc, 3, 5, "Blinking yellow on blue (9Eh)", 0x9E);
  PutText(pc, 3, 7, "Blinking black on grey (F0h): background stays", 0xF0);
  // CEh and 4Eh differ only in the blink bit, so the two words look alike until the hidden phase.
  PutText(pc, 3, 9, "UJ!", 0xCE);
  PutText(pc, 8, 9, "after a blinking word", 0x4E);
  PutText(pc, 3, 12, "The cursor blinks too:", 0x17);
  // The text ends at column 24, so the cursor stands clear of it.
  pc.GotoXY(26, 12);
  pc.SetCursorShape(0x0607);
  render::RenderOptions options = render::kStillFrame;
  ExpectMatchesGolden(render::RenderDisplay(pc, options), "blink_on");
  // The page stays as it was; only the phases change between the two pictures.
  options.blinkOn = false;
  options.cursorOn = false;
  ExpectMatchesGolden(render::RenderDisplay(pc, options), "blink_off");
}

TEST_F(RenderGolden, AMode13hFrameThroughItsDac) {
  pc.SetVideoMode(0x13);
  pc.OutPort(0x3C8, 0);
  // The DAC moves to the next entry after each third byte, so the index is set once. Entry 200
  // gets 50, 40 and 13, all within 6 bits.
  for (int i = 0; i < 256; ++i) {
    pc.OutPort(0x3C9, static_cast<std::uint8_t>(i >> 2));
    pc.OutPort(0x3C9, static_cast<std::uint8_t>((i * 5) & 63));
    pc.OutPort(0x3C9, static_cast<std::uint8_t>(63 - (i >> 2)));
  }
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The upper half makes diagonal bands and the lower half an XOR pattern; both are cut to a
      // byte, so x 200, y 100 gives 200 XOR 100 = 172.
      const int v = y < 100 ? (x + y) & 0xFF : (x ^ y) & 0xFF;
      pc.Poke(platform::kGraphicsSegment, static_cast<std::uint16_t>(y * 320 + x),
              static_cast<std::uint8_t>(v));
    }
  }
  ExpectMatchesGolden(render::RenderDisplay(pc, render::kStillFrame), "mode13h");
}

}  // namespace
