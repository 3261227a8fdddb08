// The window host: presents frames at the Pc's ticks and feeds SDL's events into the Pc.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "hosts/render/display.h"
#include "hosts/sdl/sdl_window.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace sdl {

class SdlHost : public platform::Host {
 public:
  using ClockSource = std::function<platform::Clock::time_point()>;

  // Screenshots go into `screenshotFolder`. The clock is the real one except in tests.
  SdlHost(
      Window& window, std::filesystem::path screenshotFolder,
      ClockSource clock = [] { return platform::Clock::now(); });

  // Renders again only when the Pc's display changed or a blink phase it shows turned.
  void Present(const platform::Pc& pc) override;
  // Sleeps in SDL_WaitEventTimeout until an event that gives the Pc input, or the deadline.
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override;
  platform::Clock::time_point Now() const override { return clock_(); }

  // How many frames were rendered so far.
  int Renders() const { return renders_; }

 private:
  // Returns whether the event gave the Pc something (a key, the mouse, a request to close).
  bool Handle(platform::Pc& pc, const SDL_Event& event);
  bool HandleKeyDown(platform::Pc& pc, const SDL_Keysym& keysym);
  void MoveMouse(platform::Pc& pc, int windowX, int windowY);
  void Button(platform::Pc& pc, platform::MouseButton button, bool down);
  bool ReleaseHeldButtons(platform::Pc& pc);

  Window& window_;
  std::filesystem::path screenshotFolder_;
  ClockSource clock_;
  bool haveFrame_ = false;
  std::uint64_t shownVersion_ = 0;
  render::RenderOptions shownOptions_{};
  bool shownUsesBlink_ = false;
  bool shownUsesCursor_ = false;
  bool needsDraw_ = false;
  bool suppressText_ = false;  // the text event of a key press already taken as a key
  // Buttons let go before the program saw them pressed: the release waits until it has (or a
  // quarter of a second), so a quick click is never lost between two polls of the driver.
  std::uint8_t heldReleases_ = 0;
  platform::Clock::time_point heldSince_{};
  int renders_ = 0;
  bool keyPassGiven_ = false;  // one pass given to a key fed but not yet taken
};

}  // namespace sdl
