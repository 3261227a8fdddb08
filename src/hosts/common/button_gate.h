// The held release of a quick click: a button let go before the program saw it pressed stays
// down for the program until it has, so a click is never lost between two polls of the driver.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace hosts {

class ButtonGate {
 public:
  // The button went down or up on the user's device.
  void Press(platform::Pc& pc, platform::MouseButton button, platform::Clock::time_point now,
             bool reveal = true);
  void Release(platform::Pc& pc, platform::MouseButton button, platform::Clock::time_point now,
               bool reveal = true);
  // Lets go of every button the user holds (the window or page lost the focus, where a release
  // would never be seen); whether any was down.
  bool ReleaseAll(platform::Pc& pc, platform::Clock::time_point now);
  // At each wait: the held releases reach the program once it saw the press, after a quarter of
  // a second, or at once while it waits for a retrace (it looks at no button then, and on a PC
  // the button is up long before a fade ends: the click that ends a picture must not reach the
  // menu behind it). Whether any was let go.
  bool LetGoHeld(platform::Pc& pc, platform::Clock::time_point now);
  // A button is down or held down: the program may be scrolling at the frame rate.
  bool Busy() const { return down_ != 0 || held_ != 0; }
  bool Holding() const { return held_ != 0; }
  // When a held release is let go at the latest.
  platform::Clock::time_point HeldUntil() const { return heldSince_ + kLongestHold; }

  static constexpr auto kLongestHold = std::chrono::milliseconds(250);

 private:
  std::uint8_t down_ = 0;  // as the user holds them
  std::uint8_t held_ = 0;  // let go, but still down for the program
  platform::Clock::time_point heldSince_{};
};

}  // namespace hosts
