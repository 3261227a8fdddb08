// A window module as an earlier program would have made it: its entry is a function that the
// loader had to call to learn its version. Calling it leaves a mark (the file VX11_TEST_MARK).
#include <cstdio>
#include <cstdlib>

#include "hosts/common/window_module.h"

namespace {

int Run(platform::PcConfig&, std::string&) { return 0; }

constexpr hosts::WindowEntry kEntry{hosts::kWindowInterfaceVersion, "0.0.1", &Run};

}  // namespace

extern "C" __attribute__((visibility("default"))) const hosts::WindowEntry* vx11_window_module() {
  if (const char* mark = std::getenv("VX11_TEST_MARK")) {
    if (std::FILE* file = std::fopen(mark, "w")) std::fclose(file);
  }
  return &kEntry;
}
