// A printout that could not be made or sent is never lost in silence: the real reader rings the
// bell when it finds the loss and tells it on standard error after the run, with the printer
// command's own error; a printer that works says nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "hardening/hardening_support.h"
#ifdef VX11_HAVE_TERMINAL
#include "support/pty_session.h"
#endif

namespace hardening {
namespace {

using testsupport::ReadText;

// Opens the first article, prints it, and leaves by LOGOUT.
const std::string kPrintAndLeave = "key Enter\nkey p\nkey Esc\nkey Esc\n";

TEST(LostPrintout, IsToldAfterTheRunWithTheReason) {
  struct Case {
    std::string printer;  // FOLDER stands for the issue folder
    std::string told;     // the line on standard error; empty for none
  };
  const std::vector<Case> cases = {
      {"|nosuchcommand",
       "vx11: a printout was lost: the printer command 'nosuchcommand' failed (exit status 127): "
       "/bin/sh: 1: nosuchcommand: not found"},
      {"|echo out of paper >&2; echo try again >&2; exit 3",
       "vx11: a printout was lost: the printer command 'echo out of paper >&2; echo try again "
       ">&2; exit 3' failed (exit status 3): out of paper; try again"},
      {"|kill -9 $$",
       "vx11: a printout was lost: the printer command 'kill -9 $$' was ended by "
       "signal 9"},
      {"FOLDER/missing/out.prn",
       "vx11: a printout was lost: FOLDER/missing/out.prn could not be opened (No such file or "
       "directory)"},
      {"FOLDER/printer.fifo",
       "vx11: a printout was lost: FOLDER/printer.fifo could not be opened (a pipe that no one "
       "reads)"},
      {"|cat > FOLDER/printed.txt", ""},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    testsupport::WriteFixtureIssue(folder);
    ::mkfifo(folder.File("printer.fifo").c_str(), 0600);
    const auto place = [&](std::string text) {
      for (std::size_t at; (at = text.find("FOLDER")) != std::string::npos;) {
        text.replace(at, 6, folder.Path().string());
      }
      return text;
    };
    const RunResult run = testsupport::RunScript(folder, kPrintAndLeave,
                                                 {"--printer=" + place(c.printer), "s", "n", "1"});
    ExpectCleanRun(run, c.printer);
    EXPECT_EQ(run.exitCode, 0) << c.printer;
    EXPECT_EQ(run.out, "") << c.printer;
    EXPECT_EQ(run.err, c.told.empty() ? "" : place(c.told) + "\n") << c.printer;
  }
}

#ifdef VX11_HAVE_TERMINAL
// In the terminal: the bell at the moment the loss is found, and the line once the terminal is
// given back (after the alternate screen is left).
TEST(LostPrintout, RingsTheTerminalsBellAndIsToldAfterTheTerminalIsBack) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  testsupport::PtySession session(
      {VX11_BINARY, "--frontend=terminal", "--graphics=halfblock", "--printer=|nosuchcommand",
       "--dir=" + folder.Path().string(), "s", "n", "1"},
      {"TERM=xterm-256color", "LC_ALL=C.UTF-8"}, 100, 30);
  const auto shows = [&](const std::string& text, std::size_t from = 0) {
    return session.ReadUntil(
        [&](const std::string& out) { return out.find(text, from) != std::string::npos; },
        testsupport::Clock::now() + std::chrono::seconds(20));
  };
  ASSERT_TRUE(shows("LOGOUT"));
  session.Send("\r");
  ASSERT_TRUE(shows("Sor:"));
  EXPECT_EQ(session.Output().find('\a'), std::string::npos);
  const std::size_t before = session.Output().size();
  session.Send("p");
  EXPECT_TRUE(shows("\a", before)) << "the bell when the printout is found lost";
  session.Send("\x1b");
  session.Send("\x1b");
  const auto status = session.Wait(std::chrono::seconds(20));
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  const std::string& out = session.Output();
  const std::size_t back = out.rfind("\x1b[?1049l");
  const std::size_t told = out.find(
      "vx11: a printout was lost: the printer command "
      "'nosuchcommand' failed (exit status 127)");
  ASSERT_NE(told, std::string::npos) << out.substr(out.size() > 400 ? out.size() - 400 : 0);
  ASSERT_NE(back, std::string::npos);
  EXPECT_LT(back, told) << "told after the terminal is given back";
}
#endif

}  // namespace
}  // namespace hardening
