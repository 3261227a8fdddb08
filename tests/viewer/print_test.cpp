// Tests of the printout: its exact bytes, and a printer that cannot take them.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"
#include "viewer/viewer_fixture.h"

namespace viewer {
namespace {

using testsupport::Bytes;
using testsupport::LoadLines;
using testsupport::NumberedLine;
using testsupport::PrepareViewer;
using testsupport::ReadText;
using testsupport::RowText;
using testsupport::RunViewer;
using testsupport::ShownTopLine;
using testsupport::SnapshotPage;
using testsupport::TempFolder;
using testsupport::TestMachine;
using testsupport::ViewerCall;

// Builds the expected header: the name, 15 characters, padded to 80 and cut to make room for the
// title, which ends in column 80. A title of 20 leaves 60 columns before it; one longer than 65
// eats into the name from its right end. The title must not exceed 80 bytes, as the unsigned
// difference would wrap.
std::string Header(const std::string& title) {
  return (std::string("Vexmorandil XI.") + std::string(65, ' ')).substr(0, 80 - title.size()) +
         title;
}

TEST(PrintArticle, TheExactBytesWithATwentyCharacterTitleAsUtf8OrCodePage) {
  const std::string full(80, '\xB1');
  std::string shaded;
  // Each sign is three bytes in UTF-8, so this line is 240 bytes long but still 80 columns wide.
  for (int i = 0; i < 80; ++i) shaded += "\xE2\x96\x92";  // U+2592, the code page's B1h
  struct Case {
    bool utf8;
    std::string hungarian;
    std::string fullLine;
  };
  // The two rows hold the same text in the two encodings. The article itself is loaded in the code
  // page both times, so only the sink's setting makes the difference.
  const Case cases[] = {
      {true, "Hungarian \xC5\x91\xC5\xB1\xC3\x81\xC3\x8D\xC5\x90", shaded},
      {false, "Hungarian \x93\x96\x8F\x8D\xA7", full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8 ? "UTF-8" : "code page");
    TempFolder folder;
    platform::PcConfig config;
    config.directory = folder.Path();
    config.printer.target = folder.File("out.prn");
    config.printer.utf8 = c.utf8;
    TestMachine m("", config);
    Program& p = *m.program;
    p.pc.OpenPrinter();
    const std::string title = "Twenty char title!!!";
    ASSERT_EQ(title.size(), 20u);
    LoadLines(p, {"First line", "", "Hungarian \x93\x96\x8F\x8D\xA7", full, "  indented", "last"});
    PrintArticle(p, Bytes(title));
    const std::string header = Header(title);
    ASSERT_EQ(header.size(), 80u);
    EXPECT_EQ(header.substr(0, 60), "Vexmorandil XI." + std::string(45, ' '));
    // An empty line, the header and two empty lines come before the article. Each article line
    // then ends in CR LF, the empty one and the one of full width included, and nothing follows
    // the last.
    const std::string expected = "\r\n" + header + "\r\n" + "\r\n\r\n" + "First line\r\n" + "\r\n" +
                                 c.hungarian + "\r\n" + c.fullLine + "\r\n" + "  indented\r\n" +
                                 "last\r\n";
    EXPECT_EQ(ReadText(folder.File("out.prn")), expected);
  }
}

TEST(PrintArticle, TheHeaderAlwaysFillsEightyColumns) {
  // The lengths cover an empty title, 65, where name and title meet without a space, and 80, where
  // nothing of the name is left.
  for (const std::string& title : {std::string(), std::string("A"), std::string(60, 'T'),
                                   std::string(65, 'L'), std::string(80, 'W')}) {
    SCOPED_TRACE(title.size());
    TempFolder folder;
    platform::PcConfig config;
    config.printer.target = folder.File("out.prn");
    TestMachine m("", config);
    Program& p = *m.program;
    p.pc.OpenPrinter();
    LoadLines(p, {"x"});
    PrintArticle(p, Bytes(title));
    const std::string out = ReadText(folder.File("out.prn"));
    // 84 bytes are the leading line end, 80 columns of header and its own line end. Checking this
    // first keeps the substr below from reading a printout that is too short.
    ASSERT_GE(out.size(), 84u);
    EXPECT_EQ(out.substr(2, 82), Header(title) + "\r\n");
  }
  // A 60-character title, the longest a row holds, leaves the magazine's name whole.
  EXPECT_EQ(Header(std::string(60, 'T')).substr(0, 15), "Vexmorandil XI.");
}

TEST(PrintArticle, UnderTheViewerThePrintoutAppendsAndTheScreenStays) {
  TempFolder folder;
  platform::PcConfig config;
  config.directory = folder.Path();
  const std::string before = folder.File("before.txt");
  const std::string after = folder.File("after.txt");
  // Prints once with the capital and once with the small letter. The first dump is taken after the
  // Down key and right before the printing, so the two dumps can differ only by what printing does
  // to the screen.
  TestMachine m("key Down\nwait 50\ntext " + before + "\nkey P\nkey p\nwait 50\ntext " + after +
                    "\nkey Esc\nwait 100\n",
                config);
  Program& p = *m.program;
  p.pc.OpenPrinter();
  PrepareViewer(p, 3);
  ViewerCall call;
  call.title = "Title";
  ASSERT_TRUE(RunViewer(p, call).returned);
  const std::string one = "\r\n" + Header("Title") + "\r\n\r\n\r\n" + NumberedLine(1) + "\r\n" +
                          NumberedLine(2) + "\r\n" + NumberedLine(3) + "\r\n";
  // The default sink is VX11.PRN in the issue folder; printouts follow one another.
  EXPECT_EQ(ReadText(folder.File("VX11.PRN")), one + one);
  EXPECT_EQ(ReadText(before), ReadText(after));
}

TEST(PrintArticle, UnderTheViewerThePrintoutGoesThroughAUtf8Sink) {
  TempFolder folder;
  platform::PcConfig config;
  config.printer.target = folder.File("utf8.prn");
  config.printer.utf8 = true;
  TestMachine m("key p\nkey Esc\nwait 100\n", config);
  Program& p = *m.program;
  p.pc.OpenPrinter();
  // Prepares the viewer without lines of its own; the accented line is loaded after it and is what
  // gets printed.
  PrepareViewer(p, 0);
  LoadLines(p, {"\x93r\x96lt"});
  ViewerCall call;
  call.title = "\x8F";
  ASSERT_TRUE(RunViewer(p, call).returned);
  // Header() cannot be used here, as it counts bytes. The title is one column but two bytes in
  // UTF-8, so 15 + 64 + 1 columns make 81 bytes.
  const std::string header = std::string("Vexmorandil XI.") + std::string(64, ' ') + "Á";
  EXPECT_EQ(ReadText(folder.File("utf8.prn")), "\r\n" + header + "\r\n\r\n\r\nőrűlt\r\n");
}

TEST(PrintArticle, AFailingPrinterStopsThePrintoutAndTheViewerGoesOn) {
  // A sink in a folder that does not exist cannot take a single byte.
  TempFolder folder;
  platform::PcConfig config;
  config.directory = folder.Path();
  config.printer.target = folder.File("missing/out.prn");
  const std::string before = folder.File("before.txt");
  const std::string after = folder.File("after.txt");
  // The second printout is asked for after a page down, which shows that the viewer still takes
  // keys after the first failure and that a failed sink can be tried again.
  TestMachine m("wait 50\ntext " + before + "\nkey p\nwait 50\ntext " + after +
                    "\nkey PgDn\nkey p\nkey Esc\nwait 100\n",
                config);
  Program& p = *m.program;
  p.pc.OpenPrinter();
  PrepareViewer(p, 200);
  ASSERT_TRUE(RunViewer(p, {}).returned);
  EXPECT_EQ(ShownTopLine(p), 21);
  EXPECT_EQ(p.pc.Beeps(), 2) << "each lost printout rings the bell when it fails";
  EXPECT_EQ(ReadText(before), ReadText(after)) << "the page shows nothing of it";
  // Opening the sink must not create the folder that its path lacks.
  EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
  // One line for after the run, the same for both printouts.
  EXPECT_EQ(
      p.pc.Notices(),
      (std::vector<std::string>{"vx11: a printout was lost: " + folder.File("missing/out.prn") +
                                " could not be opened (No such file or "
                                "directory)"}));
}

}  // namespace
}  // namespace viewer
