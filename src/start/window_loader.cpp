// Loads the window module with the dynamic loader and checks that it belongs to this program
// before any of its code runs.
#include "start/window_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <system_error>

#ifndef VX11_VERSION
#define VX11_VERSION "0"
#endif

namespace start {

namespace {

// Whether the module's version datum is this program's: the agreement and the program version.
bool SameBuild(const hosts::WindowModuleVersion* version) {
  return version != nullptr && version->interfaceVersion == hosts::kWindowInterfaceVersion &&
         ::memchr(version->programVersion, 0, sizeof version->programVersion) != nullptr &&
         std::strcmp(version->programVersion, VX11_VERSION) == 0;
}

}  // namespace

const hosts::WindowEntry* LoadWindowModule(const std::vector<std::filesystem::path>& candidates,
                                           std::string& problem) {
  for (const std::filesystem::path& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // Bound lazily, so that nothing of it is resolved or run before its version is read. The
    // module stays loaded to the end of the process: SDL leaves handlers behind.
    void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
      const char* error = ::dlerror();
      problem = "cannot load the window module: " + std::string(error ? error : path.string());
      return nullptr;
    }
    const auto* version = static_cast<const hosts::WindowModuleVersion*>(
        ::dlsym(module, hosts::kWindowVersionSymbol));
    const auto* entry =
        SameBuild(version)
            ? static_cast<const hosts::WindowEntry*>(::dlsym(module, hosts::kWindowEntrySymbol))
            : nullptr;
    if (entry == nullptr || entry->interfaceVersion != hosts::kWindowInterfaceVersion ||
        entry->run == nullptr) {
      ::dlclose(module);
      problem = "the window module " + path.string() + " does not belong to vx11 " VX11_VERSION;
      return nullptr;
    }
    return entry;
  }
  problem = std::string("this vx11 has no window module (") + hosts::kWindowModuleFile +
            "; the package vx11-sdl installs it)";
  return nullptr;
}

}  // namespace start
