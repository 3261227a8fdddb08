// Loads the window module with the dynamic loader and checks that it belongs to this program.
#include "hosts/common/window_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <system_error>

#ifndef VX11_VERSION
#define VX11_VERSION "0"
#endif

namespace hosts {

const WindowEntry* LoadWindowModule(const std::vector<std::filesystem::path>& candidates,
                                    std::string& problem) {
  for (const std::filesystem::path& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // The module stays loaded to the end of the process: SDL leaves handlers behind.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* error = ::dlerror();
      problem = "cannot load the window module: " + std::string(error ? error : path.string());
      return nullptr;
    }
    const auto entryFunction =
        reinterpret_cast<WindowEntryFunction>(::dlsym(module, kWindowEntrySymbol));
    const WindowEntry* entry = entryFunction ? entryFunction() : nullptr;
    if (entry == nullptr || entry->interfaceVersion != kWindowInterfaceVersion ||
        entry->programVersion == nullptr || std::strcmp(entry->programVersion, VX11_VERSION) != 0) {
      problem = "the window module " + path.string() + " does not belong to vx11 " VX11_VERSION;
      return nullptr;
    }
    return entry;
  }
  problem = std::string("this vx11 has no window module (") + kWindowModuleFile +
            "; the package vx11-sdl installs it)";
  return nullptr;
}

}  // namespace hosts
