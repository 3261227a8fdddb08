// Choosing how pictures are drawn: the option's words, kitty from the environment, sixels from
// the device attributes answer, and half blocks whenever images are not built in or not found.
#include "hosts/terminal/graphics_mode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace terminal {
namespace {

// The match is exact in case and in length: "Sixel", "sixels" and "half" are refused just as the
// empty word is, so folding case or accepting a prefix would fail here.
TEST(GraphicsMode, OptionWords) {
  struct Case {
    const char* text;
    // An unknown word gives nullopt rather than falling back to Auto, so the caller can tell a
    // mistyped option from a real choice.
    std::optional<GraphicsChoice> choice;
  };
  const Case cases[] = {
      {"auto", GraphicsChoice::Auto},
      {"halfblock", GraphicsChoice::HalfBlock},
      {"sixel", GraphicsChoice::Sixel},
      {"kitty", GraphicsChoice::Kitty},
      {"", std::nullopt},
      {"Sixel", std::nullopt},
      {"sixels", std::nullopt},
      {"half", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseGraphicsChoice(c.text), c.choice) << c.text;
}

// The rows fix the order of the decisions. Missing image support beats every choice, and an
// explicit choice beats detection. Under Auto, signs of kitty come before sixels: xterm-kitty with
// the vt340 attributes gives kitty.
TEST(GraphicsMode, DetectionFromTheEnvironmentAndTheDeviceAttributes) {
  using enum GraphicsChoice;
  // The k prefix keeps these modes apart from HalfBlock, Sixel and Kitty, which the using enum
  // brings in as choices.
  constexpr GraphicsMode kHalf = GraphicsMode::HalfBlock, kSixel = GraphicsMode::Sixel,
                         kKitty = GraphicsMode::Kitty;
  struct Case {
    const char* name;
    GraphicsChoice choice;
    // As the rows fill it: TERM, TERM_PROGRAM, whether KITTY_WINDOW_ID is set, and whether a
    // multiplexer such as tmux or screen lies between. That last flag rules out kitty only; tmux
    // announcing sixels still gets them.
    GraphicsEnvironment environment;
    std::optional<std::vector<int>> attributes;  // none: the terminal did not answer
    bool imagesBuilt;
    GraphicsMode mode;
  };
  // Attribute 4, anywhere after the first value, announces sixels. Of these three lists only vt340
  // has it, so vt100 and xterm lead to half blocks under Auto unless the environment points to
  // kitty.
  const std::vector<int> vt100{1, 2};
  const std::vector<int> xterm{64, 1, 2, 6, 9, 15, 16, 17, 18, 21, 22, 28};
  const std::vector<int> vt340{63, 1, 2, 4, 6, 9, 15, 22};
  const Case cases[] = {
      {"xterm without sixels", Auto, {"xterm-256color", "", false, false}, xterm, true, kHalf},
      {"xterm as a VT340", Auto, {"xterm", "", false, false}, vt340, true, kSixel},
      {"a VT100", Auto, {"vt100", "", false, false}, vt100, true, kHalf},
      {"no answer", Auto, {"xterm-256color", "", false, false}, std::nullopt, true, kHalf},
      {"an empty answer", Auto, {"xterm", "", false, false}, std::vector<int>{}, true, kHalf},
      // A VT132 answers 4;6: the first value is the terminal's class, not an attribute.
      {"a VT132's class 4", Auto, {"vt132", "", false, false}, std::vector<int>{4, 6}, true, kHalf},
      {"TERM xterm-kitty", Auto, {"xterm-kitty", "", false, false}, std::nullopt, true, kKitty},
      {"TERM xterm-ghostty", Auto, {"xterm-ghostty", "", false, false}, vt100, true, kKitty},
      {"TERM_PROGRAM kitty", Auto, {"xterm-256color", "kitty", false, false}, vt100, true, kKitty},
      {"TERM_PROGRAM ghostty",
       Auto,
       {"xterm-256color", "ghostty", false, false},
       vt100,
       true,
       kKitty},
      {"KITTY_WINDOW_ID", Auto, {"xterm-256color", "", true, false}, vt100, true, kKitty},
      {"kitty before sixels", Auto, {"xterm-kitty", "", true, false}, vt340, true, kKitty},
      // Inside tmux the outer kitty's variables are inherited, but its images do not pass.
      {"kitty's variables in tmux",
       Auto,
       {"tmux-256color", "tmux", true, true},
       vt100,
       true,
       kHalf},
      {"TERM_PROGRAM kitty in screen", Auto, {"screen", "kitty", false, true}, vt100, true, kHalf},
      {"tmux announcing sixels", Auto, {"tmux-256color", "tmux", false, true}, vt340, true, kSixel},
      {"WezTerm announcing sixels",
       Auto,
       {"xterm-256color", "WezTerm", false, false},
       vt340,
       true,
       kSixel},
      {"sixel chosen", Sixel, {"xterm-256color", "", false, false}, std::nullopt, true, kSixel},
      {"kitty chosen", Kitty, {"xterm", "", false, false}, vt340, true, kKitty},
      {"half blocks chosen", HalfBlock, {"xterm-kitty", "kitty", true, false}, vt340, true, kHalf},
      // Without libchafa every choice draws half blocks.
      {"auto, no libchafa", Auto, {"xterm-kitty", "kitty", true, false}, vt340, false, kHalf},
      {"sixel, no libchafa", Sixel, {"xterm", "", false, false}, vt340, false, kHalf},
      {"kitty, no libchafa", Kitty, {"xterm-kitty", "", false, false}, std::nullopt, false, kHalf},
  };
  for (const Case& c : cases) {
    // The span only views the row's vector. That is sound because cases outlives the loop.
    std::optional<std::span<const int>> attributes;
    // No answer stays nullopt, while an empty answer becomes a span of length zero, so
    // ChooseGraphics meets both forms.
    if (c.attributes) attributes = *c.attributes;
    // Comparing names instead of enum values makes a failure readable.
    EXPECT_EQ(GraphicsModeName(ChooseGraphics(c.choice, c.environment, attributes, c.imagesBuilt)),
              GraphicsModeName(c.mode))
        << c.name;
  }
}

// Asking needs both image support and a choice other than HalfBlock. Sixel and Kitty ask too,
// although the table above shows that their mode holds whatever the attributes say.
TEST(GraphicsMode, TheTerminalIsAskedOnlyWhereImagesMayBeDrawn) {
  struct Case {
    GraphicsChoice choice;
    bool imagesBuilt;
    bool asks;
  };
  const Case cases[] = {
      {GraphicsChoice::Auto, true, true},        {GraphicsChoice::Sixel, true, true},
      {GraphicsChoice::Kitty, true, true},       {GraphicsChoice::HalfBlock, true, false},
      {GraphicsChoice::Auto, false, false},      {GraphicsChoice::Sixel, false, false},
      {GraphicsChoice::HalfBlock, false, false},
  };
  for (const Case& c : cases) {
    // The rows have no names, so a failure is identified by the choice's number and the flag.
    EXPECT_EQ(AsksTerminal(c.choice, c.imagesBuilt), c.asks)
        << static_cast<int>(c.choice) << " " << c.imagesBuilt;
  }
}

}  // namespace
}  // namespace terminal
