// The terminal host on a pseudo-terminal of the test's own, for what tmux cannot show: a
// terminal that stops taking output, and a terminal that reports an absurd size.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "shell/issue_fixture.h"
#include "support/pty_session.h"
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
