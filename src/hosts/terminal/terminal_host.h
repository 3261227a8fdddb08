// The terminal host: shows the Pc's screen in a real terminal and feeds it keys and the mouse.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/input_rules.h"
#include "hosts/terminal/graphics_mode.h"
#include "hosts/terminal/grid.h"
#include "hosts/terminal/input_decoder.h"
#include "hosts/terminal/page_compose.h"
#include "hosts/terminal/picture_image.h"
#include "hosts/terminal/screen_writer.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace terminal {

class TerminalHost : public platform::Host {
 public:
  // Takes the terminal; it is given back when the host is destroyed. Where `graphics` may draw
  // images, the terminal is asked for its device attributes and cell size first (a short wait,
  // keys typed meanwhile kept).
  TerminalHost(std::unique_ptr<TerminalSession> session, bool mouse, GraphicsChoice graphics);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void Present(const platform::Pc& pc) override;
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override;
  platform::Clock::time_point Now() const override { return platform::Clock::now(); }

  // How pictures are drawn: decided at the start, or later by a late device attributes answer.
  GraphicsMode Graphics() const { return graphics_; }

 private:
  void TakeTerminal();
  void HandleSignals();
  void MeasureTerminal();
  void ReadInput();
  // Hands the events read so far on: keys to the queue, the mouse to the driver, answers to
  // the picture side; whether the user did anything.
  bool TakeEvents(platform::Pc& pc);
  void ApplyMouse(platform::Pc& pc, const MouseEvent& event);
  void Draw(const platform::Pc& pc);
  bool TooSmall(const platform::Pc& pc) const;

  // Picture images (terminal_graphics.cpp).
  void AskTerminal();
  void TakeReports();
  void TakeReport(const TerminalReport& report);
  void ChooseGraphicsMode();
  double CellAspect() const;
  CellPixels ImageCell() const;
  PictureArea ShownPictureArea() const;
  // The bytes that show the picture as an image at its place; none when it shows already.
  std::string ImageUpdate(const platform::Pc& pc);
  // kitty keeps images apart from the text: they are deleted when the terminal is given back.
  void DeleteImages();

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

  GraphicsChoice graphicsChoice_;
  GraphicsEnvironment environment_;
  GraphicsMode graphics_ = GraphicsMode::HalfBlock;
  std::optional<std::vector<int>> deviceAttributes_;  // the terminal's answer to CSI c
  CellPixels reportedCell_;                           // its answer to CSI 16 t
  bool imageShown_ = false;
  std::vector<std::uint8_t> imageRgb_;  // what the image shown shows, and where
  PictureArea imageArea_;
  CellPixels imageCell_;

  std::deque<InputEvent> events_;
  std::optional<platform::Clock::time_point> escapeDeadline_;
  bool closePending_ = false;
  hosts::InputRules input_;

  // VX11_TERMINAL_TRACE=FILE: each frame's size, and how long after the input it answers.
  std::FILE* trace_ = nullptr;
  std::optional<platform::Clock::time_point> inputTime_;
  std::uint64_t bytesWritten_ = 0;
};

}  // namespace terminal
