// End to end in tmux: every way out gives the terminal back as it was found (the modes tmux
// keeps for the pane, and the settings stty sees), with the report after it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "terminal/tmux_scenario.h"

namespace e2e {
namespace {

TEST_F(TerminalHost, SuspendedItGivesTheTerminalBackAndContinuedTakesItAgain) {
  const auto headless =
      RunHeadless("text menu.txt\nkey Down\ntext down.txt\nkey Esc\n", {"s", "n", "1"});
  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the main menu"));
  const int pid = ReaderPid(folder);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTSTP), 0);
  std::string last;
  ASSERT_TRUE(session.WaitFor(
      [&](const std::string&) { return session.Format(kModes) == ModesGivenBack(session); }, last))
      << session.Format(kModes);
  ASSERT_EQ(::kill(pid, SIGCONT), 0);
  ASSERT_TRUE(ShowsPage(session, headless->Dump("menu.txt"), "the menu drawn again"));
  session.Keys("Down");
  ASSERT_TRUE(ShowsPage(session, headless->Dump("down.txt"), "a key after continuing"));
  session.Keys("Escape");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
}

TEST_F(TerminalHost, SignalsEndTheRunAsLogoutDoes) {
  // The bookmark set before the signal is saved, as leaving through the menu saves it. Setting
  // a bookmark shows nothing, so an End after it (a page seen at no other moment) tells when
  // the reader has taken it.
  const auto headless = RunHeadless(
      "key Enter\nkey Down\nkey Down\nkey Ctrl+F3\nkey End\ntext set.txt\nkey Esc\nkey Esc\n",
      {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;
  for (int sig : {SIGTERM, SIGHUP}) {
    TempFolder folder;
    WriteIssue(folder);
    Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
    ASSERT_TRUE(ShowsText(session, "LOGOUT"));
    session.Keys("Enter Down Down C-F3 End");
    ASSERT_TRUE(ShowsPage(session, headless->Dump("set.txt"), "bookmark 3 set"));
    const int pid = ReaderPid(folder);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, sig), 0);
    ASSERT_TRUE(EndsAndGivesBack(session, folder, 0)) << sig;
    EXPECT_EQ(testsupport::ReadBytes(folder.File("VX11.KJL")),
              testsupport::ReadBytes(headless->folder.File("VX11.KJL")))
        << sig;
  }
}

TEST_F(TerminalHost, CtrlCEndsTheRunAsLogoutDoesInAnArticleAndAtTheQuestions) {
  // The page after End tells when the reader has taken the bookmark key before it.
  const auto headless = RunHeadless(
      "key Enter\nkey Down\nkey Ctrl+F2\nkey End\ntext set.txt\nkey Ctrl+C\n", {"s", "n", "1"});
  ASSERT_EQ(headless->result.exitCode, 0) << headless->result.err;
  {
    TempFolder folder;
    WriteIssue(folder);
    Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
    ASSERT_TRUE(ShowsText(session, "LOGOUT"));
    session.Keys("Enter Down C-F2 End");
    ASSERT_TRUE(ShowsPage(session, headless->Dump("set.txt"), "bookmark 2 set"));
    session.Keys("C-c");
    ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
    EXPECT_EQ(testsupport::ReadBytes(folder.File("VX11.KJL")),
              testsupport::ReadBytes(headless->folder.File("VX11.KJL")));
  }
  {
    // At the first question: nothing was read yet, so nothing is written.
    TempFolder folder;
    WriteIssue(folder);
    Session session(folder.Path().string(), ReaderCommand(folder, ""));
    ASSERT_TRUE(ShowsText(session, "Mono vagy"));
    session.Keys("C-c");
    ASSERT_TRUE(EndsAndGivesBack(session, folder, 0));
    EXPECT_FALSE(std::filesystem::exists(folder.File("VX11.KJL")));
  }
}

TEST_F(TerminalHost, ACrashStillGivesTheTerminalBack) {
  TempFolder folder;
  WriteIssue(folder);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsText(session, "LOGOUT"));
  const int pid = ReaderPid(folder);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGSEGV), 0);
  ASSERT_TRUE(EndsAndGivesBack(session, folder, 128 + SIGSEGV));
  EXPECT_EQ(session.Capture().find("LOGOUT"), std::string::npos);
}

TEST_F(TerminalHost, TheRunTimeErrorReportComesAfterTheRestore) {
  const IssueOptions damaged{.damagedLogin = true};
  const auto headless = RunHeadless("key Enter\n", {"s", "n", "1"}, damaged);
  ASSERT_NE(headless->result.exitCode, 0);
  ASSERT_NE(headless->result.out.find("Runtime error"), std::string::npos) << headless->result.out;
  std::string report = headless->result.out;
  report = report.substr(0, report.find('\r'));

  TempFolder folder;
  WriteIssue(folder, damaged);
  Session session(folder.Path().string(), ReaderCommand(folder, "s n 1"));
  ASSERT_TRUE(ShowsText(session, "LOGOUT"));
  session.Keys("Enter");
  ASSERT_TRUE(EndsAndGivesBack(session, folder, headless->result.exitCode));
  const std::string screen = session.Capture();
  // On the user's own screen, after BEFORE: the report, then the status it ended with.
  const std::size_t before = screen.find("BEFORE");
  const std::size_t at = screen.find(report);
  const std::size_t status = screen.find("EXIT=" + std::to_string(headless->result.exitCode));
  EXPECT_NE(before, std::string::npos) << screen;
  EXPECT_NE(at, std::string::npos) << screen;
  EXPECT_NE(status, std::string::npos) << screen;
  EXPECT_LT(before, at);
  EXPECT_LT(at, status);
  EXPECT_EQ(screen.find("LOGOUT"), std::string::npos) << screen;
}

}  // namespace
}  // namespace e2e
