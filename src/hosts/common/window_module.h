// What the program and its window module agree on: the module's exported version and entry,
// the version checked before any of the module's code runs.
#pragma once

#include <cstddef>
#include <string>

#include "platform/pc.h"

namespace hosts {

// Raised whenever the entry or anything it passes changes shape.
inline constexpr int kWindowInterfaceVersion = 1;

inline constexpr const char* kWindowModuleFile = "vx11-sdl.so";
// Both exported as plain data, so that reading them runs none of the module's code: its version
// (read and checked first) and its entry.
inline constexpr const char* kWindowVersionSymbol = "vx11_window_module_version";
inline constexpr const char* kWindowEntrySymbol = "vx11_window_module";

inline constexpr std::size_t kProgramVersionBytes = 32;

struct WindowModuleVersion {
  int interfaceVersion;
  char programVersion[kProgramVersionBytes];  // ended by a zero byte
};

struct WindowEntry {
  int interfaceVersion;
  const char* programVersion;  // the module runs only with the program it was built with
  // Runs the reader in a window and returns the exit status. When no window can really be shown
  // here it returns kNoWindow with the reason, before anything of `config` is used.
  int (*run)(platform::PcConfig& config, std::string& whyNoWindow);
};

inline constexpr int kNoWindow = -1;

}  // namespace hosts
