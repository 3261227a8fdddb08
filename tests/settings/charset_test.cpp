// Tests of loading a built-in font: which bytes of the font table arrive, and the mode set.
#include "settings/charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "settings/font_table.h"
#include "support/test_machine.h"

namespace settings {
namespace {

std::span<const std::uint8_t> FontBytes(int first) {
  return std::span<const std::uint8_t>(FontTable).subspan(static_cast<std::size_t>(first), 4096);
}

TEST(LoadCharset, LoadsTheFontFromItsPlaceInTheTable) {
  struct Case {
    std::uint8_t n;
    int firstByte;
  };
  // A number outside 1..4 comes only from a damaged settings file; the common PC font is used.
  const Case cases[] = {{1, 0},     {2, 4096},  {3, 8192},  {4, 12288},
                        {0, 12288}, {5, 12288}, {9, 12288}, {255, 12288}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.n));
    testsupport::TestMachine m;
    LoadCharset(*m.program, c.n);
    const auto& font = m.pc.Font();
    EXPECT_TRUE(std::ranges::equal(font, FontBytes(c.firstByte)));
    // The four fonts differ, so a font from the wrong place cannot pass for the right one.
    for (int other = 0; other < 16384; other += 4096) {
      if (other != c.firstByte) {
        EXPECT_FALSE(std::ranges::equal(font, FontBytes(other))) << other;
      }
    }
    EXPECT_EQ(m.pc.VideoMode(), 3);
  }
}

bool ScreenIsBlank(const platform::Pc& pc) {
  const auto page = pc.TextPage();
  for (std::size_t i = 0; i < page.size(); i += 2) {
    if (page[i] != 0x20 || page[i + 1] != 0x07) return false;
  }
  return true;
}

TEST(LoadCharset, LoadingTheFontInUseStillClearsTheScreen) {
  testsupport::TestMachine m;
  LoadCharset(*m.program, 2);
  for (std::uint16_t offset = 0; offset < 4000; offset += 2) {
    m.pc.Poke(platform::kColourTextSegment, offset, 'X');
    m.pc.Poke(platform::kColourTextSegment, offset + 1, 0x1E);
  }
  ASSERT_FALSE(ScreenIsBlank(m.pc));
  LoadCharset(*m.program, 2);
  EXPECT_TRUE(ScreenIsBlank(m.pc));
  EXPECT_TRUE(std::ranges::equal(m.pc.Font(), FontBytes(4096)));
  EXPECT_TRUE(m.pc.CursorVisible());  // the mode set gives the cursor back; the callers hide it
}

TEST(LoadCharset, LeavesGraphicsModeForText) {
  testsupport::TestMachine m;
  m.pc.SetVideoMode(0x13);
  LoadCharset(*m.program, 1);
  EXPECT_EQ(m.pc.VideoMode(), 3);
  EXPECT_TRUE(ScreenIsBlank(m.pc));
  EXPECT_TRUE(std::ranges::equal(m.pc.Font(), FontBytes(0)));
}

}  // namespace
}  // namespace settings
