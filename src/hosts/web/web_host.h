// The browser host: draws into the page's canvas at each yield, sleeps in the page until input
// or the next frame, and takes the page's keys, pointer and close request.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/common/display.h"
#include "hosts/common/frame_tracker.h"
#include "hosts/common/input_rules.h"
#include "hosts/web/browser_files.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace web {

class WebHost : public platform::Host {
 public:
  explicit WebHost(BrowserFiles& files);

  // Nothing reaches the screen before the browser gets control again, so the frame is drawn
  // just before each sleep instead.
  void Present(const platform::Pc&) override {}
  // Draws what changed, rings the page's bell, stores changed files, then sleeps once in the
  // page: until input or the deadline, at the first animation frame past it. A reader that
  // only waits for input sleeps until input (or the next blink phase).
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override;
  platform::Clock::time_point Now() const override { return platform::Clock::now(); }
  // The archive arrives over the network: a read of bytes not there yet waits for them.
  void BeforeRead(std::string_view name, std::uint64_t offset, std::size_t size) override;

  // Input from the page, taken while the reader sleeps; each says whether the Pc got anything.
  bool Key(platform::Pc& pc, platform::Key key);
  // A pointer at (x, y) on the picture shown width x height (any unit), to the driver's space.
  // The driver's pointer is drawn once a mouse (not a finger) has moved; a button never shows
  // it, since a finger's tap comes as one.
  bool Pointer(platform::Pc& pc, double x, double y, double width, double height, bool mouse);
  bool Button(platform::Pc& pc, platform::MouseButton button, bool down);
  // The page lost the focus: a button let go elsewhere would never be seen released.
  bool LetGoOfButtons(platform::Pc& pc);
  void RequestClose(platform::Pc& pc);

  // After the run: the last screen, and the files the shutdown wrote.
  void Finish(const platform::Pc& pc);

 private:
  void DrawIfChanged(const platform::Pc& pc);

  BrowserFiles& files_;
  hosts::FrameTracker frame_;
  hosts::InputRules input_;
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  std::vector<std::uint8_t> rgba_;  // the frame shown, and the one made to replace it
  std::vector<std::uint8_t> nextRgba_;
};

}  // namespace web
