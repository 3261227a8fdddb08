// The terminal run: host, Pc and reader, then the report once the terminal is the user's again.
#include "hosts/terminal/run_terminal.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "hosts/common/run_reader.h"
#include "hosts/common/time_of_day.h"
#include "hosts/terminal/colour_query.h"
#include "hosts/terminal/multiplexer.h"
#include "hosts/terminal/terminal_host.h"

namespace terminal {

int RunTerminal(platform::PcConfig config, const TerminalOptions& options) {
  const std::optional<GraphicsChoice> graphics = ParseGraphicsChoice(options.graphics);
  std::optional<ColourDepth> colours;
  if (!options.colours.empty()) {
    colours = ParseColourChoice(options.colours);
    if (!colours) {
      std::fprintf(stderr, "vx11: unknown colours '%s' (8, 256 or direct)\n",
                   options.colours.c_str());
      return 2;
    }
  }
  if (!graphics) {
    std::fprintf(stderr, "vx11: unknown graphics '%s' (auto, halfblock, sixel or kitty)\n",
                 options.graphics.c_str());
    return 2;
  }
  if ((*graphics == GraphicsChoice::Sixel || *graphics == GraphicsChoice::Kitty) &&
      !ImagesBuilt()) {
    std::fprintf(stderr, "vx11: this build draws pictures as half blocks only (no libchafa)\n");
  }
  std::setlocale(LC_CTYPE, "");  // for the widths of the glyphs the page shows
  std::string error;
  auto session = TerminalSession::Open(error);
  if (!session) {
    std::fprintf(stderr, "vx11: %s\n", error.c_str());
    return 1;
  }
  config.timeOfDayAtStart = hosts::LocalTimeOfDay();
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value ? value : "");
  };
  // Without mouse reports the reader has no mouse driver at all, as with --no-mouse.
  config.mousePresent = ReportsMouse(config.mousePresent, options.mouseAsked,
                                     UnderGnuScreen(variable("STY"), variable("TMUX")));
  const bool mouse = config.mousePresent;
  auto host = std::make_unique<TerminalHost>(std::move(session), mouse, *graphics, colours);
  hosts::RunSteps steps;
  steps.teardown = [&host] { host.reset(); };
  return hosts::RunReader(*host, std::move(config), steps);
}

}  // namespace terminal
