// The one virtual interface of the program: what a host (terminal, window, script) offers the Pc.
#pragma once

#include <chrono>

namespace platform {

class Pc;

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

class Host {  // the only virtual interface in the program
 public:
  virtual ~Host() = default;
  virtual void Present(const Pc&) = 0;           // show the current screen if it changed
  virtual void WaitForInput(Pc&, Deadline) = 0;  // block until an event or the deadline; feed events into the Pc
  virtual Clock::time_point Now() const = 0;     // real time, or virtual time in the headless host
};

}  // namespace platform
