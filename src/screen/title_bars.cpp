// The main title bar, the article title bar and the background of rows 2 to 25.
#include "screen/title_bars.h"

#include <algorithm>

#include "platform/page_sizes.h"
#include "program.h"
#include "screen/text_page.h"
#include "text/literal.h"

namespace screen {

using namespace text::literals;

namespace {

constexpr auto kMainTitleText =
    "                                 Vexmorandil XI.                                "_cp;
constexpr auto kArticleBarText =
    " Vexmorandil XI.                                                                "_cp;
constexpr auto kBackgroundCaption = "Vexmorandil XI.   "_cp;
static_assert(kMainTitleText.size() == platform::kPageColumns &&
              kArticleBarText.size() == platform::kPageColumns);
static_assert(kBackgroundCaption.size() == 18);

constexpr std::uint8_t kPatternChar = 176;

// Each caption character takes the attribute of its class; anything else is drawn like the bar.
std::uint8_t CaptionAttribute(const settings::ColourScheme& scheme, std::uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return scheme.CaptionCapitalColour;
  if (ch >= 'a' && ch <= 'z') return scheme.CaptionSmallColour;
  if (ch == '.') return scheme.CaptionDotColour;
  if (ch == ' ') return scheme.CaptionSpaceColour;
  return scheme.BarColour;
}

}  // namespace

void DrawMainTitleBar(Program& program) {
  ScreenWrite guard(program);
  const std::uint8_t bar = program.settings.Scheme.BarColour;
  for (int c = 1; c <= platform::kPageColumns; ++c)
    PutCell(program, c, 1, kMainTitleText[c - 1], bar);
}

void DrawArticleTitleBar(Program& program, std::span<const std::uint8_t> title) {
  ScreenWrite guard(program);
  const std::uint8_t bar = program.settings.Scheme.BarColour;
  for (int c = 1; c <= platform::kPageColumns; ++c)
    PutCell(program, c, 1, kArticleBarText[c - 1], bar);
  // Right-aligned so that the last character lands in column 79; column 80 stays a blank.
  // The title holds at most 79 characters; a longer one is cut to its first 79, as its field would.
  const int n = static_cast<int>(std::min<std::size_t>(title.size(), 79));
  for (int i = 1; i <= n; ++i)
    PutCell(program, platform::kPageColumns - n + i - 1, 1, title[i - 1], bar);
}

void DrawBackground(Program& program) {
  const auto& scheme = program.settings.Scheme;
  const std::uint8_t style = program.settings.HeaderStyle;
  if (style != settings::kHeaderTiled && style != settings::kHeaderPattern) return;
  ScreenWrite guard(program);
  if (style == settings::kHeaderTiled) {
    // The index runs on across row ends, so each row starts further into the caption.
    int p = 0;
    for (int r = 2; r <= platform::kPageRows; ++r) {
      for (int c = 1; c <= platform::kPageColumns; ++c) {
        if (++p > 18) p = 1;
        const std::uint8_t ch = kBackgroundCaption[p - 1];
        PutCell(program, c, r, ch, CaptionAttribute(scheme, ch));
      }
    }
  } else {
    for (int r = 2; r <= platform::kPageRows; ++r) {
      for (int c = 1; c <= platform::kPageColumns; ++c)
        PutCell(program, c, r, kPatternChar, scheme.PatternColour);
    }
  }
}

}  // namespace screen
