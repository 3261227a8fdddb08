// End to end in tmux: a printer command's words never reach the screen, and a request to end that
// comes while the printer holds the reader (a command that never reads nor ends) still ends the
// run as LOGOUT does, with the bookmarks saved.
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

TEST_F(TerminalHost, APrinterCommandsWordsNeverReachTheScreen) {
  const auto headless =
      RunHeadless("key Enter\nkey End\ntext page.txt\nkey Up\ntext up.txt\nkey Esc\nkey Esc\n",
                  {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;
  TempFolder folder;
  WriteIssue(folder);
  // As lp does: a line on standard output, one on standard error, and here one to the terminal.
  const std::string printer =
      "--printer=|echo request id is lp-7; echo lp: a warning >&2; echo TTY-LEAK >/dev/tty; "
      "cat > printed.txt";
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1 " + Quote(printer)));
  ASSERT_TRUE(ShowsText(session, "LOGOUT"));
  session.Keys("Enter End");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("page.txt"), "the article's end"));
  session.Keys("p");
  std::string last;
  ASSERT_TRUE(session.WaitFor(
      [&](const std::string&) {
        return testsupport::ReadText(folder.File("printed.txt")).find("\r\n") != std::string::npos;
      },
      last))
      << "the printout never arrived";
  // Only changed cells are sent, so words written over the page would stay in it.
  session.Keys("Up");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("up.txt"), "a line up after the printout"));
  for (const char* words : {"request id", "a warning", "TTY-LEAK"}) {
    EXPECT_EQ(session.Capture().find(words), std::string::npos) << words;
  }
  session.Keys("Escape Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
  for (const char* words : {"request id", "a warning", "TTY-LEAK"}) {
    EXPECT_EQ(session.Capture().find(words), std::string::npos) << words;
  }
}

}  // namespace
}  // namespace e2e
