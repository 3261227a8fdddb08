// The terminal host: shows the Pc's screen in a real terminal and feeds it keys and the mouse.
// It holds the terminal and its signals; its output, input and pictures are parts of their own.
#pragma once

#include <memory>
#include <optional>

#include "hosts/terminal/colours.h"
#include "hosts/terminal/frame_trace.h"
#include "hosts/terminal/graphics_mode.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_output.h"
#include "hosts/terminal/terminal_pictures.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace terminal {

class TerminalHost : public platform::Host {
 public:
  // Takes the terminal; it is given back when the host is destroyed. Where `graphics` may draw
  // images, the terminal is asked for its device attributes and cell size first, and where
  // `colours` is not given and its description names less than direct colour, for its name and
  // colour capabilities (one short wait, nothing drawn, keys typed meanwhile kept).
  TerminalHost(std::unique_ptr<TerminalSession> session, bool mouse, GraphicsChoice graphics,
               std::optional<ColourDepth> colours = std::nullopt);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void Present(const platform::Pc& pc) override;
  // Waits in ppoll() for the terminal or a signal until the Pc's deadline; once the reader only
  // waits for input, until input.
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override;
  platform::Clock::time_point Now() const override { return platform::Clock::now(); }

  // How pictures are drawn: decided at the start, or later by a late device attributes answer.
  GraphicsMode Graphics() const { return pictures_.Mode(); }

 private:
  void TakeTerminal();
  void GiveBackTerminal();
  void HandleSignals();
  void MeasureTerminal();
  void AskTerminal();
  void ReadInput();
  // Writes more of a frame still on its way, and then the frame put off meanwhile.
  void SendRest(const platform::Pc& pc);
  void TakeReport(const TerminalReport& report);
  // Hands the events read so far on; whether the user did anything.
  bool TakeEvents(platform::Pc& pc);

  std::unique_ptr<TerminalSession> session_;
  bool mouse_;
  bool closePending_ = false;
  bool asksColours_ = false;  // the terminal's answers may give more colours
  FrameTrace trace_;
  TerminalOutput output_;
  TerminalPictures pictures_;
  TerminalInput input_;
};

}  // namespace terminal
