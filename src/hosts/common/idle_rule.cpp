// When a host may sleep past the Pc's deadline.
#include "hosts/common/idle_rule.h"

#include <algorithm>

namespace hosts {

void IdleRule::BeginWait(const platform::Pc& pc, bool fedSinceLastWait) {
  const std::int64_t tick = pc.Tick();
  if (fedSinceLastWait || pc.Version() != lastVersion_) {
    quietWaits_ = 0;
  } else if (tick != lastTick_) {
    quietWaits_ = std::min(quietWaits_ + 1, kQuietWaitsBeforeSleep);
  }
  lastVersion_ = pc.Version();
  lastTick_ = tick;
}

Wake IdleRule::Plan(const platform::Pc& pc, platform::Deadline deadline, bool buttonsBusy,
                    const FrameTracker* frame) const {
  const Wake busy{WakeKind::Deadline, deadline};
  if (!Settled() || buttonsBusy || pc.Ticking()) return busy;
  switch (pc.CurrentWait()) {
    case platform::WaitKind::BlockingKeyRead:
      break;  // only a key ends it; the mouse is not asked
    case platform::WaitKind::Poll:
      if (pc.KeyWaiting() || pc.MouseChangeUnseen()) return busy;
      break;
    case platform::WaitKind::None:
      return busy;  // a retrace wait is timed by nature
  }
  if (frame) {
    if (const auto next = frame->NextChange(pc.Tick())) {
      return {WakeKind::BlinkPhase, pc.TickStart(*next)};
    }
  }
  return {WakeKind::InputOnly, {}};
}

}  // namespace hosts
