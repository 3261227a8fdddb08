// The terminal's colours from its answers, and the --colours choice.
#include "hosts/terminal/colour_query.h"

#include <algorithm>
#include <charconv>

namespace terminal {

std::optional<ColourDepth> ParseColourChoice(std::string_view text) {
  if (text == "8") return ColourDepth::Ansi8;
  if (text == "256") return ColourDepth::Xterm256;
  if (text == "direct") return ColourDepth::TrueColour;
  return std::nullopt;
}

// Starts from the depth already known, so a refused, unknown or unreadable answer changes nothing.
// For RGB the name alone decides; its value isn't looked at.
ColourDepth DepthFromAnswer(ColourDepth depth, const TerminalReport& report) {
  ColourDepth answered = depth;
  if (report.kind == TerminalReport::Kind::Capability) {
    if (report.name == "RGB") {
      answered = ColourDepth::TrueColour;
    } else if (report.name == "colors" || report.name == "Co") {
      // from_chars leaves the count at 0 when the value is empty, isn't a number or overflows, and
      // then neither threshold below is met.
      long count = 0;
      std::from_chars(report.text.data(), report.text.data() + report.text.size(), count);
      if (count >= (1L << 24)) {
        answered = ColourDepth::TrueColour;
      } else if (count >= 256) {
        answered = ColourDepth::Xterm256;
      }
    }
  } else if (report.kind == TerminalReport::Kind::Version) {
    constexpr std::string_view kDirect[] = {"tmux", "kitty",  "WezTerm",
                                            "foot", "iTerm2", "ghostty"};
    const std::string_view text = report.text;
    // Compares only the start, because a version number follows the name: "tmux 3.4" matches
    // "tmux". A text shorter than the name simply fails to match.
    const bool direct = std::any_of(std::begin(kDirect), std::end(kDirect),
                                    [&](auto name) { return text.substr(0, name.size()) == name; });
    if (direct) {
      answered = ColourDepth::TrueColour;
    } else if (text.substr(0, 6) == "XTerm(") {
      answered = ColourDepth::Xterm256;
    }
  }
  // Relies on ColourDepth being declared from fewest to most colours: TrueColour with a count of
  // 256 stays TrueColour.
  return std::max(depth, answered);
}

}  // namespace terminal
