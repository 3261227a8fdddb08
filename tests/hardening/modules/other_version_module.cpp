// A window module of another version of the program: its version and entry are plain data, and
// its run leaves a mark (the file VX11_TEST_MARK) if it is ever called.
#include <cstdio>
#include <cstdlib>

#include "hosts/common/window_module.h"

namespace {

int Run(platform::PcConfig&, std::string&) {
  if (const char* mark = std::getenv("VX11_TEST_MARK")) {
    if (std::FILE* file = std::fopen(mark, "w")) std::fclose(file);
  }
  return 0;
}

}  // namespace

extern "C" __attribute__((
    visibility("default"))) constinit const hosts::WindowModuleVersion vx11_window_module_version{
    hosts::kWindowInterfaceVersion, "0.0.1"};
extern "C"
    __attribute__((visibility("default"))) constinit const hosts::WindowEntry vx11_window_module{
        hosts::kWindowInterfaceVersion, "0.0.1", &Run};
