// The terminal host's pictures: what the terminal draws (asked at the start, or a late answer),
// the mode pictures take, and the sixel or kitty image of each changed picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/frame_trace.h"
#include "hosts/terminal/graphics_mode.h"
#include "hosts/terminal/input_event.h"
#include "hosts/terminal/picture_compose.h"
#include "hosts/terminal/picture_image.h"
#include "hosts/terminal/screen_writer.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/pc.h"

namespace terminal {

class TerminalPictures {
 public:
  TerminalPictures(GraphicsChoice choice, FrameTrace& trace);

  // Whether the terminal is asked for its attributes and cell size at the start, and the
  // questions: the cell size, then the device attributes (every terminal answers the second,
  // and answers in order, so that answer ends the wait).
  bool AsksTerminal() const;
  static constexpr std::string_view kQuestions = "\x1b[16t\x1b[c";
  static constexpr std::string_view kLastQuestion = "\x1b[c";  // the device attributes alone
  bool Answered() const { return deviceAttributes_.has_value(); }
  // Takes one of the terminal's answers; whether the screen is to be drawn anew (the picture's
  // shape or the mode changed).
  bool TakeReport(const TerminalReport& report);
  // Chooses the mode from what is known so far; whether it changed.
  bool ChooseMode();

  GraphicsMode Mode() const { return mode_; }
  bool DrawsImages() const { return mode_ != GraphicsMode::HalfBlock; }
  // A cell's height over its width, and its pixels for an image.
  double CellAspect(const TerminalSize& size) const;
  CellPixels ImageCell(const TerminalSize& size) const;
  // Where the picture shows in a terminal of `size`, as an image or as half blocks.
  PictureArea ShownArea(const TerminalSize& size) const;

  // The bytes that show the picture as an image at its place; none when it shows already.
  std::string ImageUpdate(const platform::Pc& pc, const TerminalSize& size, ScreenWriter& writer);
  // The picture left the screen: the bytes that take its image away (kitty keeps images apart
  // from the text; a sixel goes when the text is drawn over it).
  std::string LeaveImage();
  // The terminal was cleared, which takes sixels and kitty's images alike.
  void Cleared() { imageShown_ = false; }
  bool ImageShown() const { return imageShown_; }

 private:
  GraphicsChoice choice_;
  GraphicsEnvironment environment_;
  FrameTrace& trace_;
  GraphicsMode mode_ = GraphicsMode::HalfBlock;
  std::optional<std::vector<int>> deviceAttributes_;  // the terminal's answer to CSI c
  CellPixels reportedCell_;                           // its answer to CSI 16 t
  bool imageShown_ = false;
  std::vector<std::uint8_t> imageRgb_;  // what the image shown shows, and where
  PictureArea imageArea_;
  CellPixels imageCell_;
};

}  // namespace terminal
