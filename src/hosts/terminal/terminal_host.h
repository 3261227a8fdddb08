// The terminal host: shows the Pc's screen in a real terminal and feeds it keys and the mouse.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "hosts/terminal/grid.h"
#include "hosts/terminal/input_decoder.h"
#include "hosts/terminal/page_compose.h"
#include "hosts/terminal/screen_writer.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace terminal {

class TerminalHost : public platform::Host {
 public:
  // Takes the terminal; it is given back when the host is destroyed.
  TerminalHost(std::unique_ptr<TerminalSession> session, bool mouse);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void Present(const platform::Pc& pc) override;
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override;
  platform::Clock::time_point Now() const override { return platform::Clock::now(); }

 private:
  void TakeTerminal();
  void HandleSignals();
  void MeasureTerminal();
  void ReadInput();
  bool FeedEvents(platform::Pc& pc);
  void ApplyMouse(platform::Pc& pc, const MouseEvent& event);
  void Draw(const platform::Pc& pc);
  bool TooSmall(const platform::Pc& pc) const;

  std::unique_ptr<TerminalSession> session_;
  bool mouse_;
  InputDecoder decoder_;
  ScreenWriter writer_;
  std::chrono::milliseconds escapeDelay_;

  TerminalSize size_;
  PageOrigin origin_;
  Grid shown_;   // what the terminal shows now
  Grid target_;  // what it is to show
  bool repaint_ = true;
  std::uint64_t drawnVersion_ = 0;
  bool cursorOn_ = false;

  std::deque<InputEvent> events_;
  std::optional<platform::Clock::time_point> escapeDeadline_;
  bool closePending_ = false;

  // VX11_TERMINAL_TRACE=FILE: each frame's size, and how long after the input it answers.
  std::FILE* trace_ = nullptr;
  std::optional<platform::Clock::time_point> inputTime_;
  std::uint64_t bytesWritten_ = 0;
};

}  // namespace terminal
