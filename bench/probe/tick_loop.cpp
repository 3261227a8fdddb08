// A process that only sleeps and wakes at a steady rate: what one wake-up costs this machine,
// the floor under any host's idle figures at that rate.
#include <poll.h>

#include <stdexcept>
#include <string>

#include "probe/probe.h"

namespace probe {

int TickLoop(const Arguments& args) {
  if (args.size() != 1) throw std::invalid_argument("usage: ticks MILLISECONDS");
  const int period = std::stoi(args[0]);
  if (period <= 0) throw std::invalid_argument("the period is at least 1 ms");
  while (true) ::poll(nullptr, 0, period);
}

}  // namespace probe
