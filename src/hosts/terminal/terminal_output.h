// The terminal host's output: the page (or the picture, or the notice) as terminal cells, and
// each changed frame written with few bytes, the cursor where the Pc shows it.
#pragma once

#include <cstdint>

#include "hosts/terminal/frame_trace.h"
#include "hosts/terminal/grid.h"
#include "hosts/terminal/page_compose.h"
#include "hosts/terminal/screen_writer.h"
#include "hosts/terminal/terminal_pictures.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/pc.h"

namespace terminal {

class TerminalOutput {
 public:
  TerminalOutput(const TerminalCaps& caps, FrameTrace& trace);

  // The terminal's size now: the page is centred in it and drawn whole at the next present.
  void Measure(const TerminalSize& size);
  // The terminal was taken anew (cleared by others): nothing it shows is known.
  void Forget();
  // Draw the whole screen at the next present (the picture's shape or mode changed).
  void Repaint() { repaint_ = true; }

  const TerminalSize& Size() const { return size_; }
  PageOrigin Origin() const { return origin_; }
  // The page does not fit (a picture always does).
  bool TooSmall(const platform::Pc& pc) const;

  // Writes what changed since the last frame; nothing when nothing did.
  void Present(const platform::Pc& pc, TerminalPictures& pictures, TerminalSession& session);

 private:
  void Draw(const platform::Pc& pc, TerminalPictures& pictures, TerminalSession& session);

  ScreenWriter writer_;
  FrameTrace& trace_;
  TerminalSize size_;
  PageOrigin origin_;
  Grid shown_;   // what the terminal shows now
  Grid target_;  // what it is to show
  bool repaint_ = true;
  std::uint64_t drawnVersion_ = 0;
  bool cursorOn_ = false;
};

}  // namespace terminal
