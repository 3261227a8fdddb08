// The window's own settings, read from the environment so the reader's options stay as they are.
#pragma once

namespace sdl {

enum class ScaleMode {
  Fit,      // as large as the window allows at 4:3, as a monitor showed both modes (the default)
  Integer,  // pixel-exact: the largest whole multiple that fits, centred
};

struct SdlOptions {
  bool grabKeyboard = false;  // VX11_SDL_GRAB=1: desktop shortcuts reach the reader while focused
  ScaleMode scale = ScaleMode::Fit;  // VX11_SDL_SCALE=fit|integer
  bool fullscreen = false;           // VX11_SDL_FULLSCREEN=1: start in full screen
};

// Reads VX11_SDL_GRAB, VX11_SDL_SCALE and VX11_SDL_FULLSCREEN; unknown values keep the defaults.
SdlOptions OptionsFromEnvironment();

// The same from given values (null for an unset variable).
SdlOptions ParseOptions(const char* grab, const char* scale, const char* fullscreen);

}  // namespace sdl
