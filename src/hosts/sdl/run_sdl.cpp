// The window run: SDL up, the reader on a Pc driven by the window host, SDL down, the report.
#include "hosts/sdl/run_sdl.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "hosts/common/run_reader.h"
#include "hosts/common/time_of_day.h"
#include "hosts/common/window_module.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/sdl_options.h"
#include "hosts/sdl/sdl_window.h"

namespace sdl {

namespace {

// Without a driver named by the user, SDL tries one after another and complains on the way:
// with only an X display it is told to use X, and with no display at all nothing is tried.
std::optional<std::string> ChooseVideoDriver() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (set("SDL_VIDEODRIVER")) return std::nullopt;
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    return std::string("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  if (!set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return std::nullopt;
}

// SDL falls back on drivers that draw nowhere when it finds no display (no server behind
// DISPLAY, for one): a window there would run unseen, so it counts as no window.
std::optional<std::string> InvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
    return "no display answers (SDL has only its '" + name + "' video driver, which shows nothing)";
  }
  return std::nullopt;
}

}  // namespace

int RunSdl(platform::PcConfig& config, std::string& whyNoWindow) {
  const SdlOptions options = OptionsFromEnvironment();
  // The Pc keeps its own 70 Hz: a present must never wait for the monitor's refresh.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (const auto missing = ChooseVideoDriver()) {
    whyNoWindow = *missing;
    return hosts::kNoWindow;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    whyNoWindow = SDL_GetError();
    return hosts::kNoWindow;
  }
  if (const auto invisible = InvisibleDriver()) {
    whyNoWindow = *invisible;
    SDL_Quit();
    return hosts::kNoWindow;
  }
  std::unique_ptr<Window> window = Window::Open(options, whyNoWindow);
  if (!window) {
    SDL_Quit();
    return hosts::kNoWindow;
  }
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) here = ".";
  SdlHost host(*window, here);
  config.timeOfDayAtStart = hosts::LocalTimeOfDay();
  hosts::RunSteps steps;
  steps.teardown = [&window] {
    window.reset();
    SDL_Quit();
  };
  return hosts::RunReader(host, std::move(config), steps);
}

}  // namespace sdl
