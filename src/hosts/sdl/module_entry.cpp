// The window module's one exported entry: the program loads this file and calls it to run the
// reader in a window.
#include "hosts/common/window_module.h"
#include "hosts/sdl/run_sdl.h"

#ifndef VX11_VERSION
#define VX11_VERSION "0"
#endif

namespace {

int Run(platform::PcConfig& config, std::string& whyNoWindow) {
  return sdl::RunSdl(config, whyNoWindow);
}

constexpr hosts::WindowEntry kEntry{hosts::kWindowInterfaceVersion, VX11_VERSION, &Run};

}  // namespace

extern "C" __attribute__((visibility("default"))) const hosts::WindowEntry* vx11_window_module() {
  return &kEntry;
}
