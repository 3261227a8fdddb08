// Mouse buttons between the user's device and the program.
#include "hosts/common/button_gate.h"

namespace hosts {

namespace {
// Tracks the buttons in two masks, one bit each: what the user holds, and releases parked until
// the program has seen the press. Release either passes the change to the Pc or parks it in held_,
// and LetGoHeld, called at each wait, delivers what is parked. Each MouseButton value must
// therefore be a bit of its own.
constexpr std::uint8_t Bit(platform::MouseButton button) {
  return static_cast<std::uint8_t>(button);
}
constexpr platform::MouseButton kButtons[] = {platform::MouseButton::Left,
                                              platform::MouseButton::Right};
}  // namespace

void ButtonGate::Press(platform::Pc& pc, platform::MouseButton button, platform::Clock::time_point,
                       bool reveal) {
  held_ &= static_cast<std::uint8_t>(~Bit(button));  // pressed again: it stays down
  down_ |= Bit(button);
  pc.SetMouseButton(button, true, reveal);
}

void ButtonGate::Release(platform::Pc& pc, platform::MouseButton button,
                         platform::Clock::time_point now, bool reveal) {
  down_ &= static_cast<std::uint8_t>(~Bit(button));
  if (pc.MouseChangeUnseen() && pc.CurrentWait() != platform::WaitKind::None) {
    // The hold is timed from the first parked release; a second button let go meanwhile shares
    // that start.
    if (held_ == 0) heldSince_ = now;
    held_ |= Bit(button);
    return;
  }
  pc.SetMouseButton(button, false, reveal);
}

bool ButtonGate::ReleaseAll(platform::Pc& pc, platform::Clock::time_point now) {
  bool any = false;
  for (const auto button : kButtons) {
    if (down_ & Bit(button)) {
      Release(pc, button, now);
      any = true;
    }
  }
  return any;
}

bool ButtonGate::LetGoHeld(platform::Pc& pc, platform::Clock::time_point now) {
  if (held_ == 0) return false;
  const bool retrace = pc.CurrentWait() == platform::WaitKind::None;
  // With the press still unseen outside a retrace wait, a release parked at 100 ms stays parked
  // until 350 ms.
  if (!retrace && pc.MouseChangeUnseen() && now - heldSince_ < kLongestHold) return false;
  for (const auto button : kButtons) {
    if (held_ & Bit(button)) pc.SetMouseButton(button, false);
  }
  held_ = 0;
  return true;
}

}  // namespace hosts
