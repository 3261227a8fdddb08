// End to end in tmux: how the reader chooses to draw pictures, and the sixel and kitty images
// it writes. tmux shows neither kind, so what the reader writes is read back through
// pipe-pane, and its trace says which frames were images.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "hosts/terminal/picture_image.h"
#include "terminal/tmux_scenario.h"

namespace e2e {
namespace {

constexpr std::string_view kQuestions = "\x1b[16t\x1b[c";
constexpr std::string_view kKittyDelete = "\x1b_Ga=d,d=A,q=2\x1b\\";
constexpr std::string_view kUpperHalf = "\xe2\x96\x80";

int Count(const std::string& text, std::string_view part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The bytes around the first `part` in `text`, escapes shown, for failure messages.
std::string Around(const std::string& text, std::string_view part) {
  const std::size_t at = text.find(part);
  if (at == std::string::npos) return "(none)";
  const std::size_t from = at >= 24 ? at - 24 : 0;
  std::string shown;
  for (char c : text.substr(from, 80))
    shown += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  return shown;
}

// The logo issue's reader in a pane, started only once pipe-pane copies the pane's output to
// out.bin, so that the copy has every byte from the first.
class PipedReader {
 public:
  PipedReader(const std::string& args, const std::string& environment) {
    WriteIssue(folder_, {.logos = true});
    const std::string command =
        "sh -c " + Quote("cd " + Quote(folder_.Path().string()) +
                         " && while [ ! -e go ]; do sleep 0.02; done; exec " +
                         ReaderCommand(folder_, args, environment));
    session_ = std::make_unique<Session>(folder_.Path().string(), command);
    session_->Tmux("pipe-pane -O -t main " + Quote("cat > " + Quote(folder_.File("out.bin"))));
    testsupport::WriteBytes(folder_.File("go"), {});
  }
  const Session& Pane() const { return *session_; }
  const TempFolder& Folder() const { return folder_; }
  std::string Written() const { return testsupport::ReadText(folder_.File("out.bin")); }
  std::string Trace() const { return testsupport::ReadText(folder_.File("trace.txt")); }

  // Waits until the logo's 16 fade steps were each drawn as a frame of `kind` or put off
  // (images too large for the pane to keep up with), and the last frame is drawn after them.
  bool WaitForFade(std::string_view kind) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const std::string trace = Trace();
      const std::size_t lastPutOff = trace.rfind(kPutOff);
      const std::size_t lastFrame = trace.rfind(kind);
      if (Count(trace, kind) + Count(trace, kPutOff) >= 16 && lastFrame != std::string::npos &&
          (lastPutOff == std::string::npos || lastFrame > lastPutOff)) {
        return true;
      }
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  int PutOff() const { return Count(Trace(), kPutOff); }
  static constexpr std::string_view kPutOff = "put off:";

 private:
  TempFolder folder_;
  std::unique_ptr<Session> session_;
};

TEST_F(TerminalHost, TheGraphicsChoiceFollowsTheOptionTheEnvironmentAndTheAnswer) {
  struct Case {
    const char* name;
    std::string args;
    std::string environment;
    const char* mode;   // as the trace names it
    const char* frame;  // the kind of the picture's frames
    bool asks;          // the terminal is asked for its attributes
  };
  // tmux answers the device attributes as a VT100 (1;2), without sixels, and sets TMUX.
  const Case cases[] = {
      {"auto in tmux", "", "COLORTERM=truecolor", "halfblock", "picture", true},
      {"kitty's variables inside tmux", "",
       "COLORTERM=truecolor KITTY_WINDOW_ID=3 TERM_PROGRAM=kitty", "halfblock", "picture", true},
      {"TERM names kitty", "", "COLORTERM=truecolor TERM=xterm-kitty", "kitty", "kitty picture",
       true},
      {"half blocks chosen", "--graphics=halfblock", "COLORTERM=truecolor TERM=xterm-kitty",
       "halfblock", "picture", false},
      {"sixels chosen", "--graphics=sixel", "COLORTERM=truecolor", "sixel", "sixel picture", true},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    if (!terminal::ImagesBuilt()) {  // half blocks whatever is chosen, and nothing asked
      c.mode = "halfblock";
      c.frame = "picture";
      c.asks = false;
    }
    PipedReader reader(c.args + " s v 1", c.environment);
    ASSERT_TRUE(reader.WaitForFade(c.frame)) << reader.Trace();
    const std::string trace = reader.Trace();
    EXPECT_EQ(trace.substr(0, trace.find('\n')), std::string("graphics: ") + c.mode);
    const std::string written = reader.Written();
    EXPECT_EQ(written.find(kQuestions) != std::string::npos, c.asks);
    if (std::string_view(c.mode) == "halfblock") {
      EXPECT_EQ(Count(trace, "sixel picture") + Count(trace, "kitty picture"), 0) << trace;
      EXPECT_NE(written.find(kUpperHalf), std::string::npos);
    }
    reader.Pane().Keys("Space");
    ASSERT_TRUE(ShowsText(reader.Pane(), "LOGOUT"));
    reader.Pane().Keys("Escape");
    ASSERT_TRUE(EndsAndGivesBack(reader.Pane(), reader.Folder(), 0));
  }
}

TEST_F(TerminalHost, SixelPicturesAreOneImageAFrameAndThePageIsRepaintedAfter) {
  if (!terminal::ImagesBuilt()) GTEST_SKIP() << "built without libchafa";
  const auto headless =
      RunHeadless("key Space\ntext menu.txt\nkey Esc\n", {"s", "v", "1"}, {.logos = true});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;

  PipedReader reader("--graphics=sixel s v 1", "COLORTERM=truecolor");
  ASSERT_TRUE(reader.WaitForFade("sixel picture")) << reader.Trace();
  // The cells under the image are black blanks.
  std::string last;
  ASSERT_TRUE(reader.Pane().WaitFor(
      [](const std::string& screen) {
        const ShownColours c = ParseColours(screen, 100);
        return c.bg.size() >= 30 && c.bg[0][0] == 0 && c.bg[15][50] == 0 && c.bg[29][99] == 0;
      },
      last, true))
      << last;
  EXPECT_EQ(tmuxtest::Lines(reader.Pane().Capture(), 100)[15][50], U' ');
  reader.Pane().Keys("Space");
  ASSERT_TRUE(ShowsPage(reader.Pane(), headless->Dump("menu.txt"), "the menu after the logo"));
  reader.Pane().Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(reader.Pane(), reader.Folder(), 0));

  const std::string written = reader.Written();
  const int frames = Count(reader.Trace(), "sixel picture");
  const int putOff = reader.PutOff();
  // Each image frame is one sixel string at the picture's place, the top left of its 77 x 29
  // cells in the 100 x 30 pane (the last row kept free), as large as those cells are in the
  // pixels the pane reports (cut to whole bands of six); no half blocks.
  const std::string start = "\x1b[1;12H\x1bP0;1;0q\"1;1;";
  const std::size_t first = written.find(start);
  ASSERT_NE(first, std::string::npos) << Around(written, "\x1bP");
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(written.c_str() + first + start.size(), "%d;%d", &width, &height), 2);
  EXPECT_EQ(width % 77, 0) << width;
  const int cellHeight = (height + 5) / 29;  // the whole cells the image covers
  EXPECT_EQ(height, 29 * cellHeight - 29 * cellHeight % 6) << height;
  const std::string image = start + std::to_string(width) + ";" + std::to_string(height);
  EXPECT_EQ(Count(written, image), frames) << Around(written, "\x1bP");
  EXPECT_EQ(Count(written, "\x1bP"), frames);
  EXPECT_GE(frames + putOff, 16);
  EXPECT_GE(frames, 2);
  const std::size_t lastImage = written.rfind(image);
  ASSERT_NE(lastImage, std::string::npos);
  const std::size_t imageEnd = written.find("\x1b\\", lastImage);
  ASSERT_NE(imageEnd, std::string::npos);
  EXPECT_EQ(written.substr(0, imageEnd).find(kUpperHalf), std::string::npos);
  // Then the menu: the whole screen cleared and drawn again.
  EXPECT_NE(written.find("\x1b[2J", imageEnd), std::string::npos);
}

TEST_F(TerminalHost, KittyPicturesReplaceTheirImageAndDeleteItAtTheEnd) {
  if (!terminal::ImagesBuilt()) GTEST_SKIP() << "built without libchafa";
  const auto headless =
      RunHeadless("key Space\ntext menu.txt\nkey Esc\n", {"s", "v", "1"}, {.logos = true});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;

  PipedReader reader("--graphics=kitty s v 1", "COLORTERM=truecolor");
  ASSERT_TRUE(reader.WaitForFade("kitty picture")) << reader.Trace();
  reader.Pane().Keys("Space");
  ASSERT_TRUE(ShowsPage(reader.Pane(), headless->Dump("menu.txt"), "the menu after the logo"));
  reader.Pane().Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(reader.Pane(), reader.Folder(), 0));

  const std::string written = reader.Written();
  const int frames = Count(reader.Trace(), "kitty picture");
  // Every fade step was drawn or put off while the pane took the last image (each a megabyte
  // and more).
  EXPECT_GE(frames + reader.PutOff(), 16);
  EXPECT_GE(frames, 2);
  // Each frame deletes the last image and places the new one over the picture's 80 x 30 cells
  // at the pane's column 11.
  const std::string image = std::string(kKittyDelete) +
                            "\x1b[1;11H\x1b_Ga=T,f=32,s=640,v=420,c=80,r=30,C=1,q=2,m=1\x1b\\";
  EXPECT_EQ(Count(written, image), frames) << Around(written, "\x1b_Ga=T");
  // Out of the picture the image is deleted and the page drawn anew.
  const std::size_t lastImage = written.rfind(image);
  ASSERT_NE(lastImage, std::string::npos);
  const std::size_t deleted = written.find(kKittyDelete, lastImage + image.size());
  ASSERT_NE(deleted, std::string::npos);
  EXPECT_EQ(written.find("\x1b_Ga=T", deleted), std::string::npos);
  EXPECT_NE(written.find("\x1b[2J", deleted), std::string::npos);
  EXPECT_EQ(written.substr(0, deleted).find(kUpperHalf), std::string::npos);
}

}  // namespace
}  // namespace e2e
