// The window host: presents frames at the Pc's ticks and feeds SDL's events into the Pc.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "hosts/common/display.h"
#include "hosts/common/frame_tracker.h"
#include "hosts/common/input_rules.h"
#include "hosts/sdl/bell_tone.h"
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

  // Renders again only when the Pc's display changed or a blink phase it shows turned; the
  // bell flashes the window.
  void Present(const platform::Pc& pc) override;
  // Sleeps until an event that gives the Pc input, or the deadline;
  // once the reader only waits for input, until input or the next blink phase shown.
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override;
  platform::Clock::time_point Now() const override { return clock_(); }

  // How many whole frames were rendered so far; how many times only the cells a blink phase
  // turns were, and how many of those reached the window as only those pixels; how many times
  // the bell flashed the window, and how many of those were heard.
  int Renders() const { return renders_; }
  int PhaseRenders() const { return phaseRenders_; }
  int PhaseDraws() const { return phaseDraws_; }
  int Flashes() const { return flashes_; }
  int Tones() const { return tones_; }

 private:
  // Takes the next event into `event`, waiting up to `timeout` ms (-1: no end) as
  // SDL_WaitEventTimeout does, asleep on the window's X11 connection where it has one;
  // `timeCame` tells a wait that ended with the time from one that ended with no event.
  bool WaitEvent(SDL_Event& event, int timeout, bool& timeCame);
  // Returns whether the event gave the Pc something (a key, the mouse, a request to close).
  bool Handle(platform::Pc& pc, const SDL_Event& event);
  bool HandleKeyDown(platform::Pc& pc, const SDL_Keysym& keysym);
  void MoveMouse(platform::Pc& pc, int windowX, int windowY);
  void Button(platform::Pc& pc, platform::MouseButton button, bool down);
  void StartFlash();
  // A notice in the title bar for a moment (where F12 wrote its screenshot).
  void ShowNotice(const std::string& notice);
  void EndNotice();
  // The flash's end while one shows, or the tone's while one plays.
  std::optional<platform::Clock::time_point> FlashEnd() const;
  void EndBell();

  Window& window_;
  std::filesystem::path screenshotFolder_;
  ClockSource clock_;
  hosts::FrameTracker frame_;
  hosts::InputRules input_;
  bool needsDraw_ = false;
  bool suppressText_ = false;  // the text event of a key press already taken as a key
  render::Frame shown_;        // the frame in the window
  int renders_ = 0;
  int phaseRenders_ = 0;
  int phaseDraws_ = 0;
  int flashes_ = 0;
  int tones_ = 0;
  BellTone tone_;
  std::optional<platform::Clock::time_point> flashSince_;
  std::optional<platform::Clock::time_point> noticeUntil_;
};

}  // namespace sdl
