// The terminal host's input: the bytes the terminal sends, decoded, with the Esc delay; and
// keys and mouse reports handed to the Pc in an order it can follow.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include "hosts/common/input_rules.h"
#include "hosts/terminal/frame_trace.h"
#include "hosts/terminal/input_decoder.h"
#include "hosts/terminal/page_compose.h"
#include "hosts/terminal/picture_compose.h"
#include "platform/pc.h"

namespace terminal {

// Where the page and the picture are on the terminal, for the mouse.
struct PointerMap {
  PageOrigin page;
  PictureArea picture;
};

// What the events read so far gave.
struct EventsTaken {
  bool gave = false;                    // the user typed or used the mouse
  bool closeAsked = false;              // Ctrl+C while the terminal is too small for the page
  std::vector<TerminalReport> reports;  // the terminal's answers, in order
};

class TerminalInput {
 public:
  TerminalInput(const std::vector<KeyBinding>& keys, FrameTrace& trace);

  // Reads what the terminal sent; false when it hung up.
  bool Read(int fd);
  // When an unfinished sequence (a lone ESC) counts as typed; none while nothing waits.
  std::optional<platform::Clock::time_point> EscapeDeadline() const { return escapeDeadline_; }
  // Past that time: what waits is typed.
  void ExpireEscape(platform::Clock::time_point now);
  // The terminal's answers read so far; the keys stay queued for the reader.
  std::vector<TerminalReport> TakeReports();
  // Hands the events read so far on: keys to the rules' queue, the mouse to the driver. While
  // the terminal is too small for the page, keys and the mouse are dropped but Ctrl+C.
  EventsTaken TakeEvents(platform::Pc& pc, const PointerMap& map, bool tooSmall);

  hosts::InputRules& Rules() { return rules_; }

 private:
  void ApplyMouse(platform::Pc& pc, const MouseEvent& event, const PointerMap& map);

  InputDecoder decoder_;
  std::chrono::milliseconds escapeDelay_;
  FrameTrace& trace_;
  std::deque<InputEvent> events_;
  std::optional<platform::Clock::time_point> escapeDeadline_;
  hosts::InputRules rules_;
};

}  // namespace terminal
