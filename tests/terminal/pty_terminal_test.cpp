// The terminal host on a pseudo-terminal of the test's own, for what tmux cannot show: a
// terminal that stops taking output or takes it slowly, and a terminal that reports an absurd
// size.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "hosts/terminal/picture_image.h"
#include "shell/issue_fixture.h"
#include "support/pty_session.h"
#include "terminal/image_strings.h"
#include "terminal/tmux_scenario.h"

namespace {

using e2e::TempFolder;
using testsupport::Clock;
using testsupport::PtySession;

std::vector<std::string> Reader(const TempFolder& folder) {
  return {VX11_BINARY,
          "--frontend=terminal",
          "--graphics=halfblock",
          "--dir=" + folder.Path().string(),
          "s",
          "n",
          "1"};
}

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8",
                                               "COLORTERM=truecolor"};

// The system call the process sits in (the first field of /proc/PID/syscall); -1 when it runs.
long CurrentSyscall(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string first;
  file >> first;
  if (first.empty() || first == "running") return -1;
  return std::strtol(first.c_str(), nullptr, 10);
}

// Whether the process waits in ppoll() without a timeout: only for input (or for the terminal
// to take more), nothing on the screen left to change by itself.
bool WaitsOnlyForEvents(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string call, fds, count, timeout;
  file >> call >> fds >> count >> timeout;
  return call == "271" /* ppoll */ && timeout == "0x0";
}

// Waits for the process to end without reading its terminal; its exit status.
std::optional<int> EndsWithoutReading(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

TEST(TerminalPty, ARequestToCloseEndsTheRunWhileTheTerminalTakesNoOutput) {
  for (const int sig : {SIGTERM, SIGHUP}) {
    TempFolder folder;
    e2e::WriteIssue(folder);
    PtySession session(Reader(folder), kEnvironment, 100, 30);
    ASSERT_TRUE(session.ReadUntil(
        [](const std::string& out) { return out.find("LOGOUT") != std::string::npos; },
        Clock::now() + std::chrono::seconds(20)));
    // Into the article, then pages down and up with nobody reading the screen: the terminal's
    // buffer fills and the reader's output waits.
    session.Send("\r");
    std::string keys;
    for (int i = 0; i < 200; ++i) keys += i % 2 ? "\x1b[5~" : "\x1b[6~";
    session.Send(keys);
    bool blocked = false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!blocked && Clock::now() < deadline) {
      const long call = CurrentSyscall(session.Pid());
      blocked = call == 1 /* write */ || call == 7 /* poll */;
      if (!blocked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(blocked) << "the reader's output never filled the terminal";
    session.Signal(sig);
    const auto status = EndsWithoutReading(session.Pid(), std::chrono::seconds(20));
    ASSERT_TRUE(status) << "the reader did not end on signal " << sig;
    EXPECT_EQ(*status, 0) << sig;
    EXPECT_TRUE(std::filesystem::exists(folder.File("VX11.KJL"))) << "the bookmarks are saved";
    session.Wait(std::chrono::milliseconds(100));  // the end is taken: no kill at the end
  }
}

using imagetest::Count;
using imagetest::kSixelStart;
using imagetest::LastSixel;
constexpr std::string_view kSixelEnd = imagetest::kStringEnd;

TEST(TerminalPty, AFadeOnATerminalThatReadsSlowlySkipsStepsAndEndsOnTheLast) {
  if (!terminal::ImagesBuilt()) GTEST_SKIP() << "built without libchafa";
  TempFolder folder;
  e2e::WriteIssue(folder, {.logos = true, .busyLogos = true});
  const std::string tracePath = folder.File("trace.txt");
  std::vector<std::string> environment = kEnvironment;
  environment.push_back("VX11_TERMINAL_TRACE=" + tracePath);
  PtySession session({VX11_BINARY, "--frontend=terminal", "--graphics=sixel",
                      "--dir=" + folder.Path().string(), "s", "v", "1"},
                     environment, 100, 30);
  const auto trace = [&] { return testsupport::ReadText(tracePath); };
  // The fade is over and on the screen once the reader only waits for a key, the last frame
  // was drawn after every frame put off, and each image drawn arrived whole.
  const auto fadeShown = [&] {
    if (!WaitsOnlyForEvents(session.Pid())) return false;
    const std::string t = trace();
    const std::string& out = session.Output();
    const std::size_t lastPutOff = t.rfind("put off:");
    const std::size_t lastFrame = t.rfind("sixel picture");
    const int frames = Count(t, "sixel picture");
    return frames + Count(t, "put off:") >= 17 /* black, then 16 steps */ &&
           lastFrame != std::string::npos &&
           (lastPutOff == std::string::npos || lastFrame > lastPutOff) &&
           Count(out, kSixelStart) == frames && Count(out, kSixelEnd) == frames;
  };
  // The terminal takes about 2 KB every 10 ms, a slow line for images of some 100 KB.
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!fadeShown() && Clock::now() < deadline) {
    const std::size_t want = session.Output().size() + 2048;
    session.ReadUntil([&](const std::string& out) { return out.size() >= want; },
                      Clock::now() + std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(fadeShown()) << trace();
  const int images = Count(session.Output(), kSixelStart);
  EXPECT_GE(Count(trace(), "put off:"), 1) << trace();
  EXPECT_LT(images, 17) << trace();
  const std::string last = LastSixel(session.Output());
  ASSERT_FALSE(last.empty());

  // A resize draws the picture anew as it is now: the same image as the fade's last.
  const std::size_t before = session.Output().size();
  session.Signal(SIGWINCH);
  ASSERT_TRUE(session.ReadUntil(
      [&](const std::string& out) {
        const std::size_t start = out.find(kSixelStart, before);
        return start != std::string::npos && out.find(kSixelEnd, start) != std::string::npos;
      },
      Clock::now() + std::chrono::seconds(20)));
  EXPECT_EQ(LastSixel(session.Output()), last);
  session.Send(" ");
  ASSERT_TRUE(session.ReadUntil(
      [](const std::string& out) { return out.find("LOGOUT") != std::string::npos; },
      Clock::now() + std::chrono::seconds(20)));
  session.Send("\x1b");
  const auto status = session.Wait(std::chrono::seconds(20));
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
}

TEST(TerminalPty, AHugeTerminalShowsThePage) {
  TempFolder folder;
  e2e::WriteIssue(folder);
  PtySession session(Reader(folder), kEnvironment, 65535, 65535);
  ASSERT_TRUE(session.ReadUntil(
      [](const std::string& out) {
        return out.find("LOGOUT") != std::string::npos ||
               out.find("Runtime error") != std::string::npos;
      },
      Clock::now() + std::chrono::seconds(30)));
  EXPECT_EQ(session.Output().find("Runtime error"), std::string::npos);
  session.Send("\x1b");
  const auto status = session.Wait(std::chrono::seconds(20));
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(session.Output().find("Runtime error"), std::string::npos);
}

TEST(TerminalPty, TheBellRingsTheTerminalsBell) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  PtySession session({VX11_BINARY, "--frontend=terminal", "--graphics=halfblock",
                      "--dir=" + folder.Path().string(), "s", "n", "4"},
                     kEnvironment, 100, 30);
  const auto shows = [&](const std::string& text, std::size_t from = 0) {
    return session.ReadUntil(
        [&](const std::string& out) { return out.find(text, from) != std::string::npos; },
        Clock::now() + std::chrono::seconds(20));
  };
  ASSERT_TRUE(shows("LOGOUT"));
  session.Send("\x1b[B\x1b[B\r");  // the tales: articles that may not be printed
  ASSERT_TRUE(shows("sosem aludt"));
  session.Send("\r");
  ASSERT_TRUE(shows("Sor:"));  // the article's status line
  EXPECT_EQ(session.Output().find('\a'), std::string::npos);
  const std::size_t before = session.Output().size();
  session.Send("p");  // printing is refused with the bell
  EXPECT_TRUE(shows("\a", before));
  session.Send("\x1b");
  ASSERT_TRUE(shows("sosem aludt", before));
}

}  // namespace
