// `fades`: the whole reader started with pictures on, on a host that records every retrace
// wait; the start-up logo's fade in and fade out counted in frames and timed, once in virtual
// time (as the headless host keeps it) and once in real time (as a window or terminal does).
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/host.h"
#include "platform/pc.h"
#include "probe/probe.h"
#include "shell/entry.h"

namespace probe {

namespace {

using platform::Clock;

struct Retrace {
  Clock::time_point at;
  long dacSum;  // the palette as the previous step left it
};

class FadeHost : public platform::Host {
 public:
  explicit FadeHost(bool realTime) : realTime_(realTime), now_(Clock::now()) {}

  void Present(const platform::Pc&) override {}
  platform::Clock::time_point Now() const override { return realTime_ ? Clock::now() : now_; }

  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    if (realTime_) {
      std::this_thread::sleep_until(deadline);
    } else if (deadline > now_) {
      now_ = deadline;
    }
    const bool graphics = pc.IsGraphicsMode();
    if (graphics && !enteredGraphics_) enteredGraphics_ = Now();
    if (pc.CurrentWait() == platform::WaitKind::None) {
      const long sum = std::accumulate(pc.Dac().begin(), pc.Dac().end(), 0L);
      (keyAt_ ? fadeOut_ : fadeIn_).push_back({Now(), sum});
      return;
    }
    if (graphics && !keyAt_) {
      keyAt_ = Now();
      lastFadeInSum_ = std::accumulate(pc.Dac().begin(), pc.Dac().end(), 0L);
      pc.PushKey({' ', 57});
    } else if (!graphics && keyAt_) {
      if (!textAgain_) textAgain_ = Now();
      pc.RequestClose();  // the menu is up: the run is over
    } else if (!graphics && !enteredGraphics_) {
      pc.RequestClose();  // no picture at start: nothing to measure
    }
  }

  void Print(const char* name) const {
    if (!keyAt_ || fadeIn_.empty() || fadeOut_.empty() || !textAgain_) {
      std::printf("%s_fades=none\n", name);
      return;
    }
    // A fade step is a retrace wait followed by a new palette; the steps count as frames when
    // each one shows a different palette than the one before.
    const auto steps = [](const std::vector<Retrace>& waits, long last, bool rising) {
      int distinct = 0;
      for (std::size_t i = 0; i < waits.size(); ++i) {
        const long next = i + 1 < waits.size() ? waits[i + 1].dacSum : last;
        if (rising ? next > waits[i].dacSum : next < waits[i].dacSum) ++distinct;
      }
      return distinct;
    };
    const auto ms = [](Clock::duration d) {
      return std::chrono::duration<double, std::milli>(d).count();
    };
    // From each retrace to the next: one frame at 70 Hz is 14.29 ms.
    std::vector<double> intervals;
    for (const auto* waits : {&fadeIn_, &fadeOut_}) {
      for (std::size_t i = 1; i < waits->size(); ++i) {
        intervals.push_back(ms((*waits)[i].at - (*waits)[i - 1].at));
      }
    }
    std::sort(intervals.begin(), intervals.end());
    const double interval = intervals.empty() ? 0 : intervals[intervals.size() / 2];
    std::printf("%s_fade_in_frames=%zu\n%s_fade_in_steps=%d\n%s_fade_in_span_ms=%.1f\n", name,
                fadeIn_.size(), name, steps(fadeIn_, lastFadeInSum_, true), name,
                ms(fadeIn_.back().at - fadeIn_.front().at));
    std::printf("%s_fade_out_frames=%zu\n%s_fade_out_steps=%d\n%s_fade_out_span_ms=%.1f\n", name,
                fadeOut_.size(), name, steps(fadeOut_, 0, false), name,
                ms(fadeOut_.back().at - fadeOut_.front().at));
    std::printf("%s_frame_interval_ms_median=%.2f\n", name, interval);
  }

 private:
  bool realTime_;
  Clock::time_point now_;
  std::optional<Clock::time_point> enteredGraphics_, keyAt_, textAgain_;
  long lastFadeInSum_ = 0;
  std::vector<Retrace> fadeIn_, fadeOut_;
};

void Run(const std::string& folder, bool realTime, const char* name) {
  FadeHost host(realTime);
  platform::PcConfig config;
  config.directory = folder;
  config.timeOfDayAtStart = std::chrono::hours(12);
  platform::Pc pc(host, config);
  const shell::RunOutcome outcome = shell::RunProgram(pc);
  if (outcome.runtimeError != 0) throw std::runtime_error("the reader stopped with an error");
  host.Print(name);
}

}  // namespace

int ProbeFades(const Arguments& args) {
  if (args.size() != 1) throw std::invalid_argument("usage: fades FOLDER");
  Run(args[0], false, "virtual");
  Run(args[0], true, "real");
  return 0;
}

}  // namespace probe
