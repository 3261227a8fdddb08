// How pictures reach the terminal: half blocks, or sixel or kitty images, chosen on the command
// line or found from the environment and the terminal's answer to the device attributes query.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace terminal {

enum class GraphicsChoice : std::uint8_t { Auto, HalfBlock, Sixel, Kitty };
enum class GraphicsMode : std::uint8_t { HalfBlock, Sixel, Kitty };

// "auto", "halfblock", "sixel" or "kitty"; none for anything else.
std::optional<GraphicsChoice> ParseGraphicsChoice(std::string_view text);
std::string_view GraphicsModeName(GraphicsMode mode);

// What the environment says about the terminal.
struct GraphicsEnvironment {
  std::string term;          // $TERM
  std::string termProgram;   // $TERM_PROGRAM
  bool kittyWindow = false;  // $KITTY_WINDOW_ID is set
  bool multiplexer = false;  // inside tmux or screen ($TMUX, $STY)
};

GraphicsEnvironment GraphicsEnvironmentFromProcess();

// kitty's graphics are known from TERM (xterm-kitty, xterm-ghostty), TERM_PROGRAM or kitty's
// window variable. Inside tmux or screen the outer terminal's variables are still there but its
// images do not pass through, so only TERM counts there.
bool KittyFromEnvironment(const GraphicsEnvironment& environment);

// Attribute 4 of the primary device attributes: the terminal draws sixels.
bool AnnouncesSixels(std::span<const int> deviceAttributes);

// Whether the terminal is asked for its attributes and cell size at the start: when images are
// built in and the choice may draw them.
bool AsksTerminal(GraphicsChoice choice, bool imagesBuilt);

// The mode pictures are drawn in. Without libchafa (`imagesBuilt` false) always half blocks;
// an explicit choice is taken as it is; auto takes kitty when the environment says so, sixels
// when the terminal's device attributes (none if it did not answer) include 4, and half blocks
// otherwise.
GraphicsMode ChooseGraphics(GraphicsChoice choice, const GraphicsEnvironment& environment,
                            std::optional<std::span<const int>> deviceAttributes, bool imagesBuilt);

}  // namespace terminal
