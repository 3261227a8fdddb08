// The one virtual interface of the program: what a host (terminal, window, script) offers the Pc.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

class Pc;

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

class Host {  // the only virtual interface in the program
 public:
  virtual ~Host() = default;
  virtual void Present(const Pc&) = 0;  // show the current screen if it changed
  virtual void WaitForInput(
      Pc&, Deadline) = 0;  // block until an event or the deadline; feed events into the Pc
  virtual Clock::time_point Now() const = 0;  // real time, or virtual time in the headless host
  // Before `size` bytes at `offset` are read from the issue folder's file `name`: a host whose
  // files arrive over a network waits here until those bytes are there.
  virtual void BeforeRead(std::string_view /*name*/, std::uint64_t /*offset*/,
                          std::size_t /*size*/) {}
};

}  // namespace platform
