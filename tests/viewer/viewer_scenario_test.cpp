// Scenarios of the real program under the headless host: reading, printing into the sink, and
// bookmarks that outlive the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/archive_builder.h"
#include "support/scenario.h"

namespace viewer {
namespace {

using testsupport::ArchiveEntry;
using testsupport::DumpRow;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::RunResult;
using testsupport::RunScript;
using testsupport::ShownLine;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Runs the whole program on a temporary folder and judges it from outside, by its exit code,
// console output, screen dumps, printout and bookmark file. Each test writes the archive with
// WriteIssue, and where needed a bookmark file, before the script walks through the menus into an
// article and, in the normal cases, back out. The way out matters, since bookmarks set in a run
// are expected in the file only after a normal exit. The folder is all that carries over from one
// run to the next, which is how the reopening test works.
const std::vector<std::string> kLetters = {"S", "N", "1"};

// The number is padded to three digits, so a line such as "Floppy 041" has a fixed length and the
// tests can cut it from a screen row. A stem too long for the buffer would be cut short by
// snprintf, not overrun it.
std::string Numbered(const std::string& stem, int n) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%s %03d", stem.c_str(), n);
  return buffer;
}

// Numbering starts at 1, as the viewer's does, so the text on row 2 can be compared with the line
// number on the status line.
std::vector<std::string> Lines(const std::string& stem, int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back(Numbered(stem, n));
  return lines;
}

// The issue: LOGIN (row 1, first in the main menu) opens BEVEZETO.DAT, 100 lines, printable;
// "A floppy, amely mindent tudott" (row 16, third in menu 2) opens FLOPPY.DAT, 80 lines, not
// printable; row 15 (second in menu 2) opens MODEM.DAT, whose data runs past the archive's end;
// row 14 (first in menu 2) names KODOLO.DAT, which the archive lacks.
void WriteIssue(const TempFolder& folder) {
  ArchiveEntry modem{"MODEM.DAT", testsupport::ArticleData(Lines("Modem", 5))};
  // The entry claims a million bytes but has only five short lines behind it, which is what makes
  // opening this article end with run-time error 100.
  modem.sizeOverride = 1'000'000;
  // The one byte \x93 in the first article's stem comes back as ő in the screen dumps and as the
  // two UTF-8 bytes C5 91 in the printout, so the expected texts spell it differently from this
  // one.
  WriteBytes(folder.File("VX11.DAT"),
             testsupport::BuildArchive({
                 {"BEVEZETO.DAT", testsupport::ArticleData(Lines("Bevezet\x93", 100))},
                 {"FLOPPY.DAT", testsupport::ArticleData(Lines("Floppy", 80))},
                 modem,
             }));
}

// Builds the bookmark file: ten records of five bytes, zero where no record is given. Numbers
// count from 1, so record 2 starts at byte 5 * (2 - 1) = 5. The first byte of a record is the
// article's row and the second its top line. Nothing is checked here: a number outside 1 to 10, or
// a record too long for its place, would write into the next record or past the end.
std::vector<std::uint8_t> Table(
    std::initializer_list<std::pair<int, std::vector<std::uint8_t>>> records) {
  std::vector<std::uint8_t> bytes(50, 0);
  for (const auto& [number, record] : records) {
    std::copy(record.begin(), record.end(), bytes.begin() + 5 * (number - 1));
  }
  return bytes;
}

// Gives an 80-column line with the title at its right edge. The name's 15 characters and 65 spaces
// make 80; for "LOGIN" the first 75 are kept and the title's 5 follow. A title of more than 65
// characters would eat into the name.
std::string Header(const std::string& title) {
  return (std::string("Vexmorandil XI.") + std::string(65, ' ')).substr(0, 80 - title.size()) +
         title;
}

TEST(ViewerScenario, ReadScrollPrintBookmarkLeaveAndReopenAtTheSameLine) {
  TempFolder folder;
  WriteIssue(folder);
  const std::string printer = folder.File("printout.txt");
  const RunResult first = RunScript(folder,
                                    "key Enter\n"                                       // LOGIN
                                    "key PgDn\n"                                        // 21
                                    "key Down\n"                                        // 22
                                    "move 34 25\npress left\nwait 200\nrelease left\n"  // 23
                                    "move 5 25\npress left\nwait 30\nrelease left\n"    // up a few
                                    "key End\n"                                         // 78
                                    "move 6 25\npress left\nwait 2000\nrelease left\n"  // 1
                                    "key PgDn\nkey PgDn\nkey Up\n"                      // 40
                                    "key p\n"
                                    "key Ctrl+F2\n"
                                    "wait 2000\ntext first.txt\n"  // the confirmation has gone
                                    "key Esc\n"
                                    "key End\nkey Enter\nwait 100\n",  // LOGOUT
                                    {"--printer=" + printer, "S", "N", "1"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "");
  const std::string firstScreen = ReadText(folder.File("first.txt"));
  EXPECT_EQ(ShownLine(firstScreen), 40);
  // The length counts bytes: ő takes two in UTF-8, so these 12 characters are 13 bytes.
  EXPECT_EQ(DumpRow(firstScreen, 2).substr(0, 13), "Bevezető 040");
  EXPECT_EQ(ReadBytes(folder.File("VX11.KJL")), Table({{2, {1, 40, 0, 0, 0}}}));

  std::string expected = "\r\n" + Header("LOGIN") + "\r\n\r\n\r\n";
  // The printout is UTF-8 unless asked otherwise.
  for (const std::string& line : Lines("Bevezet\xC5\x91", 100)) expected += line + "\r\n";
  EXPECT_EQ(ReadText(printer), expected);

  const RunResult second = RunScript(folder,
                                     "key Alt+F2\n"
                                     "wait 50\ntext second.txt\n"
                                     "key Esc\n"
                                     "key End\nkey Enter\nwait 100\n",
                                     kLetters);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(ReadText(folder.File("second.txt")), firstScreen);
  EXPECT_EQ(ReadBytes(folder.File("VX11.KJL")), Table({{2, {1, 40, 0, 0, 0}}}));
}

TEST(ViewerScenario, CtrlF2AtLine41OfRow16) {
  TempFolder folder;
  WriteIssue(folder);
  // Bookmark 1 was kept from an earlier run, and stays.
  WriteBytes(folder.File("VX11.KJL"), Table({{1, {16, 7, 0, 0, 0}}}));
  const RunResult run = RunScript(folder,
                                  "key Down\nkey Down\nkey Enter\n"  // menu 2
                                  "key Down\nkey Down\nkey Enter\n"  // row 16
                                  "key PgDn\nkey PgDn\n"             // 41
                                  "key Ctrl+F2\n"
                                  "wait 50\ntext floppy.txt\n"
                                  "key Esc\nkey Esc\nkey Esc\nwait 100\n",
                                  kLetters);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string screen = ReadText(folder.File("floppy.txt"));
  EXPECT_EQ(ShownLine(screen), 41);
  EXPECT_NE(DumpRow(screen, 1).find("A floppy, amely mindent tudott"), std::string::npos);
  EXPECT_EQ(DumpRow(screen, 2).substr(0, 10), "Floppy 041");
  const auto saved = ReadBytes(folder.File("VX11.KJL"));
  // Must be fatal, because the next check takes iterators at bytes 5 and 10 of the file.
  ASSERT_EQ(saved.size(), 50u);
  EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + 5, saved.begin() + 10),
            (std::vector<std::uint8_t>{16, 41, 0, 0, 0}));
  EXPECT_EQ(saved, Table({{1, {16, 7, 0, 0, 0}}, {2, {16, 41, 0, 0, 0}}}));
}

struct EarlyEndCase {
  std::string name;
  std::string keys;  // in menu 2, with the bar on row 16
  int exitCode;
  std::string out;
};

// Both cases first set bookmarks in an article that opens well, then go from row 16 up to one that
// does not: two rows up to the missing KODOLO.DAT, or one row up to MODEM.DAT. Without the newly
// set bookmarks an unchanged file would prove nothing.
TEST(ViewerScenario, ASilentEndOrARunTimeErrorLeavesTheBookmarkFileUntouched) {
  const EarlyEndCase cases[] = {
      {"an article the archive lacks", "key Up\nkey Up\nkey Enter\n", 0, ""},
      {"an article that cannot be read", "key Up\nkey Enter\n", 100,
       "Runtime error 100 at 0000:0000.\r\n"},
  };
  for (const EarlyEndCase& tc : cases) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(tc.name + (existing ? ", file there" : ", no file"));
      TempFolder folder;
      WriteIssue(folder);
      std::vector<std::uint8_t> old(50);
      // The bytes fall from 200 to 151 and are all different, so a record that was rewritten,
      // moved or cleared would show.
      for (int i = 0; i < 50; ++i) old[i] = static_cast<std::uint8_t>(200 - i);
      old[0] = 0;  // an empty bookmark 1, so no Alt key is needed to leave it so
      if (existing) WriteBytes(folder.File("VX11.KJL"), old);
      const RunResult run = RunScript(folder,
                                      "key Down\nkey Down\nkey Enter\n"
                                      "key Down\nkey Down\nkey Enter\n"
                                      "key PgDn\nkey Ctrl+F1\nkey Ctrl+F3\nkey Esc\n" +
                                          tc.keys + "wait 100\n",
                                      kLetters);
      EXPECT_EQ(run.exitCode, tc.exitCode) << run.err;
      EXPECT_EQ(run.out, tc.out);
      if (existing) {
        EXPECT_EQ(ReadBytes(folder.File("VX11.KJL")), old);
      } else {
        EXPECT_FALSE(std::filesystem::exists(folder.File("VX11.KJL")));
      }
    }
  }
}

struct FileSizeCase {
  int size;
  bool opened;
};

TEST(ViewerScenario, BookmarkFilesOf49And50And60Bytes) {
  const FileSizeCase cases[] = {{49, false}, {50, true}, {60, true}};
  for (const FileSizeCase& tc : cases) {
    SCOPED_TRACE(tc.size);
    TempFolder folder;
    WriteIssue(folder);
    std::vector<std::uint8_t> file = Table({{1, {16, 30, 0, 0, 0}}, {10, {1, 2, 0, 0, 0}}});
    // For 49 this cuts off the last byte, which belongs to bookmark 10. Bookmark 1 is still
    // complete, yet Alt+F1 must not open it: a short file is not used in part. For 60 it adds ten
    // bytes of 0xEE, which must be ignored on reading and still be there afterwards.
    file.resize(static_cast<std::size_t>(tc.size), 0xEE);
    WriteBytes(folder.File("VX11.KJL"), file);
    // Opened: Esc back to menu 2, to the main menu, out. Not opened: the first Esc ends the run.
    const RunResult run = RunScript(folder,
                                    "key Alt+F1\nwait 50\ntext after.txt\n"
                                    "key Esc\nkey Esc\nkey Esc\nwait 100\n",
                                    kLetters);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string screen = ReadText(folder.File("after.txt"));
    const auto saved = ReadBytes(folder.File("VX11.KJL"));
    if (tc.opened) {
      EXPECT_EQ(ShownLine(screen), 30);
      EXPECT_EQ(DumpRow(screen, 2).substr(0, 10), "Floppy 030");
    } else {
      // ShownLine gives -1 for a dump without the viewer's status line.
      EXPECT_EQ(ShownLine(screen), -1) << "still the menu";
    }
    // No bookmark was set, so the file stays as it was, whatever its length.
    EXPECT_EQ(saved, file);
  }
}

TEST(ViewerScenario, APrinterThatCannotBeWrittenIsNotShownAndTheReaderGoesOn) {
  TempFolder folder;
  WriteIssue(folder);
  const RunResult run =
      RunScript(folder,
                "key Enter\nwait 50\ntext before.txt\n"
                "key p\nwait 50\ntext after.txt\n"
                "key PgDn\nkey P\nkey Ctrl+F4\n"
                "key Esc\nkey End\nkey Enter\nwait 100\n",
                {"--printer=" + folder.File("no-such-folder/out.prn"), "S", "N", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadText(folder.File("before.txt")), ReadText(folder.File("after.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("no-such-folder")));
  EXPECT_EQ(ReadBytes(folder.File("VX11.KJL")), Table({{4, {1, 21, 0, 0, 0}}}));
}

TEST(ViewerScenario, APrinterThatFailsPartWayCutsThePrintoutAndTheReaderGoesOn) {
  // A file-size limit lets the sink take its first few hundred bytes; past it every write fails.
  TempFolder folder;
  WriteIssue(folder);
  // The wrapper, the script and the captured output are kept apart from the folder the program
  // runs in.
  TempFolder scratch;
  const std::string wrapper = scratch.File("limited.sh");
  {
    std::ofstream out(wrapper);
    // Ignoring XFSZ makes a write past the limit fail with an error instead of killing the
    // process, and an ignored signal stays ignored across exec. The limit holds for every file the
    // program writes; the 50 bytes of bookmarks fit below it.
    out << "trap '' XFSZ\nulimit -f 1\nexec \"$@\"\n";
  }
  const std::string script = scratch.File("script.txt");
  {
    // The inner block closes the stream, so the script is completely on disk before the command
    // reads it.
    std::ofstream out(script);
    out << "key Enter\nkey p\nkey PgDn\nkey Ctrl+F1\nkey Esc\nkey End\nkey Enter\nwait 100\n";
  }
  const std::string printer = folder.File("printout.txt");
  const std::string command = "cd '" + folder.Path().string() + "' && sh '" + wrapper + "' '" +
                              VX11_BINARY + "' --frontend=headless --script='" + script +
                              "' --dir='" + folder.Path().string() + "' --printer='" + printer +
                              "' S N 1 </dev/null >'" + scratch.File("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, so it has to be taken apart before the
  // code can be compared.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadText(scratch.File("out.txt"));
  std::string full = "\r\n" + Header("LOGIN") + "\r\n\r\n\r\n";
  for (const std::string& line : Lines("Bevezet\xC5\x91", 100)) full += line + "\r\n";
  // The cut falls where the limit lies (512 bytes in dash's blocks): a true prefix.
  const std::string printed = ReadText(printer);
  // The heading takes 2 + 80 + 6 = 88 bytes. Each of the 100 lines adds 15, so the full printout
  // has 1588 bytes and is cut whether the shell counts blocks of 512 or 1024.
  EXPECT_GT(printed.size(), 88u) << "the empty line, the header and two empty lines went out";
  EXPECT_LT(printed.size(), full.size());
  EXPECT_EQ(printed, full.substr(0, printed.size()));
  // The bookmark set after the failed print is still saved on the way out.
  EXPECT_EQ(ReadBytes(folder.File("VX11.KJL")), Table({{1, {1, 21, 0, 0, 0}}}));
}

}  // namespace
}  // namespace viewer
