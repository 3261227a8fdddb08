// The bell's short tone. The audio device is open only while a tone plays, so a window that
// never rings has no audio thread and no wake-ups from one; without sound the flash is left.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>

namespace sdl {

class BellTone {
 public:
  using Clock = std::chrono::steady_clock;

  BellTone() = default;
  ~BellTone();
  BellTone(const BellTone&) = delete;
  BellTone& operator=(const BellTone&) = delete;

  // Starts a tone; false where there is no sound (then it is not tried again).
  bool Ring(Clock::time_point now);
  // When the device is to be closed, while a tone plays.
  std::optional<Clock::time_point> Due() const;
  // Closes the device once its tone has played.
  void Settle(Clock::time_point now);
  bool Playing() const { return device_ != 0; }

  static constexpr auto kLength = std::chrono::milliseconds(100);

 private:
  void Close();

  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;
  Clock::time_point closeAt_{};
};

}  // namespace sdl
