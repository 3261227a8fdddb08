// Reading the window's settings from the environment.
#include "hosts/sdl/sdl_options.h"

#include <cstdlib>
#include <string_view>

namespace sdl {

namespace {
// Turns three environment strings into window settings. Only the exact lower-case words in IsOn
// switch a setting on, so TRUE counts as off, as does an unset variable.
bool IsOn(const char* value) {
  if (!value) return false;
  const std::string_view v = value;
  return v == "1" || v == "yes" || v == "on" || v == "true";
}
}  // namespace

SdlOptions ParseOptions(const char* grab, const char* scale, const char* fullscreen) {
  SdlOptions options;
  options.grabKeyboard = IsOn(grab);
  // Any other value, Integer included, silently keeps the default scale.
  if (scale && std::string_view(scale) == "integer") options.scale = ScaleMode::Integer;
  options.fullscreen = IsOn(fullscreen);
  return options;
}

SdlOptions OptionsFromEnvironment() {
  return ParseOptions(std::getenv("VX11_SDL_GRAB"), std::getenv("VX11_SDL_SCALE"),
                      std::getenv("VX11_SDL_FULLSCREEN"));
}

}  // namespace sdl
