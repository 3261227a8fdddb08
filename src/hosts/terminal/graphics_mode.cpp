// Choosing the picture mode from the option, the environment and the terminal's answer.
#include "hosts/terminal/graphics_mode.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace terminal {

namespace {

// Decides how pictures are drawn by combining the user's choice, the environment variables and the
// terminal's reply. The variables are gathered into a GraphicsEnvironment first, so ChooseGraphics
// and its helpers work on passed values alone. AsksTerminal tells beforehand whether a reply is
// worth requesting, and ChooseGraphics takes the reply, or none, afterwards.
bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

// The match is exact and case-sensitive; "Sixel" gives none.
std::optional<GraphicsChoice> ParseGraphicsChoice(std::string_view text) {
  if (text == "auto") return GraphicsChoice::Auto;
  if (text == "halfblock") return GraphicsChoice::HalfBlock;
  if (text == "sixel") return GraphicsChoice::Sixel;
  if (text == "kitty") return GraphicsChoice::Kitty;
  return std::nullopt;
}

std::string_view GraphicsModeName(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::Sixel:
      return "sixel";
    case GraphicsMode::Kitty:
      return "kitty";
    case GraphicsMode::HalfBlock:
      break;
  }
  return "halfblock";
}

GraphicsEnvironment GraphicsEnvironmentFromProcess() {
  GraphicsEnvironment environment;
  environment.term = Variable("TERM");
  environment.termProgram = Variable("TERM_PROGRAM");
  // An empty KITTY_WINDOW_ID still counts as set, while empty TMUX and STY count as absent.
  environment.kittyWindow = std::getenv("KITTY_WINDOW_ID") != nullptr;
  environment.multiplexer = !Variable("TMUX").empty() || !Variable("STY").empty();
  return environment;
}

bool KittyFromEnvironment(const GraphicsEnvironment& environment) {
  if (Contains(environment.term, "kitty") || Contains(environment.term, "ghostty")) return true;
  // The order matters: TERM is judged before this line, and the variables that may belong to the
  // outer terminal after it.
  if (environment.multiplexer) return false;
  std::string program = environment.termProgram;
  std::transform(program.begin(), program.end(), program.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return program == "kitty" || program == "ghostty" || environment.kittyWindow;
}

bool AnnouncesSixels(std::span<const int> deviceAttributes) {
  // The first value is the terminal's class (1, 62, 63, 64, 65...), not an attribute.
  return deviceAttributes.size() > 1 &&
         std::find(deviceAttributes.begin() + 1, deviceAttributes.end(), 4) !=
             deviceAttributes.end();
}

bool AsksTerminal(GraphicsChoice choice, bool imagesBuilt) {
  // True for an explicit sixel or kitty as well, although ChooseGraphics does not read the
  // attributes for those.
  return imagesBuilt && choice != GraphicsChoice::HalfBlock;
}

GraphicsMode ChooseGraphics(GraphicsChoice choice, const GraphicsEnvironment& environment,
                            std::optional<std::span<const int>> deviceAttributes,
                            bool imagesBuilt) {
  if (!imagesBuilt) return GraphicsMode::HalfBlock;
  switch (choice) {
    case GraphicsChoice::HalfBlock:
      return GraphicsMode::HalfBlock;
    case GraphicsChoice::Sixel:
      return GraphicsMode::Sixel;
    case GraphicsChoice::Kitty:
      return GraphicsMode::Kitty;
    case GraphicsChoice::Auto:
      break;
  }
  // Kitty is tested first, so it wins where the terminal also announces sixels.
  if (KittyFromEnvironment(environment)) return GraphicsMode::Kitty;
  if (deviceAttributes && AnnouncesSixels(*deviceAttributes)) return GraphicsMode::Sixel;
  return GraphicsMode::HalfBlock;
}

}  // namespace terminal
