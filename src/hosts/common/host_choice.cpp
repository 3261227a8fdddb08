// The facts the program's start looks at to choose a host by itself.
#include "hosts/common/host_choice.h"

#include <unistd.h>

#include <cstdlib>

namespace hosts {

bool StartedFromATerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

bool DisplayAnnounced() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

}  // namespace hosts
