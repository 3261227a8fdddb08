// The help windows' texts: every screen has one, in the code page whole, within the page.
#include "screen/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/code_page.h"

namespace screen {
namespace {

constexpr HelpScreen kScreens[] = {
    HelpScreen::Menu,         HelpScreen::Viewer,  HelpScreen::ColourEditor, HelpScreen::Questions,
    HelpScreen::SearchPrompt, HelpScreen::HitList, HelpScreen::BookmarkList,
};

TEST(HelpTexts, EveryLineIsInTheCodePageAndFitsTheWindow) {
  for (const HelpScreen screen : kScreens) {
    const auto lines = HelpLines(screen);
    ASSERT_FALSE(lines.empty()) << static_cast<int>(screen);
    // Two rows a line, a blank and the closing line, two blank rows inside, two borders.
    EXPECT_LE(lines.size() * 2 + 2 + 2 + 2, 24u) << static_cast<int>(screen);
    for (const HelpLine& line : lines) {
      for (const std::string_view text : {line.hungarian, line.english}) {
        std::vector<std::uint8_t> bytes;
        EXPECT_FALSE(text::Utf8ToBytes(text, bytes).has_value()) << text;
        // The English line is indented by two; the window's inside is 76 columns with margins.
        EXPECT_LE(bytes.size() + 2, 72u) << text;
      }
    }
  }
}

TEST(HelpTexts, EveryScreenSaysHowToLeave) {
  for (const HelpScreen screen : kScreens) {
    bool found = false;
    for (const HelpLine& line : HelpLines(screen)) {
      if (line.english.find("Ctrl+C") != std::string_view::npos) found = true;
    }
    EXPECT_TRUE(found) << static_cast<int>(screen);
  }
}

}  // namespace
}  // namespace screen
