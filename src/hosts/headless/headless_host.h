// The headless host: virtual time, input from a script, dumps of the screen.
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "hosts/headless/script.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace headless {

class HeadlessHost : public platform::Host {
 public:
  // SIGTERM, SIGHUP and SIGINT end the run as "LOGOUT" does while the host lives.
  explicit HeadlessHost(std::vector<Command> commands);
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override;
  platform::Clock::time_point Now() const override { return now_; }

  // After the program has ended: the dumps still in the script, on the final screen.
  void Finish(const platform::Pc& pc);
  bool Failed() const { return failed_; }

 private:
  bool RunDump(const platform::Pc& pc, const DumpCommand& dump);

  std::vector<Command> commands_;
  std::size_t next_ = 0;
  platform::Clock::time_point now_{};
  std::optional<platform::Clock::time_point> waitUntil_;
  std::optional<platform::MouseButton> pendingRelease_;
  bool pendingForATick_ = false;
  bool settle_ = false;
  bool failed_ = false;
  std::array<struct sigaction, 3> previous_{};  // the close signals' handlers before the host
};

// Writes one dump of the Pc's display to a file (the formats of the script's dump commands).
bool WriteDump(const platform::Pc& pc, DumpKind kind, const std::string& path);

}  // namespace headless
