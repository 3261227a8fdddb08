// Shared set-up for the screen, menu and shell tests: a colour page, a known colour scheme,
// and snapshots of the text page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "program.h"
#include "screen/text_page.h"

namespace testsupport {

// Every attribute of the scheme is distinct and easy to tell apart in a failure message.
inline void UseTestScheme(Program& program) {
  auto& s = program.settings;
  for (int ch = 0; ch < 256; ++ch) {
    s.Scheme.CharColours[ch] = static_cast<std::uint8_t>((ch * 7 + 3) & 0x7F);
  }
  s.Scheme.CaptionCapitalColour = 0x1E;
  s.Scheme.CaptionSmallColour = 0x1B;
  s.Scheme.CaptionDotColour = 0x1C;
  s.Scheme.CaptionSpaceColour = 0x13;
  s.Scheme.BarColour = 0x70;
  s.Scheme.PatternColour = 0x19;
  s.DisplayMode = 0;
  s.HighlightColour = 5;
  s.Alignment = 2;
  s.HeaderStyle = 1;
  s.CharsetNo = 1;
  program.screen.VideoKind = 1;
}

// Fills the whole page with bytes that no drawing operation writes by accident.
inline void FillPage(Program& program, std::uint32_t seed = 1) {
  const std::uint16_t segment = screen::LiveSegment(program);
  for (std::uint16_t offset = 0; offset < 4000; ++offset) {
    seed = seed * 1103515245u + 12345u;
    program.pc.Poke(segment, offset, static_cast<std::uint8_t>(seed >> 16));
  }
}

using PageBytes = std::array<std::uint8_t, 4000>;

inline PageBytes SnapshotPage(const Program& program) {
  PageBytes page{};
  const std::uint16_t segment = screen::LiveSegment(program);
  for (std::uint16_t offset = 0; offset < 4000; ++offset)
    page[offset] = program.pc.Peek(segment, offset);
  return page;
}

// The characters of one screen row, columns from..to.
inline std::string RowText(const Program& program, int row, int from = 1, int to = 80) {
  std::string out;
  for (int c = from; c <= to; ++c) out += static_cast<char>(screen::CharAt(program, c, row));
  return out;
}

// The headless host feeds the next command whenever the program polls with nothing pending, and
// the reader polls again before it acts on what it just read (the mouse after a key, the
// keyboard while it throws away keys after a picture). A short pause after each key and mouse
// command lets the program act on it before the next command is taken.
inline std::string Settle(const std::string& script) {
  std::string out;
  std::size_t pos = 0;
  while (pos < script.size()) {
    std::size_t end = script.find('\n', pos);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    out += line + "\n";
    const std::string verb = line.substr(0, line.find(' '));
    if (verb == "key" || verb == "click" || verb == "press" || verb == "release") {
      out += "wait 30\n";
    }
  }
  return out;
}

}  // namespace testsupport
