// How long a host may sleep: the Pc's deadline while the program is busy, and once it has
// settled and only waits for input, until input or the next change the screen makes by itself.
#pragma once

#include <cstdint>
#include <optional>

#include "hosts/common/frame_tracker.h"
#include "platform/pc.h"

namespace hosts {

enum class WakeKind : std::uint8_t {
  Deadline,    // the Pc's deadline: a retrace, a timed step, a poll loop still busy
  BlinkPhase,  // the next blink phase of the frame shown; input sooner
  InputOnly,   // nothing on the screen can change before input
};

struct Wake {
  WakeKind kind = WakeKind::Deadline;
  platform::Clock::time_point at{};  // unused for InputOnly
};

class IdleRule {
 public:
  // At the start of every wait: whether the host gave the Pc input since the last one. A wait
  // counts as quiet only in a later tick than the one before it: a wait that ended early (a
  // page woken a moment before its deadline) leaves the program polling in the same tick, maybe
  // between reading a key and acting on it, as a menu asks the mouse first.
  void BeginWait(const platform::Pc& pc, bool fedSinceLastWait);
  // When to wake. The program has settled once it waited twice with no input and no change to
  // the screen; then a key poll, a mouse poll with nothing unseen, or a blocking key read may
  // sleep until input. A timed notice on the screen (Pc::Ticking), a button held down (the
  // program may scroll at the frame rate), a held release and a retrace wait keep the Pc's
  // deadline. `frame` is what the host shows; none
  // where the screen shows blink phases by itself (a terminal).
  Wake Plan(const platform::Pc& pc, platform::Deadline deadline, bool buttonsBusy,
            const FrameTracker* frame) const;
  bool Settled() const { return quietWaits_ >= kQuietWaitsBeforeSleep; }

  static constexpr int kQuietWaitsBeforeSleep = 2;

 private:
  std::uint64_t lastVersion_ = 0;
  std::int64_t lastTick_ = -1;
  int quietWaits_ = 0;
};

}  // namespace hosts
