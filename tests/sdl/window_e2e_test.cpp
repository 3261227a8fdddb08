// End to end: the real window under a private Xvfb, driven with xdotool; every screenshot the
// F12 key writes is compared pixel for pixel with the headless png dump of the same input.
#include <gtest/gtest.h>

#include "support/pcx_fixture.h"

#ifdef VX11_HAVE_SDL
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/png_file.h"
#ifdef VX11_HAVE_TERMINAL
#include "support/pty_session.h"
#endif
#include "hosts/sdl/picture_layout.h"
#include "render/golden_png.h"
#include "support/archive_builder.h"
#include "support/private_xvfb.h"
#include "support/scenario.h"
#include "text/code_page.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using testsupport::Child;
using testsupport::FindOnPath;
using testsupport::kStepLimit;
using testsupport::PrivateXvfb;
using testsupport::WaitUntil;

using testsupport::MakePcx;

std::string Latin(const std::string& utf8) {
  std::vector<std::uint8_t> bytes;
  text::Utf8ToBytes(utf8, bytes);
  return {bytes.begin(), bytes.end()};
}

// An issue with one logo under all three names (so the random pick does not matter), the
// first article and the first picture of the picture menu.
void WriteIssue(const fs::path& folder) {
  const auto logo =
      MakePcx([](int x, int y) { return static_cast<std::uint8_t>((x / 5 + y / 5) & 0xFF); },
              [](int i) {
                return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(i),
                                                   static_cast<std::uint8_t>(255 - i),
                                                   static_cast<std::uint8_t>(i * 4)};
              });
  const auto picture = MakePcx([](int x, int y) { return static_cast<std::uint8_t>((x * y) >> 6); },
                               [](int i) {
                                 return std::array<std::uint8_t, 3>{
                                     static_cast<std::uint8_t>(i / 2), static_cast<std::uint8_t>(i),
                                     static_cast<std::uint8_t>(200)};
                               });
  std::vector<std::string> lines;
  lines.push_back(Latin("Üdvözöljük a Vexmorandil XI. számában!"));
  for (int i = 1; i <= 40; ++i) {
    lines.push_back(
        Latin("Sor " + std::to_string(i) + ": árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ ─┼─ ░▒▓█"));
  }
  testsupport::WriteBytes(
      (folder / "VX11.DAT").string(),
      testsupport::BuildArchive({{"ZORBLOG2.PCX", logo},
                                 {"VX11LOG1.PCX", logo},
                                 {"T8.PCX", logo},
                                 {"BEVEZETO.DAT", testsupport::ArticleData(lines)},
                                 {"BALATON.PCX", picture}}));
}

// The text column and row (1-based) where `needle` starts in a `text` dump, if it is there.
std::optional<std::pair<int, int>> FindInTextDump(const std::string& dump,
                                                  const std::string& needle) {
  std::istringstream in(dump);
  std::string line;
  for (int row = 1; std::getline(in, line); ++row) {
    const std::size_t at = line.find(needle);
    if (at == std::string::npos) continue;
    int column = 1;
    std::size_t pos = 0;
    while (pos < at) {
      text::DecodeUtf8(line, pos);
      ++column;
    }
    return std::pair{column, row};
  }
  return std::nullopt;
}

class SdlWindowEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = FindOnPath("Xvfb");
    xdotool_ = FindOnPath("xdotool");
    if (!xvfb_ || !xdotool_) GTEST_SKIP() << "Xvfb and xdotool are needed";
    if (!rendertest::PngSupported()) GTEST_SKIP() << "this build writes no PNG files";
  }

  // Runs xdotool on the private display; its standard output.
  std::string Xdotool(const std::string& arguments, int* status = nullptr) {
    const std::string command =
        "DISPLAY=" + display_ + " " + xdotool_->string() + " " + arguments + " 2>/dev/null";
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
      const int raw = ::pclose(pipe);
      if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return out;
  }

  // Presses F12 until the window's screenshot shows what the headless dump shows.
  void ExpectWindowShows(const fs::path& expectedPng, const std::string& step) {
    const auto expected = render::ReadPng(expectedPng.string());
    ASSERT_TRUE(expected.has_value()) << "no headless dump for " << step;
    std::optional<render::Frame> last;
    const bool matched = WaitUntil([&] {
      char name[32];
      std::snprintf(name, sizeof name, "vx11-%04d.png", ++shots_);
      const fs::path shot = shots_folder_ / name;
      Xdotool("key F12");
      if (!WaitUntil([&] { return fs::exists(shot); }, std::chrono::seconds(20))) return false;
      last = render::ReadPng(shot.string());
      return last && rendertest::Compare(*last, *expected).count == 0;
    });
    if (!matched && last) {
      const fs::path keep = fs::path(VX11_BUILD_DIR) / ("sdl-e2e-" + step + ".actual.png");
      render::WritePng(*last, keep.string());
      ADD_FAILURE() << step
                    << ": the window never showed the headless dump; its last screenshot: " << keep;
    }
    EXPECT_TRUE(matched) << step;
  }

  std::optional<fs::path> xvfb_, xdotool_;
  std::string display_;
  fs::path shots_folder_;
  int shots_ = 0;
};

TEST_F(SdlWindowEndToEnd, TheWindowShowsWhatTheHeadlessDumpShowsAndClosingEndsAsLogout) {
  testsupport::TempFolder headlessIssue, windowIssue, shots;
  WriteIssue(headlessIssue.Path());
  WriteIssue(windowIssue.Path());
  shots_folder_ = shots.Path();

  // The headless run: once for where the menu's first row is, then the whole way.
  // Each dump waits a second of virtual time after its input, so it shows where the input led
  // and not the screen of a poll on the way (a fade, a wait for the button's release).
  const std::string toMenu =
      "png prompt.png\ntype s\ntype v\ntype 1\nwait 1000\npng logo.png\nkey Enter\nwait 1000\n"
      "png menu.png\ntext menu.txt\n";
  testsupport::RunScript(headlessIssue, toMenu);
  const auto login = FindInTextDump(testsupport::ReadText(headlessIssue.File("menu.txt")), "LOGIN");
  ASSERT_TRUE(login.has_value()) << "no LOGIN row in the menu";
  const auto [loginColumn, loginRow] = *login;
  const std::string rest = "click " + std::to_string(loginColumn + 1) + " " +
                           std::to_string(loginRow) +
                           "\nwait 1000\npng article.png\nkey Esc\nwait 1000\npng menu2.png\n"
                           "key Down\nkey Down\nkey Down\nkey Enter\nwait 1000\npng submenu.png\n"
                           "key Enter\nwait 1000\npng picture.png\n";
  // The first run's answers are remembered; --ask asks them again, as the window's run is asked.
  testsupport::RunScript(headlessIssue, toMenu + rest, {"--ask"});
  for (const char* dump : {"prompt", "logo", "menu", "article", "menu2", "submenu", "picture"}) {
    ASSERT_TRUE(fs::exists(headlessIssue.Path() / (std::string(dump) + ".png"))) << dump;
  }

  // The window.
  PrivateXvfb x(*xvfb_, shots.Path());
  display_ = x.Display();
  ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  // In a sanitizer build the leak check stays off for the window: SDL loads and unloads the X
  // libraries at run time, and what they keep until the exit cannot be told from a leak.
  Child reader({VX11_BINARY, "--frontend=sdl", "--dir=" + windowIssue.Path().string()},
               {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"},
               shots.Path(), shots.Path() / "reader.log");
  ASSERT_TRUE(reader.Started());
  std::string window;
  ASSERT_TRUE(WaitUntil([&] {
    std::istringstream(Xdotool("search --name \"Vexmorandil XI\"")) >> window;
    return !window.empty() || reader.Ended().has_value();
  }));
  ASSERT_FALSE(window.empty()) << testsupport::ReadText((shots.Path() / "reader.log").string());
  Xdotool("windowfocus --sync " + window);

  const fs::path& dumps = headlessIssue.Path();
  ExpectWindowShows(dumps / "prompt.png", "prompt");
  // Where the screenshot went shows in the title bar, where the window's user looks.
  std::string title;
  EXPECT_TRUE(WaitUntil([&] {
    title = Xdotool("getwindowname " + window);
    return title.find("screenshot ") != std::string::npos &&
           title.find(".png") != std::string::npos;
  })) << title;
  Xdotool("type sv1");
  ExpectWindowShows(dumps / "logo.png", "logo");
  Xdotool("key Return");
  ExpectWindowShows(dumps / "menu.png", "menu");

  // A click on the first row, through the window's mapping of pixels to the driver's cells.
  int width = 0, height = 0;
  {
    std::istringstream geometry(Xdotool("getwindowgeometry --shell " + window));
    std::string line;
    while (std::getline(geometry, line)) {
      if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
  }
  ASSERT_GT(width, 0);
  const sdl::Rect picture = sdl::PictureRect(false, width, height, sdl::ScaleMode::Fit);
  const int px = picture.x + (loginColumn * 9 + 4) * picture.w / 720;
  const int py = picture.y + ((loginRow - 1) * 16 + 8) * picture.h / 400;
  Xdotool("mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) +
          " click 1");
  ExpectWindowShows(dumps / "article.png", "article");
  Xdotool("key Escape");
  ExpectWindowShows(dumps / "menu2.png", "menu again");
  Xdotool("key Down Down Down Return");
  ExpectWindowShows(dumps / "submenu.png", "picture menu");
  Xdotool("key Return");
  ExpectWindowShows(dumps / "picture.png", "picture");

  // Closing ends the run as "LOGOUT" does: the shutdown runs and writes the bookmarks. SDL
  // turns a SIGTERM into the same quit event that the desktop's close button gives.
  reader.Signal(SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return reader.Ended().has_value(); }));
  EXPECT_EQ(*reader.Ended(), 0) << testsupport::ReadText((shots.Path() / "reader.log").string());
  EXPECT_TRUE(fs::exists(windowIssue.Path() / "VX11.KJL"));

  // VX11_E2E_KEEP=FOLDER keeps the dumps and the screenshots for a look.
  if (const char* keep = std::getenv("VX11_E2E_KEEP")) {
    for (const auto& [from, to] :
         {std::pair{headlessIssue.Path(), "headless"}, std::pair{shots.Path(), "window"}}) {
      fs::create_directories(fs::path(keep) / to);
      fs::copy(from, fs::path(keep) / to,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
  }
}

// F12 as a user who is not root, in a folder another user can write in: a link planted at the
// screenshot's name, or at the temporary file beside it, never has its target written.
TEST_F(SdlWindowEndToEnd, AScreenshotIsNeverWrittenThroughALink) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as a made-up user needs root";
  const auto setpriv = FindOnPath("setpriv");
  if (!setpriv) GTEST_SKIP() << "setpriv is needed";
  testsupport::TempFolder issue, logs;
  WriteIssue(issue.Path());
  ASSERT_EQ(::chmod(issue.Path().c_str(), 0777), 0);
  // The user's own files elsewhere, and the links planted at the names F12 would use.
  const std::string user = "4343";
  const std::vector<std::uint8_t> precious = {'m', 'i', 'n', 'e', '\n'};
  for (const char* name : {"precious-a", "precious-b"}) {
    testsupport::WriteBytes(logs.File(name), precious);
    ASSERT_EQ(::chown(logs.File(name).c_str(), 4343, 4343), 0);
  }
  ASSERT_EQ(::chmod(logs.Path().c_str(), 0755), 0);
  fs::create_symlink(logs.File("precious-a"), issue.Path() / "vx11-0001.png.part");
  fs::create_symlink(logs.File("precious-b"), issue.Path() / "vx11-0002.png");

  // The program and its window module where the made-up user can reach them, whatever the
  // folders above the build allow.
  testsupport::TempFolder programs;
  ASSERT_EQ(::chmod(programs.Path().c_str(), 0755), 0);
  fs::copy_file(VX11_BINARY, programs.Path() / "vx11");
  fs::copy_file(VX11_WINDOW_MODULE, programs.Path() / fs::path(VX11_WINDOW_MODULE).filename());

  PrivateXvfb x(*xvfb_, logs.Path());
  display_ = x.Display();
  ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  Child reader(
      {setpriv->string(), "--reuid=" + user, "--regid=" + user, "--clear-groups",
       (programs.Path() / "vx11").string(), "--frontend=sdl", "--dir=" + issue.Path().string()},
      {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0",
       "XDG_STATE_HOME=" + issue.File("state")},
      issue.Path(), issue.Path() / "reader.log");
  ASSERT_TRUE(reader.Started());
  std::string window;
  ASSERT_TRUE(WaitUntil([&] {
    std::istringstream(Xdotool("search --name \"Vexmorandil XI\"")) >> window;
    return !window.empty() || reader.Ended().has_value();
  }));
  ASSERT_FALSE(window.empty()) << testsupport::ReadText(issue.File("reader.log"))
                               << testsupport::ReadText(logs.File("xvfb.log"));
  Xdotool("windowfocus --sync " + window);
  // The first free name: vx11-0001.png (vx11-0002.png is taken by a link).
  const fs::path shot = issue.Path() / "vx11-0001.png";
  ASSERT_TRUE(WaitUntil([&] {
    Xdotool("key F12");
    return WaitUntil([&] { return fs::exists(fs::symlink_status(shot)); }, std::chrono::seconds(5));
  })) << testsupport::ReadText(issue.File("reader.log"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shot)));
  EXPECT_TRUE(render::ReadPng(shot.string()).has_value());
  for (const char* name : {"precious-a", "precious-b"}) {
    EXPECT_EQ(testsupport::ReadBytes(logs.File(name)), precious) << name;
  }
  EXPECT_TRUE(fs::is_symlink(issue.Path() / "vx11-0001.png.part"));
  EXPECT_TRUE(fs::is_symlink(issue.Path() / "vx11-0002.png"));
}

#ifdef VX11_HAVE_TERMINAL
// Without --frontend a reader started from a terminal runs there, though a display is set; one
// started without a terminal (as a desktop's launcher does) opens the window.
TEST_F(SdlWindowEndToEnd, StartedFromATerminalTheReaderRunsThereOtherwiseInTheWindow) {
  testsupport::TempFolder issue, logs;
  WriteIssue(issue.Path());
  PrivateXvfb x(*xvfb_, logs.Path());
  display_ = x.Display();
  ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  const std::vector<std::string> environment = {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11",
                                                "ASAN_OPTIONS=detect_leaks=0"};
  const auto windowShown = [&] { return !Xdotool("search --name \"Vexmorandil XI\"").empty(); };

  {
    std::vector<std::string> terminal = environment;
    terminal.insert(terminal.end(), {"TERM=xterm-256color", "LC_ALL=C.UTF-8"});
    testsupport::PtySession session({VX11_BINARY, "--dir=" + issue.Path().string(), "s", "n", "1"},
                                    terminal, 100, 30);
    ASSERT_TRUE(session.ReadUntil(
        [](const std::string& out) { return out.find("LOGOUT") != std::string::npos; },
        testsupport::Clock::now() + kStepLimit))
        << "the terminal shows no menu";
    EXPECT_FALSE(windowShown());
    session.Send("\x1b");
    const auto status = session.Wait(std::chrono::seconds(20));
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
  }

  Child reader({VX11_BINARY, "--dir=" + issue.Path().string(), "s", "n", "1"}, environment,
               logs.Path(), logs.Path() / "reader.log");
  ASSERT_TRUE(reader.Started());
  EXPECT_TRUE(WaitUntil([&] { return windowShown() || reader.Ended().has_value(); }));
  EXPECT_TRUE(windowShown()) << testsupport::ReadText((logs.Path() / "reader.log").string());
  reader.Signal(SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return reader.Ended().has_value(); }));
  EXPECT_EQ(*reader.Ended(), 0);
}
#endif

}  // namespace

#else
TEST(SdlWindowEndToEnd, TheWindowShowsWhatTheHeadlessDumpShowsAndClosingEndsAsLogout) {
  GTEST_SKIP() << "built without SDL2";
}
#endif  // VX11_HAVE_SDL
