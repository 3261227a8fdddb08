// Which host the real program runs when the window is asked for or chosen by itself, and how it
// says why the window cannot be shown.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string err;
};

// Runs the program with exactly `environment` (plus PATH, HOME and the sanitizer's options) and
// standard input and output away from any terminal; the issue folder is the sample issue.
Outcome RunProgram(const std::string& binary, const std::string& environment,
                   const std::string& args) {
  testsupport::TempFolder scratch;
  const std::string errPath = scratch.File("err.txt");
  // SDL leaves what its D-Bus connection allocated behind: not the program's leak.
  const std::string command =
      "env -i PATH=/usr/bin:/bin ASAN_OPTIONS=detect_leaks=0 HOME=" + scratch.Path().string() +
      " " + environment + " '" + binary + "' " + args + " </dev/null >/dev/null 2>'" + errPath +
      "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::ReadText(errPath)};
}

// An X display number with no server behind it.
std::string DeadDisplay() {
  for (int n = 93;; ++n) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      return ":" + std::to_string(n);
    }
  }
}

[[maybe_unused]] int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

#ifdef VX11_HAVE_SDL
TEST(FrontendChoice, AWindowThatCannotBeShownStopsTheAskedWindowInOneLine) {
  const std::string dead = "DISPLAY=" + DeadDisplay();
  struct Case {
    std::string environment;
    std::string reason;
  };
  const Case cases[] = {
      {"", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {dead, "no window can be shown"},
      {dead + " SDL_VIDEODRIVER=offscreen", "'offscreen' video driver"},
      {dead + " SDL_VIDEODRIVER=dummy", "'dummy' video driver"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunProgram(VX11_BINARY, c.environment, "--frontend=sdl");
    EXPECT_EQ(run.exitCode, 2) << c.environment;
    EXPECT_EQ(run.err.rfind("vx11: no window can be shown: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
  }
}
#endif

TEST(FrontendChoice, WithoutItsModuleTheProgramSaysSoOrUsesTheTerminal) {
  // A copy of the program in a folder of its own has no module beside it.
  testsupport::TempFolder alone;
  const fs::path copy = alone.Path() / "vx11";
  fs::copy_file(VX11_BINARY, copy);
  const std::string dead = "DISPLAY=" + DeadDisplay();

  const Outcome asked = RunProgram(copy.string(), dead, "--frontend=sdl");
  EXPECT_EQ(asked.exitCode, 2);
  EXPECT_EQ(asked.err,
            "vx11: this vx11 has no window module (vx11-sdl.so; the package vx11-sdl "
            "installs it)\n");

#ifdef VX11_HAVE_TERMINAL
  const Outcome automatic = RunProgram(copy.string(), dead, "");
  EXPECT_NE(automatic.err.find("the terminal frontend needs a terminal"), std::string::npos)
      << automatic.err;
  EXPECT_EQ(Lines(automatic.err), 1) << automatic.err;
#endif
}

#ifdef VX11_HAVE_TERMINAL
TEST(FrontendChoice, ADisplayThatShowsNothingLeavesTheChoiceToTheTerminal) {
  const std::string dead = "DISPLAY=" + DeadDisplay();
  for (const std::string& environment : {std::string(), dead, dead + " SDL_VIDEODRIVER=offscreen",
                                         dead + " SDL_VIDEODRIVER=dummy"}) {
    const Outcome run = RunProgram(VX11_BINARY, environment, "");
    // The terminal host ran, and found no terminal here; the window said nothing.
    EXPECT_EQ(run.err,
              "vx11: the terminal frontend needs a terminal (for scripts use "
              "--frontend=headless)\n")
        << environment;
  }
}
#endif

}  // namespace
