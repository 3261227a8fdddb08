// The window's settings from the environment and the numbering of screenshot files.
#ifdef VX11_HAVE_SDL
#include <gtest/gtest.h>

#include <fstream>

#include "hosts/sdl/screenshot.h"
#include "hosts/sdl/sdl_options.h"
#include "render/golden_png.h"
#include "support/scenario.h"

namespace {

// ParseOptions takes the three values as arguments, so the cases need no change to the process
// environment; nullptr stands for a variable that is not set.
TEST(SdlOptions, TheEnvironmentTurnsTheGrabFitAndFullScreenOn) {
  struct Case {
    const char *grab, *scale, *fullscreen;
    bool grabOn;
    sdl::ScaleMode mode;
    bool fullOn;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false, sdl::ScaleMode::Fit, false},
      {"1", nullptr, nullptr, true, sdl::ScaleMode::Fit, false},
      {"yes", "fit", "1", true, sdl::ScaleMode::Fit, true},
      {"0", "integer", "0", false, sdl::ScaleMode::Integer, false},
      {"", "stretch", "maybe", false, sdl::ScaleMode::Fit, false},  // unknown: defaults
  };
  for (const Case& c : cases) {
    const sdl::SdlOptions o = sdl::ParseOptions(c.grab, c.scale, c.fullscreen);
    EXPECT_EQ(o.grabKeyboard, c.grabOn);
    EXPECT_EQ(o.scale, c.mode);
    EXPECT_EQ(o.fullscreen, c.fullOn);
  }
}

// The lookup fills gaps rather than counting on from the highest number: with 0001 and 0003
// present it gives 0002, and once that exists, 0004.
TEST(SdlScreenshot, TheNextNameIsTheFirstFreeNumber) {
  testsupport::TempFolder folder;
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // next lookup.
  const auto touch = [&](const char* name) { std::ofstream(folder.File(name)) << "x"; };
  EXPECT_EQ(sdl::NextScreenshotPath(folder.Path())->filename(), "vx11-0001.png");
  touch("vx11-0001.png");
  touch("vx11-0003.png");
  EXPECT_EQ(sdl::NextScreenshotPath(folder.Path())->filename(), "vx11-0002.png");
  touch("vx11-0002.png");
  EXPECT_EQ(sdl::NextScreenshotPath(folder.Path())->filename(), "vx11-0004.png");
}

TEST(SdlScreenshot, WritesTheStillFrameWithoutThePointer) {
  if (!rendertest::PngSupported()) GTEST_SKIP() << "this build writes no PNG files";
  testsupport::TempFolder folder;
  rendertest::StillHost host;
  platform::Pc pc(host, {});
  // Character 0xDB is the full block, so the cell is all foreground; attribute 0x9E is yellow on
  // blue with the blink bit 0x80 set, and a hidden blink phase changes the whole cell.
  pc.Poke(platform::kColourTextSegment, 0, 0xDB);
  pc.Poke(platform::kColourTextSegment, 1, 0x9E);  // blinking
  platform::Registers regs;
  // Function 0 resets the mouse driver, which hides the pointer, so function 1 has to come after
  // it to show the pointer.
  regs.ax = 0;
  pc.MouseInterrupt(regs);
  regs.ax = 1;
  pc.MouseInterrupt(regs);
  pc.MoveMouse(0, 0);  // the pointer on that same cell
  const auto path = sdl::TakeScreenshot(pc, folder.Path());
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->filename(), "vx11-0001.png");
  EXPECT_FALSE(std::filesystem::exists(path->string() + ".part"));
  const auto written = render::ReadPng(path->string());
  ASSERT_TRUE(written.has_value());
  const render::Frame still = render::RenderDisplay(pc, render::kStillFrame);
  EXPECT_EQ(rendertest::Compare(*written, still).count, 0);
  // The live frame has to differ, or the match with the still frame would not prove that blink and
  // pointer were left out.
  EXPECT_NE(rendertest::Compare(*written, render::RenderDisplay(pc, render::LiveFrame(16))).count,
            0);
  // A folder that cannot be written gives no file.
  EXPECT_FALSE(sdl::TakeScreenshot(pc, folder.Path() / "missing").has_value());
}

}  // namespace
#endif  // VX11_HAVE_SDL
