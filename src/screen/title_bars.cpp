// The main title bar, the article title bar and the background of rows 2 to 25.
#include "screen/title_bars.h"

#include <algorithm>

#include "platform/page_sizes.h"
#include "program.h"
#include "screen/text_page.h"

namespace screen {

namespace {

constexpr std::uint8_t kPatternChar = 176;
constexpr int kCaptionGap = 3;  // the spaces after the name in the background caption

// Each caption character takes the attribute of its class; anything else is drawn like the bar.
std::uint8_t CaptionAttribute(const settings::ColourScheme& scheme, std::uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return scheme.CaptionCapitalColour;
  if (ch >= 'a' && ch <= 'z') return scheme.CaptionSmallColour;
  if (ch == '.') return scheme.CaptionDotColour;
  if (ch == ' ') return scheme.CaptionSpaceColour;
  return scheme.BarColour;
}

}  // namespace

std::span<const std::uint8_t> IssueName(const Program& program) {
  if (program.shell.Contents) return program.shell.Contents->name.View();
  return kBuiltInIssueName.View();
}

// The name in the middle of the bar: a 15-character name takes columns 34 to 48.
void DrawMainTitleBar(Program& program) {
  ScreenWrite guard(program);
  const std::uint8_t bar = program.settings.Scheme.BarColour;
  const auto name = IssueName(program);
  const int first = (platform::kPageColumns - static_cast<int>(name.size()) + 1) / 2 + 1;
  for (int c = 1; c <= platform::kPageColumns; ++c) {
    const int i = c - first;
    const bool inName = i >= 0 && i < static_cast<int>(name.size());
    PutCell(program, c, 1, inName ? name[static_cast<std::size_t>(i)] : ' ', bar);
  }
}

void DrawArticleTitleBar(Program& program, std::span<const std::uint8_t> title) {
  ScreenWrite guard(program);
  const std::uint8_t bar = program.settings.Scheme.BarColour;
  // A space, then the name from column 2.
  const auto name = IssueName(program);
  for (int c = 1; c <= platform::kPageColumns; ++c) {
    const std::size_t i = static_cast<std::size_t>(c - 2);
    PutCell(program, c, 1, c >= 2 && i < name.size() ? name[i] : ' ', bar);
  }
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
    // The caption is the name and three spaces (18 characters for a 15-character name). The
    // index runs on across row ends, so each row starts further into the caption.
    const auto name = IssueName(program);
    const int period = static_cast<int>(name.size()) + kCaptionGap;
    int p = 0;
    for (int r = 2; r <= platform::kPageRows; ++r) {
      for (int c = 1; c <= platform::kPageColumns; ++c) {
        if (++p > period) p = 1;
        const std::uint8_t ch =
            p <= static_cast<int>(name.size()) ? name[static_cast<std::size_t>(p - 1)] : ' ';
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
