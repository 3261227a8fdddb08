// VX11_TERMINAL_TRACE=FILE: each frame the terminal host writes, its size and how long after the
// input it answers, the frames put off while the terminal is behind, the graphics mode chosen,
// and the bytes written in all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/pc.h"

namespace terminal {

class FrameTrace {
 public:
  FrameTrace();  // opens the file VX11_TERMINAL_TRACE names, if any
  ~FrameTrace();
  FrameTrace(const FrameTrace&) = delete;
  FrameTrace& operator=(const FrameTrace&) = delete;

  // The user typed or clicked: the next frame answers this.
  void InputArrived();
  // A frame of `bytes` went to the terminal, showing `kind` (text, a notice, a picture).
  void Frame(std::size_t bytes, std::string_view kind);
  // A frame was put off: the terminal had not taken all of the last one.
  void PutOff();
  void Graphics(std::string_view mode);

 private:
  std::FILE* file_ = nullptr;
  std::optional<platform::Clock::time_point> inputTime_;
  std::uint64_t bytesWritten_ = 0;
};

}  // namespace terminal
