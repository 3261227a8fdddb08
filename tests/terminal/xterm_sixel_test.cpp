// End to end in a real sixel terminal: xterm as a VT340 under a private Xvfb. The reader finds
// the sixels itself (auto), the logo shows as an image in its 4:3 place, and the menu after it
// covers it. Skipped where xterm, Xvfb, ImageMagick's import or xdotool are missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/terminal/picture_image.h"
#include "terminal/tmux_scenario.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

bool OnPath(const std::string& name) {
  int status = -1;
  tmuxtest::Output("command -v " + name + " >/dev/null 2>&1", &status);
  return status == 0;
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The pure red and pure blue of the test picture on a screenshot: how many pixels, and the box
// around them.
struct Region {
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    ++count;
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
};
struct Shot {
  Region red, blue;
};

// Reads a binary PPM (P6, maxval 255).
std::optional<Shot> ParsePpm(const std::string& data) {
  std::istringstream in(data);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return std::nullopt;
  in.get();
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  if (data.size() < start + static_cast<std::size_t>(width) * height * 3) return std::nullopt;
  Shot shot;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(data.data() + start) +
                      (static_cast<std::size_t>(y) * width + x) * 3;
      if (p[0] == 255 && p[1] == 0 && p[2] == 0) shot.red.Add(x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 255) shot.blue.Add(x, y);
    }
  }
  return shot;
}

class XtermSixels : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xterm", "Xvfb", "import", "xdotool"}) {
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    if (!terminal::ImagesBuilt()) GTEST_SKIP() << "built without libchafa";
    const std::string dir = folder_.Path().string();
    tmuxtest::Output("cd " + Quote(dir) +
                     " && (Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display "
                     ">xvfb.log 2>&1 & echo $! > xvfb.pid)");
    ASSERT_TRUE(WaitUntil([&] {
      const std::string text = testsupport::ReadText(folder_.File("display"));
      if (text.empty() || text.back() != '\n') return false;
      display_ = ":" + text.substr(0, text.size() - 1);
      return true;
    })) << "Xvfb did not start";
  }
  void TearDown() override {
    for (const char* name : {"xterm.pid", "xvfb.pid"}) {
      const int pid = std::atoi(testsupport::ReadText(folder_.File(name)).c_str());
      if (pid > 0) ::kill(pid, SIGTERM);
    }
  }

  std::string OnDisplay(const std::string& command) const {
    return tmuxtest::Output("DISPLAY=" + display_ + " " + command + " 2>/dev/null");
  }
  std::optional<Shot> Screenshot() const {
    return ParsePpm(OnDisplay("import -window root -depth 8 ppm:-"));
  }

  TempFolder folder_;
  std::string display_;
};

TEST_F(XtermSixels, TheLogoIsASixelImageInItsPlaceAndTheMenuCoversIt) {
  WriteIssue(folder_, {.logos = true});
  const std::string dir = folder_.Path().string();
  const std::string reader = "cd " + Quote(dir) + " && VX11_TERMINAL_TRACE=trace.txt " +
                             Quote(VX11_BINARY) +
                             " --frontend=terminal --dir=. s v 1; echo $? > exit.txt";
  OnDisplay("sh -c " +
            Quote("cd " + Quote(dir) +
                  " && (LC_ALL=C.UTF-8 xterm -ti vt340 -u8 -xrm 'XTerm*numColorRegisters: 256' "
                  "-geometry 100x30+0+0 -e sh -c " +
                  Quote(reader) + " >xterm.log 2>&1 & echo $! > xterm.pid)"));
  const auto trace = [&] { return testsupport::ReadText(folder_.File("trace.txt")); };
  ASSERT_TRUE(WaitUntil([&] {
    const std::string t = trace();
    int frames = 0;
    for (std::size_t at = t.find("sixel picture"); at != std::string::npos;
         at = t.find("sixel picture", at + 1)) {
      ++frames;
    }
    return frames >= 16;
  })) << trace();
  EXPECT_EQ(trace().substr(0, trace().find('\n')), "graphics: sixel");

  // The faded-in logo: red over blue, one box of 4:3 (within the rounding to whole cells and
  // sixel bands), red ending where blue starts.
  std::optional<Shot> shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = Screenshot();
    return shot && shot->red.count > 1000 && shot->blue.count > 1000 &&
           shot->blue.top == shot->red.bottom + 1;
  })) << (shot ? std::to_string(shot->red.count) + " red, " + std::to_string(shot->blue.count) +
                     " blue"
               : "no screenshot");
  const Region& red = shot->red;
  const Region& blue = shot->blue;
  EXPECT_EQ(red.left, blue.left);
  EXPECT_EQ(red.right, blue.right);
  const int width = red.right - red.left + 1;
  const int height = blue.bottom - red.top + 1;
  EXPECT_EQ(red.count + blue.count, width * height);  // solid: nothing else inside
  EXPECT_NEAR(static_cast<double>(width) / height, 4.0 / 3.0, 0.06) << width << "x" << height;
  // The picture's line 103 splits it: 103 of 200 lines red.
  EXPECT_NEAR(static_cast<double>(red.bottom - red.top + 1) / height, 103.0 / 200, 0.02);

  // Space: the menu, drawn over the whole screen, leaves nothing of the image.
  OnDisplay("xdotool mousemove 50 50 key space");
  ASSERT_TRUE(WaitUntil([&] {
    shot = Screenshot();
    return shot && shot->red.count == 0 && shot->blue.count == 0;
  })) << shot->red.count
      << " red, " << shot->blue.count << " blue left";
  OnDisplay("xdotool key Escape");
  ASSERT_TRUE(WaitUntil([&] { return !testsupport::ReadText(folder_.File("exit.txt")).empty(); }));
  EXPECT_EQ(testsupport::ReadText(folder_.File("exit.txt")), "0\n");
}

}  // namespace
}  // namespace e2e
