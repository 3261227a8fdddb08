// The window module's exported version and entry: the program loads this file, checks the
// version, then calls the entry to run the reader in a window.
#include "hosts/common/window_module.h"
#include "hosts/sdl/run_sdl.h"

#ifndef VX11_VERSION
#define VX11_VERSION "0"
#endif

namespace {

int Run(platform::PcConfig& config, std::string& whyNoWindow) {
  return sdl::RunSdl(config, whyNoWindow);
}

}  // namespace

// Plain data, constant-initialised: the program reads both without running any code of ours.
extern "C" __attribute__((
    visibility("default"))) constinit const hosts::WindowModuleVersion vx11_window_module_version{
    hosts::kWindowInterfaceVersion, VX11_VERSION};
extern "C"
    __attribute__((visibility("default"))) constinit const hosts::WindowEntry vx11_window_module{
        hosts::kWindowInterfaceVersion, VX11_VERSION, &Run};
