// A Pc in virtual time with a Program on it, set up as the reader has it once the menu is up.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/host.h"
#include "platform/pc.h"
#include "program.h"

namespace benchsupport {

// Virtual time: every wait ends at once at its deadline. A poll for input can be answered with
// a key, so a picture that waits for one goes on.
class BenchHost : public platform::Host {
 public:
  void Present(const platform::Pc&) override { ++presents_; }
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override;
  platform::Clock::time_point Now() const override { return now_; }

  void AnswerPollsWith(std::optional<platform::Key> key) { answer_ = key; }
  long Presents() const { return presents_; }
  long RetraceWaits() const { return retraceWaits_; }

 private:
  platform::Clock::time_point now_{};
  std::optional<platform::Key> answer_;
  long presents_ = 0;
  long retraceWaits_ = 0;
};

// The reader's state after start-up: the decoder table, the directory of the issue in
// `folder`, the default colours, colour text memory, and the mouse pointer shown.
struct BenchMachine {
  explicit BenchMachine(const std::filesystem::path& folder);
  BenchHost host;
  platform::Pc pc;
  std::unique_ptr<Program> program;
};

// The directory index of an entry, which must be there.
int EntryIndex(const Program& program, const char* name);

}  // namespace benchsupport
