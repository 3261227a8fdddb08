// A picture's fade written to a terminal that cannot keep up: the steps the terminal has no
// room for are skipped, each image that arrives is whole, and the last one is the fade's end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string>

#include "hosts/terminal/terminal_output.h"
#include "hosts/terminal/terminal_pictures.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/pc.h"
#include "terminal/image_strings.h"

namespace {

constexpr int kFadeSteps = 63;  // one colour goes up by one at every step
using imagetest::Count;
using imagetest::kSixelStart;
using imagetest::kStringEnd;
using imagetest::LastSixel;

class StillHost : public platform::Host {
 public:
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc&, platform::Deadline) override {}
  platform::Clock::time_point Now() const override { return platform::Clock::now(); }
};

// A pipe of one page in place of the terminal, both ends never blocking.
class SmallPipe {
 public:
  SmallPipe() {
    EXPECT_EQ(::pipe2(fds_.data(), O_NONBLOCK | O_CLOEXEC), 0);
    ::fcntl(fds_[1], F_SETPIPE_SZ, 4096);
  }
  ~SmallPipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int WriteEnd() const { return fds_[1]; }
  // Reads all the pipe holds now.
  void Drain(std::string& into) const {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds_[0], buffer, sizeof buffer)) > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  std::array<int, 2> fds_{};
};

// Fades a picture of colour bands in from black as sixels through a one-page pipe. A reader
// that keeps up takes everything after each step; a slow one reads nothing until the fade
// is over. Then the reader catches up, and the frame put off is drawn as the host does when
// the terminal takes output again.
std::string FadeThroughPipe(bool readerKeepsUp) {
  StillHost host;
  platform::Pc pc(host, {});
  pc.SetVideoMode(0x13);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      pc.Poke(0xA000, static_cast<std::uint16_t>(y * 320 + x),
              static_cast<std::uint8_t>(x / 20 + y / 50));
    }
  }
  terminal::FrameTrace trace;
  terminal::TerminalOutput output(terminal::TerminalCaps{}, trace);
  output.Measure({.width = 80, .height = 25, .cellAspect = 2.0, .cellWidth = 8, .cellHeight = 16});
  terminal::TerminalPictures pictures(terminal::GraphicsChoice::Sixel, trace);
  pictures.ChooseMode();
  SmallPipe pipe;
  const auto session = terminal::TerminalSession::ForOutput(pipe.WriteEnd());
  std::string written;
  for (int step = 0; step <= kFadeSteps; ++step) {
    pc.OutPort(0x3C8, 0);
    for (int colour = 0; colour < 20; ++colour) {
      for (int part = 0; part < 3; ++part) {
        const int full = (colour * 7 + part * 21) % 64;
        pc.OutPort(0x3C9, static_cast<std::uint8_t>(full * step / kFadeSteps));
      }
    }
    output.Present(pc, pictures, *session);
    while (readerKeepsUp && session->Unsent()) {
      pipe.Drain(written);
      session->Flush();
    }
  }
  while (session->Unsent() || output.Owed()) {
    pipe.Drain(written);
    if (session->Flush() && output.Owed()) output.Present(pc, pictures, *session);
  }
  pipe.Drain(written);
  return written;
}

TEST(PicturePacing, AFadeSkipsTheStepsASlowTerminalHasNoRoomForAndEndsOnItsLastStep) {
  if (!terminal::ImagesBuilt()) GTEST_SKIP() << "built without libchafa";
  const std::string kept = FadeThroughPipe(true);
  const std::string slow = FadeThroughPipe(false);

  // A terminal that keeps up gets every step (the first, all black, included).
  EXPECT_EQ(Count(kept, kSixelStart), kFadeSteps + 1);
  // A slow one gets the first step (all black, small enough to fit the pipe whole), the step
  // that was on its way when the pipe filled, and then the last; each image whole.
  EXPECT_EQ(Count(slow, kSixelStart), 3);
  EXPECT_EQ(Count(slow, kStringEnd), Count(slow, kSixelStart));
  const std::string last = LastSixel(kept);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(LastSixel(slow), last);
  // Nothing follows the last image but the frame's end.
  EXPECT_EQ(slow.substr(slow.rfind(kStringEnd) + kStringEnd.size()),
            kept.substr(kept.rfind(kStringEnd) + kStringEnd.size()));
}

}  // namespace
