// The terminal host's trace file.
#include "hosts/terminal/frame_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/safe_create.h"

namespace terminal {

FrameTrace::FrameTrace() {
  if (const char* path = std::getenv("VX11_TERMINAL_TRACE"); path && *path) {
    // Appended to as a plain file only, never through a link.
    const int fd =
        platform::OpenForAppending(AT_FDCWD, path, 0666, platform::AppendTarget::PlainFile);
    // O_APPEND makes each write land at the file's end, even if another process appends too. Once
    // fdopen succeeds, the stream owns the descriptor; if either step fails, the next line closes
    // it and tracing stays off.
    if (fd >= 0 && ::fcntl(fd, F_SETFL, O_APPEND) == 0) file_ = ::fdopen(fd, "a");
    if (fd >= 0 && !file_) ::close(fd);
  }
}

FrameTrace::~FrameTrace() {
  if (!file_) return;
  std::fprintf(file_, "end: %llu bytes written\n", static_cast<unsigned long long>(bytesWritten_));
  std::fclose(file_);
}

void FrameTrace::InputArrived() {
  // Keeps the earliest input not yet answered: with input at 0 and 5 ms and a frame at 8 ms, the
  // trace says 8000 us.
  if (!inputTime_) inputTime_ = platform::Clock::now();
}

void FrameTrace::Frame(std::size_t bytes, std::string_view kind) {
  bytesWritten_ += bytes;
  if (file_) {
    // A string_view need not end in a NUL, which %s requires.
    const std::string name(kind);
    if (inputTime_) {
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(platform::Clock::now() -
                                                                            *inputTime_);
      std::fprintf(file_, "frame %zu bytes, %s, %lld us after input\n", bytes, name.c_str(),
                   static_cast<long long>(us.count()));
    } else {
      std::fprintf(file_, "frame %zu bytes, %s\n", bytes, name.c_str());
    }
    // Flushed line by line, so the trace keeps what was logged if the process dies.
    std::fflush(file_);
  }
  // A later frame without new input is then logged without a delay. PutOff leaves the time alone,
  // so the wait it causes is counted.
  inputTime_.reset();
}

void FrameTrace::PutOff() {
  if (!file_) return;
  std::fputs("put off: the terminal has not taken the last frame\n", file_);
  std::fflush(file_);
}

void FrameTrace::Graphics(std::string_view mode) {
  if (!file_) return;
  std::fprintf(file_, "graphics: %s\n", std::string(mode).c_str());
  std::fflush(file_);
}

}  // namespace terminal
