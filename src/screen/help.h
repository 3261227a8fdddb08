// F1 on every screen: a window over it listing that screen's keys and mouse actions, each in
// Hungarian with an English line under it, closed by any key or click.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct Program;

namespace screen {

enum class HelpScreen : std::uint8_t {
  Menu,
  Viewer,
  ColourEditor,
  Questions,
  SearchPrompt,
  HitList,
  BookmarkList,
  Picture,  // drawn over the picture itself, in the adapter's own letters (see pictures/)
};

// One entry of a help window: what the keys do, in Hungarian and in English.
struct HelpLine {
  std::string_view hungarian;
  std::string_view english;
};

std::span<const HelpLine> HelpLines(HelpScreen screen);

// Shows the screen's help over the page and puts the page back once any key or click came.
// The questions come before the colour scheme, so their help is light grey on black.
void ShowHelp(Program& program, HelpScreen screen);

}  // namespace screen
