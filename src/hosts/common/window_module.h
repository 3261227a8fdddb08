// What the program and its window module agree on: the module's one exported entry and the
// version of that agreement, checked when the module is loaded.
#pragma once

#include <string>

#include "platform/pc.h"

namespace hosts {

// Raised whenever the entry or anything it passes changes shape.
inline constexpr int kWindowInterfaceVersion = 1;

inline constexpr const char* kWindowModuleFile = "vx11-sdl.so";
inline constexpr const char* kWindowEntrySymbol = "vx11_window_module";

struct WindowEntry {
  int interfaceVersion;
  const char* programVersion;  // the module runs only with the program it was built with
  // Runs the reader in a window and returns the exit status. When no window can really be shown
  // here it returns kNoWindow with the reason, before anything of `config` is used.
  int (*run)(platform::PcConfig& config, std::string& whyNoWindow);
};

inline constexpr int kNoWindow = -1;

using WindowEntryFunction = const WindowEntry* (*)();

}  // namespace hosts
