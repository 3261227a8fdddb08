// The window run: SDL up, the reader on a Pc driven by the window host, SDL down, the report.
#include "hosts/sdl/run_sdl.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/sdl_options.h"
#include "hosts/sdl/sdl_window.h"
#include "shell/entry.h"

namespace sdl {

namespace {

// The local time of day, which seeds the reader's random numbers.
std::chrono::milliseconds TimeOfDayNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return std::chrono::milliseconds(
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000LL + ms);
}

}  // namespace

int RunSdl(platform::PcConfig config) {
  const SdlOptions options = OptionsFromEnvironment();
  // The Pc keeps its own 70 Hz: a present must never wait for the monitor's refresh.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "vx11: cannot open a window: %s (try --frontend=terminal)\n",
                 SDL_GetError());
    return 1;
  }
  shell::RunOutcome outcome;
  {
    std::string error;
    const auto window = Window::Open(options, error);
    if (!window) {
      std::fprintf(stderr, "vx11: cannot open a window: %s (try --frontend=terminal)\n",
                   error.c_str());
      SDL_Quit();
      return 1;
    }
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) here = ".";
    SdlHost host(*window, here);
    config.timeOfDayAtStart = TimeOfDayNow();
    platform::Pc pc(host, std::move(config));
    outcome = shell::RunProgram(pc);
  }
  SDL_Quit();
  shell::ReportOutcome(outcome);
  return outcome.exitCode;
}

}  // namespace sdl
