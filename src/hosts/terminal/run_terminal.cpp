// The terminal run: host, Pc and reader, then the report once the terminal is the user's again.
#include "hosts/terminal/run_terminal.h"

#include <clocale>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

#include "hosts/terminal/terminal_host.h"
#include "shell/entry.h"

namespace terminal {

namespace {

std::chrono::milliseconds LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  const auto sinceSecond = std::chrono::duration_cast<std::chrono::milliseconds>(
      now - std::chrono::system_clock::from_time_t(seconds));
  return std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
         std::chrono::seconds(local.tm_sec) + sinceSecond;
}

}  // namespace

int RunTerminal(platform::PcConfig config, const TerminalOptions& options) {
  const std::optional<GraphicsChoice> graphics = ParseGraphicsChoice(options.graphics);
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
  config.timeOfDayAtStart = LocalTimeOfDay();
  const bool mouse = config.mousePresent;
  auto host = std::make_unique<TerminalHost>(std::move(session), mouse, *graphics);
  shell::RunOutcome outcome;
  try {
    platform::Pc pc(*host, std::move(config));
    outcome = shell::RunProgram(pc);
  } catch (...) {
    host.reset();  // the terminal back before the failure is told
    throw;
  }
  host.reset();
  shell::ReportOutcome(outcome);
  return outcome.exitCode;
}

}  // namespace terminal
