// The terminal host's output: the page (or the picture, or the notice) as terminal cells, and
// each changed frame written with few bytes, the cursor where the Pc shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
  // How many colours the terminal shows; a change draws the whole screen again.
  ColourDepth Depth() const { return writer_.Depth(); }
  void SetDepth(ColourDepth depth) {
    if (depth == writer_.Depth()) return;
    writer_.SetDepth(depth);
    repaint_ = true;
  }

  const TerminalSize& Size() const { return size_; }
  PageOrigin Origin() const { return origin_; }
  // The page does not fit (a picture always does).
  bool TooSmall(const platform::Pc& pc) const;

  // Writes what changed since the last frame; nothing when nothing did. A picture's frame is
  // handed to the terminal without waiting; while the terminal has not taken all of the last
  // one, the next is put off, and the frame drawn once it has is the newest (a fade skips
  // steps on a slow line and always ends on its last).
  void Present(const platform::Pc& pc, TerminalPictures& pictures, TerminalSession& session);
  // A frame was put off: present again once the terminal takes output.
  bool Owed() const { return owed_; }
  // The bytes that give the terminal its own title back, once the reader has set one.
  std::string GiveBackTitle();

  // The terminal's title is saved on its stack before the reader first sets it, and restored
  // when the page's title row shows again or the terminal is given back (where the terminal
  // keeps no stack, the reader's last title stays).
  static constexpr std::string_view kSaveTitle = "\x1b[22;0t";
  static constexpr std::string_view kRestoreTitle = "\x1b[23;0t";

 private:
  void Draw(const platform::Pc& pc, TerminalPictures& pictures, TerminalSession& session);
  // At 24 rows the page's title row goes to the terminal's title (OSC 2): the bytes that set
  // it when it changed.
  std::string TitleUpdate(const platform::Pc& pc, bool tooSmall);

  ScreenWriter writer_;
  FrameTrace& trace_;
  TerminalSize size_;
  PageOrigin origin_;
  Grid shown_;   // what the terminal shows now
  Grid target_;  // what it is to show
  bool repaint_ = true;
  bool owed_ = false;
  std::uint64_t drawnVersion_ = 0;
  bool cursorOn_ = false;
  std::optional<std::string> title_;  // the title the reader set
  bool titleSaved_ = false;
};

}  // namespace terminal
