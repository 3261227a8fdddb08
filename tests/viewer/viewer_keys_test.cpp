// Tests of the viewer's keys: scrolling and the clamp, the start line, the bookmark keys, the
// beep, and leaving with Esc.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"
#include "viewer/viewer_fixture.h"

namespace viewer {
namespace {

using testsupport::NumberedLine;
using testsupport::PrepareViewer;
using testsupport::RowText;
using testsupport::RunViewer;
using testsupport::ShownLine;
using testsupport::ShownPercent;
using testsupport::ShownTopLine;
using testsupport::SnapshotPage;
using testsupport::TestMachine;
using testsupport::ViewerCall;

// Plays scripted keys into the viewer and, once the run has ended, reads the result from the page,
// the status line, the bookmark table, the beep count or the printer file. The whole script is
// handed to a TestMachine before the viewer starts, so a state in mid-run can be seen only through
// dumps the script itself asks for. Cases that differ just in keys and start line go through
// RunKeyCases; the others set up their own machine, and every case starts from a fresh one.
struct KeyCase {
  int lineCount;
  std::int16_t startLine;
  std::string keys;  // script lines before the final Esc
  int topLine;       // the top line afterwards
};

// Checks the top line twice, as the number on the status line and as the text on row 2, so the two
// cannot drift apart unnoticed. A failed ASSERT_TRUE returns from this helper only: the remaining
// cases of the table are skipped, but the calling test goes on.
void RunKeyCases(const std::vector<KeyCase>& cases) {
  for (const KeyCase& tc : cases) {
    SCOPED_TRACE(testing::Message()
                 << tc.lineCount << " lines from " << tc.startLine << ": " << tc.keys);
    TestMachine m(tc.keys + "key Esc\nwait 100\n");
    Program& p = *m.program;
    PrepareViewer(p, tc.lineCount);
    ViewerCall call;
    call.startLine = tc.startLine;
    const auto end = RunViewer(p, call);
    ASSERT_TRUE(end.returned);
    EXPECT_EQ(ShownTopLine(p), tc.topLine);
    EXPECT_EQ(RowText(p, 2, 1, 9), NumberedLine(tc.topLine));
  }
}

TEST(ViewerKeys, ScrollingInAHundredLineArticle) {
  // Rows 2 to 24 hold 23 lines, so the last top line of 100 is 100 - 23 + 1 = 78. The page keys
  // move by 20: 70 + 20 = 90 is lowered to 78, and 15 - 20 = -5 is raised to 1. The longer script
  // runs 1, 21, 41, 42, 41, 40.
  RunKeyCases({
      {100, 1, "key End\n", 78},
      {100, 70, "key PgDn\n", 78},
      {100, 15, "key PgUp\n", 1},
      {100, 78, "key Down\n", 78},
      {100, 50, "key Up\n", 49},
      {100, 50, "key Down\n", 51},
      {100, 50, "key PgUp\n", 30},
      {100, 50, "key PgDn\n", 70},
      {100, 50, "key Home\n", 1},
      {100, 1, "key Up\n", 1},
      {100, 1, "key PgDn\nkey PgDn\nkey Down\nkey Up\nkey Up\n", 40},
      {100, 78, "key End\nkey PgUp\nkey PgUp\nkey PgUp\nkey PgUp\n", 1},
  });
}

TEST(ViewerKeys, EveryScrollKeyLeavesATenLineArticleAtLineOne) {
  for (const char* key : {"Home", "Up", "PgUp", "End", "Down", "PgDn", "Left", "F5"}) {
    SCOPED_TRACE(key);
    TestMachine m(std::string("key ") + key + "\nkey Esc\nwait 100\n");
    Program& p = *m.program;
    PrepareViewer(p, 10);
    ASSERT_TRUE(RunViewer(p, {}).returned);
    EXPECT_EQ(ShownLine(p), "   1");
    EXPECT_EQ(ShownPercent(p), "100");
    EXPECT_EQ(RowText(p, 2, 1, 9), NumberedLine(1));
    // Ten lines fill rows 2 to 11, so row 12 is the first that must be blank.
    EXPECT_EQ(RowText(p, 12), std::string(80, ' '));
  }
}

// The last full page of 120 lines starts at 98. That Up also ends at 98, not 97, shows that the
// step comes before the clamp: one line up is still past 98 and is then lowered to it.
TEST(ViewerKeys, AStartLinePastTheEndShowsTheLastLineUntilTheFirstExtendedKey) {
  // Before any key: line 120 on row 2, blank rows below, and the position as given.
  {
    TestMachine m("key Esc\nwait 100\n");
    Program& p = *m.program;
    PrepareViewer(p, 120);
    ViewerCall call;
    call.startLine = 500;
    ASSERT_TRUE(RunViewer(p, call).returned);
    EXPECT_EQ(RowText(p, 2, 1, 9), NumberedLine(120));
    for (int r = 3; r <= 24; ++r) EXPECT_EQ(RowText(p, r), std::string(80, ' ')) << r;
    EXPECT_EQ(ShownLine(p), " 120");
    EXPECT_EQ(ShownPercent(p), "100");
  }
  // Any extended key clamps it; Home goes to the first line.
  RunKeyCases({
      {120, 500, "key Left\n", 98},
      {120, 500, "key F7\n", 98},
      {120, 500, "key Down\n", 98},
      {120, 500, "key Up\n", 98},
      {120, 500, "key Home\n", 1},
      // A character key is not extended: nothing is clamped.
      {120, 500, "key x\n", 120},
  });
}

TEST(ViewerKeys, AStartLineBelowOneStartsAtLineOne) {
  for (const std::int16_t start : {0, -1, -30000}) {
    SCOPED_TRACE(start);
    TestMachine m("key Esc\nwait 100\n");
    Program& p = *m.program;
    PrepareViewer(p, 23);
    ViewerCall call;
    call.startLine = start;
    ASSERT_TRUE(RunViewer(p, call).returned);
    EXPECT_EQ(ShownLine(p), "   1");
    EXPECT_EQ(ShownPercent(p), "100");
    EXPECT_EQ(RowText(p, 2, 1, 9), NumberedLine(1));
  }
  // The start line is raised to 1 before the first key acts. Otherwise Down from -3 would reach -2
  // and be clamped to 1, not 2, and PgDn from 0 would give 20, not 21.
  RunKeyCases({{100, -3, "", 1}, {100, -3, "key Down\n", 2}, {100, 0, "key PgDn\n", 21}});
}

TEST(ViewerKeys, TheStatusLineCarriesThePictureLabelOnlyWithAPicture) {
  for (const bool picture : {false, true}) {
    TestMachine m("key Esc\nwait 100\n");
    Program& p = *m.program;
    PrepareViewer(p, 30);
    ViewerCall call;
    if (picture) call.pictureName = "AUTO2.PCX";
    ASSERT_TRUE(RunViewer(p, call).returned);
    // A hex escape ends at the first character that is not a hex digit, so K and p stand for
    // themselves and the label is five cells wide, columns 50 to 54.
    EXPECT_EQ(RowText(p, 25, 50, 54), picture ? "\xAEK\x82p\xAF" : "     ");
    EXPECT_EQ(RowText(p, 25, 40, 45), "Vissza");
  }
}

// The top line runs 1, 21, 41 (Ctrl+F3), 42 (Shift+F10, then Ctrl+F1), 62 (Ctrl+F1 again). A slot
// whose Row is 0 is empty, so the article's row must not be 0.
TEST(ViewerKeys, CtrlAndShiftFunctionKeysSetBookmarksWithoutTouchingTheScreen) {
  testsupport::TempFolder folder;
  const std::string before = folder.File("before.txt");
  const std::string after = folder.File("after.txt");
  const std::string beforeAttr = folder.File("before.attr");
  const std::string afterAttr = folder.File("after.attr");
  // Each dump waits a moment first, so the key before it has been handled; after a bookmark
  // key, until the status line's short confirmation has gone again.
  TestMachine m(
      "key PgDn\nkey PgDn\nwait 50\ntext " + before + "\nattr " + beforeAttr +
      "\nkey Ctrl+F3\nwait 2000\ntext " + after + "\nattr " + afterAttr +
      "\nkey Down\nkey Shift+F10\nkey Ctrl+F1\nkey PgDn\nkey Ctrl+F1\nkey Esc\nwait 100\n");
  Program& p = *m.program;
  PrepareViewer(p, 100);
  ViewerCall call;
  call.row = 17;
  ASSERT_TRUE(RunViewer(p, call).returned);
  const auto& table = p.viewer.BookmarkTable;
  EXPECT_EQ(table[3].Row, 17);
  EXPECT_EQ(table[3].Line, 41);
  EXPECT_EQ(table[10].Row, 17);
  EXPECT_EQ(table[10].Line, 42);
  // Set twice: only the second line is kept.
  EXPECT_EQ(table[1].Row, 17);
  EXPECT_EQ(table[1].Line, 62);
  for (int n : {2, 4, 5, 6, 7, 8, 9}) EXPECT_EQ(table[n].Row, 0) << n;
  EXPECT_EQ(testsupport::ReadText(before), testsupport::ReadText(after));
  EXPECT_EQ(testsupport::ReadText(beforeAttr), testsupport::ReadText(afterAttr));
  // Two empty dumps would compare equal as well, so this makes sure that there was something to
  // compare.
  EXPECT_NE(testsupport::ReadText(before), "");
}

TEST(ViewerKeys, EveryBookmarkKeyStoresTheClampedTopLine) {
  // Ctrl+F1..F10 and Shift+F1..F10 both name bookmarks 1..10; in a 10-line article the line is 1.
  for (int n = 1; n <= 10; ++n) {
    for (const char* modifier : {"Ctrl+", "Shift+"}) {
      SCOPED_TRACE(testing::Message() << modifier << "F" << n);
      TestMachine m(std::string("key ") + modifier + "F" + std::to_string(n) +
                    "\nkey Esc\nwait 100\n");
      Program& p = *m.program;
      PrepareViewer(p, 10);
      ViewerCall call;
      call.row = 16;
      call.startLine = 7;  // lowered to 1 by the clamp of the key itself
      ASSERT_TRUE(RunViewer(p, call).returned);
      // All ten slots are looked at, so that a key which also wrote a neighbouring bookmark would
      // be caught.
      for (int b = 1; b <= 10; ++b) {
        EXPECT_EQ(p.viewer.BookmarkTable[b].Row, b == n ? 16 : 0) << b;
        EXPECT_EQ(p.viewer.BookmarkTable[b].Line, b == n ? 1 : 0) << b;
      }
    }
  }
}

TEST(ViewerKeys, AltFunctionKeysAndOtherExtendedKeysSetNoBookmark) {
  // Ctrl+F11 lies just past the ten bookmark keys, and the plain and Alt keys are tried at both
  // ends of the range, F1 and F10.
  TestMachine m("key Alt+F1\nkey F1\nkey Alt+F10\nkey F10\nkey Ctrl+F11\nkey Esc\nwait 100\n");
  Program& p = *m.program;
  PrepareViewer(p, 50);
  ASSERT_TRUE(RunViewer(p, {}).returned);
  for (int b = 1; b <= 10; ++b) EXPECT_EQ(p.viewer.BookmarkTable[b].Row, 0) << b;
}

struct PrintKeyCase {
  std::string key;
  std::uint8_t printable;
  int beeps;
  bool printed;
};

TEST(ViewerKeys, PPrintsOrOnlyBeeps) {
  const PrintKeyCase cases[] = {
      {"P", 1, 0, true},  {"p", 1, 0, true},  {"P", 0, 1, false},
      {"p", 0, 1, false}, {"o", 1, 0, false}, {"Q", 0, 0, false},
  };
  for (const PrintKeyCase& tc : cases) {
    SCOPED_TRACE(testing::Message() << tc.key << " printable " << int(tc.printable));
    testsupport::TempFolder folder;
    platform::PcConfig config;
    config.directory = folder.Path();
    TestMachine m("key PgDn\nkey " + tc.key + "\nkey Esc\nwait 100\n", config);
    Program& p = *m.program;
    // Opening the printer creates no file by itself, as the cases that expect none show; VX11.PRN
    // therefore tells whether something was printed.
    p.pc.OpenPrinter();
    PrepareViewer(p, 30);
    ViewerCall call;
    call.printable = tc.printable;
    ASSERT_TRUE(RunViewer(p, call).returned);
    EXPECT_EQ(p.pc.Beeps(), tc.beeps);
    EXPECT_EQ(std::filesystem::exists(folder.File("VX11.PRN")), tc.printed);
    if (tc.beeps > 0) {
      EXPECT_EQ(p.pc.CursorColumn(), 1);
      EXPECT_EQ(p.pc.CursorRow(), 1);
    }
    // Neither printing nor the beep draws anything: the page stays as the scroll left it.
    EXPECT_EQ(ShownTopLine(p), 8);
    // PgDn takes 1 to 21, which the clamp lowers to 30 - 23 + 1 = 8.
    EXPECT_EQ(RowText(p, 2, 1, 9), NumberedLine(8));
  }
}

TEST(ViewerKeys, TheBeepGoesThroughTheConsoleAtTheTopLeftCorner) {
  TestMachine m("key p\nkey p\nkey Esc\nwait 100\n");
  Program& p = *m.program;
  PrepareViewer(p, 30);
  // The cursor is put well away from the corner first, so that finding it at 1,1 afterwards means
  // it was moved there.
  p.pc.GotoXY(40, 12);
  const std::uint8_t titleChar = screen::CharAt(p, 1, 1);
  const std::uint8_t titleAttr = screen::AttrAt(p, 1, 1);
  ViewerCall call;
  call.printable = 0;
  ASSERT_TRUE(RunViewer(p, call).returned);
  EXPECT_EQ(p.pc.Beeps(), 2);
  EXPECT_EQ(p.pc.CursorColumn(), 1);
  EXPECT_EQ(p.pc.CursorRow(), 1);
  EXPECT_EQ(screen::CharAt(p, 1, 1), titleChar);
  EXPECT_EQ(screen::AttrAt(p, 1, 1), titleAttr);
}

TEST(ViewerKeys, WithoutAMouseTheKeysStillWork) {
  platform::PcConfig config;
  config.mousePresent = false;
  TestMachine m("click 40 25\nkey PgDn\nkey Esc\nwait 100\n", config);
  Program& p = *m.program;
  PrepareViewer(p, 100, false);
  ASSERT_TRUE(RunViewer(p, {}).returned);
  EXPECT_EQ(ShownTopLine(p), 21);
}

TEST(ViewerKeys, TheViewerRunsUntilEsc) {
  // Without Esc the viewer keeps asking for input until the script is used up.
  TestMachine m("key Down\nkey Enter\nkey Space\nkey q\n");
  Program& p = *m.program;
  PrepareViewer(p, 100);
  const auto end = RunViewer(p, {});
  EXPECT_FALSE(end.returned);
  // Stops the test before the next line reads an optional that holds nothing.
  ASSERT_TRUE(end.halt.has_value());
  EXPECT_EQ(*end.halt, platform::HaltKind::ScriptExhausted);
  EXPECT_EQ(ShownTopLine(p), 2);
}

}  // namespace
}  // namespace viewer
