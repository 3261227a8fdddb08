// End to end in tmux: a request to end that comes while the printer holds the reader (a command
// that never reads nor ends) still ends the run as LOGOUT does, with the bookmarks saved.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "terminal/tmux_scenario.h"

namespace e2e {
namespace {

TEST_F(TerminalHost, ASignalDuringABlockedPrintoutStillEndsTheRunAsLogoutDoes) {
  const auto headless = RunHeadless(
      "key Enter\nkey Down\nkey Down\nkey Ctrl+F3\nkey End\ntext set.txt\nkey Esc\nkey Esc\n",
      {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;
  for (int sig : {SIGTERM, SIGHUP}) {
    TempFolder folder;
    WriteIssue(folder);
    // The command notes that it runs, then neither reads its printout nor ends.
    const std::string printer = "--printer=|touch printing; exec sleep 1000";
    Session session(folder.Path().string(), ReaderCommand(folder, "s n 1 " + Quote(printer)));
    ASSERT_TRUE(ShowsText(session, "LOGOUT"));
    session.Keys("Enter Down Down C-F3 End");
    ASSERT_TRUE(ShowsPage(session, headless->Dump("set.txt"), "bookmark 3 set"));
    session.Keys("p");
    std::string last;
    ASSERT_TRUE(session.WaitFor(
        [&](const std::string&) { return std::filesystem::exists(folder.File("printing")); }, last))
        << "the printer command never started";
    const int pid = ReaderPid(folder);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, sig), 0);
    ASSERT_TRUE(EndsAndGivesBack(session, folder, 0)) << sig;
    EXPECT_EQ(testsupport::ReadBytes(folder.File("VX11.KJL")),
              testsupport::ReadBytes(headless->folder.File("VX11.KJL")))
        << sig;
  }
}

}  // namespace
}  // namespace e2e
