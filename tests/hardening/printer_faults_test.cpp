// Printers that misbehave, in the real reader: a command's own output never reaches the
// reader's, and a printer that blocks only stops the printout; the run goes on to its end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "hardening/hardening_support.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::WriteBytes;

// Opens LOGIN, sets bookmark 3, prints, and leaves by LOGOUT.
const std::string kPrintAndLeave = "key Enter\nkey Ctrl+F3\nkey p\nkey Esc\nkey Esc\n";

// Polls until `done` holds, for at most a generous limit.
bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 3000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Whether process `pid` has ended (gone, or a zombie no one has reaped yet).
bool Ended(int pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return true;
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

void ExpectBookmarkSaved(const TempFolder& folder, const std::string& what) {
  const auto marks = ReadBytes(folder.File("VX11.KJL"));
  ASSERT_EQ(marks.size(), 50u) << what;
  EXPECT_EQ(marks[10], 1) << what << ": the run ended as LOGOUT does";
}

TEST(Printer, ACommandsOwnOutputNeverReachesTheReadersOutput) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  const RunResult run = testsupport::RunScript(
      folder, kPrintAndLeave,
      {"--printer=|echo request id is lp-7; echo lp: a warning >&2; cat > printed.txt", "s", "n",
       "1"});
  ExpectCleanRun(run, "lp");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_NE(ReadText(folder.File("printed.txt")).find("BEVEZETO.DAT sor 1\r\n"), std::string::npos);
  ExpectBookmarkSaved(folder, "lp");
}

TEST(Printer, APrinterThatBlocksOnlyStopsThePrintout) {
  struct Case {
    std::string what;
    std::string printer;  // the --printer value; PIDFILE is the command's own process id file
    bool bigArticle;      // a printout larger than a pipe holds
  };
  const std::vector<Case> cases = {
      {"a pipe with no reader", "FIFO", false},
      {"a command that never reads nor ends", "|echo $$ > PIDFILE; exec sleep 1000", false},
      {"a command that never reads, and a full pipe", "|echo $$ > PIDFILE; exec sleep 1000", true},
  };
  std::vector<std::optional<TempFolder>> folders(cases.size());
  std::vector<RunResult> runs(cases.size());
  RunInParallel(cases.size(), [&](std::size_t i) {
    folders[i].emplace();
    const TempFolder& folder = *folders[i];
    std::vector<ArchiveEntry> entries = IssueEntries();
    if (cases[i].bigArticle) {
      EntryNamed(entries, "BEVEZETO.DAT").data =
          testsupport::ArticleData(std::vector<std::string>(1000, std::string(78, 'x')));
    }
    WriteBytes(folder.File("VX11.DAT"), testsupport::BuildArchive(entries));
    std::string printer = cases[i].printer;
    if (printer == "FIFO") {
      printer = folder.File("printer.fifo");
      ::mkfifo(printer.c_str(), 0600);
    }
    const std::size_t at = printer.find("PIDFILE");
    if (at != std::string::npos) printer.replace(at, 7, folder.File("printer.pid"));
    runs[i] =
        testsupport::RunScript(folder, kPrintAndLeave, {"--printer=" + printer, "s", "n", "1"});
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const TempFolder& folder = *folders[i];
    ExpectCleanRun(runs[i], cases[i].what);
    EXPECT_EQ(runs[i].exitCode, 0) << runs[i].err;
    EXPECT_EQ(runs[i].out, "");
    ExpectBookmarkSaved(folder, cases[i].what);
    const std::string pid = ReadText(folder.File("printer.pid"));
    if (!pid.empty()) {
      // The command that outstayed its time was told to end.
      EXPECT_TRUE(WaitUntil([&] { return Ended(std::stoi(pid)); })) << pid;
    }
  }
}

// Two readers in one folder: each saves only the bookmarks it set, over the file as the other
// left it. The first reader is held in its printout (its printer command waits for the second
// reader to finish) so that the second one starts after the first and ends before it.
TEST(Printer, TwoReadersInOneFolderKeepEachOthersBookmarks) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  std::vector<std::uint8_t> initial(50, 0);
  initial[0] = 1;  // bookmark 1 on LOGIN, line 5, from an earlier run
  initial[1] = 5;
  WriteBytes(folder.File("VX11.KJL"), initial);
  const std::string started = folder.File("printing"), go = folder.File("go");
  const std::string released = folder.File("released");
  const std::string hold = "|touch '" + started + "'; while [ ! -e '" + go +
                           "' ]; do sleep 0.01; done; touch '" + released + "'; cat >/dev/null";
  RunResult first;
  std::thread firstReader([&] {
    first = testsupport::RunScript(folder, "key Enter\nkey Ctrl+F2\nkey p\nkey Esc\nkey Esc\n",
                                   {"--printer=" + hold, "s", "n", "1"});
  });
  const bool holding = WaitUntil([&] { return fs::exists(started); });
  const RunResult second =
      testsupport::RunScript(folder, "key Enter\nkey Ctrl+F3\nkey Esc\nkey Esc\n", kColourNoVga);
  WriteBytes(go, {});
  firstReader.join();
  ASSERT_TRUE(holding);
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(first.exitCode, 0) << first.err;
  ASSERT_TRUE(fs::exists(released)) << "the first reader was still printing when the second ended";
  const auto marks = ReadBytes(folder.File("VX11.KJL"));
  ASSERT_EQ(marks.size(), 50u);
  EXPECT_EQ(std::vector<std::uint8_t>(marks.begin(), marks.begin() + 2),
            (std::vector<std::uint8_t>{1, 5}))
      << "the earlier bookmark";
  EXPECT_EQ(std::vector<std::uint8_t>(marks.begin() + 5, marks.begin() + 7),
            (std::vector<std::uint8_t>{1, 1}))
      << "the first reader's";
  EXPECT_EQ(std::vector<std::uint8_t>(marks.begin() + 10, marks.begin() + 12),
            (std::vector<std::uint8_t>{1, 1}))
      << "the second reader's";
}

}  // namespace
}  // namespace hardening
