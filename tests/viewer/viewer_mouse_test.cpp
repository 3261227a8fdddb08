// Tests of the viewer's mouse: the arrow blocks, "Vissza", the picture label, the right button.
#include <gtest/gtest.h>

#include <string>

#include "viewer/viewer_fixture.h"

namespace viewer {
namespace {

using testsupport::NumberedLine;
using testsupport::PrepareViewer;
using testsupport::RowText;
using testsupport::RunViewer;
using testsupport::ShownTopLine;
using testsupport::TestMachine;
using testsupport::ViewerCall;

// After the mouse actions, Ctrl+F1 records the top line in bookmark 1 and Esc leaves; when the
// viewer has already left, neither is seen and bookmark 1 stays empty.
struct MouseRun {
  bool left = false;  // the viewer left on the mouse action
  int topLine = 0;
};

MouseRun RunMouse(const std::string& actions, int lineCount = 100, std::int16_t start = 50,
                  const std::string& picture = "") {
  TestMachine m(actions + "key Ctrl+F1\nkey Esc\nwait 100\n");
  Program& p = *m.program;
  PrepareViewer(p, lineCount);
  ViewerCall call;
  call.startLine = start;
  call.pictureName = picture;
  const auto end = RunViewer(p, call);
  EXPECT_TRUE(end.returned);
  MouseRun run;
  run.left = p.viewer.BookmarkTable[1].Row == 0;
  run.topLine = ShownTopLine(p);
  EXPECT_EQ(RowText(p, 2, 1, 9), NumberedLine(run.topLine));
  if (!run.left) {
    EXPECT_EQ(p.viewer.BookmarkTable[1].Line, run.topLine);
  }
  return run;
}

// A press held for a few passes of the loop, then released. (A script `click` can be missed:
// its press may be read by the status call of the other button and released before the next.)
std::string Press(int column, int row, const std::string& button = "left") {
  return "move " + std::to_string(column) + " " + std::to_string(row) + "\npress " + button +
         "\nwait 30\nrelease " + button + "\n";
}

struct ClickCase {
  int column;
  int row;
  bool leaves;
  int topLine;
};

TEST(ViewerMouse, LeftClicksOnTheStatusLine) {
  const ClickCase cases[] = {
      {39, 25, false, 50}, {40, 25, true, 50},  {45, 25, true, 50},  {46, 25, false, 50},
      {42, 24, false, 50},  // only row 25 counts for the left button
      {28, 25, false, 49}, {29, 25, false, 49}, {34, 25, false, 51}, {35, 25, false, 51},
      {27, 25, false, 50}, {30, 25, false, 50}, {33, 25, false, 50}, {36, 25, false, 50},
      {3, 25, false, 50},  {10, 25, false, 50}, {15, 25, false, 50}, {22, 25, false, 50},
      {52, 25, false, 50},  // the picture label's columns without a picture
      {66, 25, false, 50}, {80, 25, false, 50}, {5, 10, false, 50},
  };
  for (const ClickCase& tc : cases) {
    SCOPED_TRACE(testing::Message() << "left click on " << tc.column << "," << tc.row);
    const MouseRun run = RunMouse(Press(tc.column, tc.row));
    EXPECT_EQ(run.left, tc.leaves);
    EXPECT_EQ(run.topLine, tc.topLine);
  }
}

TEST(ViewerMouse, TheDoubleArrowsScrollOnceAClick) {
  const MouseRun up = RunMouse(Press(28, 25) + Press(29, 25) + Press(28, 25));
  EXPECT_EQ(up.topLine, 47);
  const MouseRun down = RunMouse(Press(34, 25) + Press(35, 25));
  EXPECT_EQ(down.topLine, 52);
  const MouseRun clamped = RunMouse(Press(35, 25) + Press(35, 25), 100, 78);
  EXPECT_EQ(clamped.topLine, 78);
}

struct HoldCase {
  int column;
  int waitMs;
  int topLine;
};

TEST(ViewerMouse, HoldingTheButtonScrollsOnTheSixArrowBlocksOnly) {
  const HoldCase cases[] = {
      // Held long enough, the six-arrow blocks run to the first or the last page.
      {4, 2000, 1},
      {9, 2000, 1},
      {16, 2000, 78},
      {21, 2000, 78},
      // The double arrows wait for the release: one line however long it is held.
      {28, 2000, 49},
      {29, 2000, 49},
      {34, 2000, 51},
      {35, 2000, 51},
  };
  for (const HoldCase& tc : cases) {
    SCOPED_TRACE(testing::Message() << "held on column " << tc.column << " for " << tc.waitMs);
    const MouseRun run = RunMouse("move " + std::to_string(tc.column) + " 25\npress left\nwait " +
                                  std::to_string(tc.waitMs) + "\nrelease left\n");
    EXPECT_FALSE(run.left);
    EXPECT_EQ(run.topLine, tc.topLine);
  }
}

TEST(ViewerMouse, ABriefHoldOnTheSixArrowsScrollsSeveralLinesButNotAll) {
  // A tenth of a second is a handful of passes of the loop, each one line.
  const MouseRun up = RunMouse("move 6 25\npress left\nwait 100\nrelease left\n");
  EXPECT_LT(up.topLine, 48);
  EXPECT_GT(up.topLine, 30);
  const MouseRun down = RunMouse("move 18 25\npress left\nwait 100\nrelease left\n");
  EXPECT_GT(down.topLine, 52);
  EXPECT_LT(down.topLine, 70);
  EXPECT_EQ(50 - up.topLine, down.topLine - 50);
}

TEST(ViewerMouse, RightButton) {
  const ClickCase cases[] = {
      // On the page and the title bar: leave once the button is released.
      {10, 10, true, 50},
      {1, 1, true, 50},
      {80, 24, true, 50},
      {40, 2, true, 50},
      // On the arrows: to the first or the last page.
      {4, 25, false, 1},
      {9, 25, false, 1},
      {28, 25, false, 1},
      {29, 25, false, 1},
      {16, 25, false, 78},
      {21, 25, false, 78},
      {34, 25, false, 78},
      {35, 25, false, 78},
      // Elsewhere on the status line: nothing, "Vissza" included.
      {40, 25, false, 50},
      {3, 25, false, 50},
      {30, 25, false, 50},
      {52, 25, false, 50},
      {70, 25, false, 50},
  };
  for (const ClickCase& tc : cases) {
    SCOPED_TRACE(testing::Message() << "right click on " << tc.column << "," << tc.row);
    const MouseRun run = RunMouse(Press(tc.column, tc.row, "right"));
    EXPECT_EQ(run.left, tc.leaves);
    EXPECT_EQ(run.topLine, tc.topLine);
  }
}

TEST(ViewerMouse, RightClickOnTheDownArrowsOfATenLineArticleStaysAtLineOne) {
  for (const int column : {16, 35}) {
    const MouseRun run = RunMouse(Press(column, 25, "right"), 10, 1);
    EXPECT_FALSE(run.left);
    EXPECT_EQ(run.topLine, 1);
  }
}

TEST(ViewerMouse, TheRightButtonLeavesOnlyAfterItsRelease) {
  // While the button is held on the page, keys typed meanwhile are not handled by the viewer.
  TestMachine m("move 30 12\npress right\nwait 300\nkey Ctrl+F2\nwait 300\nrelease right\n");
  Program& p = *m.program;
  PrepareViewer(p, 100);
  ASSERT_TRUE(RunViewer(p, {}).returned);
  EXPECT_EQ(p.viewer.BookmarkTable[2].Row, 0);
  EXPECT_TRUE(p.pc.KeyWaiting()) << "the key was typed while the viewer waited, and left unread";
}

struct PictureCase {
  std::string actions;
  bool picture;
  std::uint8_t vgaFlag;
  bool shown;
};

// The picture is not in the (empty) directory, so showing it is the silent end: that end tells
// that the viewer asked for the picture.
TEST(ViewerMouse, ThePictureLabelAndTheKKey) {
  const PictureCase cases[] = {
      {Press(50, 25), true, 1, true},
      {Press(54, 25), true, 1, true},
      {Press(52, 25), true, 1, true},
      {Press(49, 25), true, 1, false},
      {Press(55, 25), true, 1, false},
      {Press(52, 25), false, 1, false},
      {Press(52, 25, "right"), true, 1, false},
      {"key K\n", true, 1, true},
      {"key k\n", true, 1, true},
      {"key K\n", true, 0, false},
      {"key K\n", false, 1, false},
      {Press(52, 25), true, 0, false},
      {"key L\n", true, 1, false},
  };
  for (const PictureCase& tc : cases) {
    SCOPED_TRACE(testing::Message()
                 << tc.actions << " picture " << tc.picture << " VgaFlag " << int(tc.vgaFlag));
    TestMachine m(tc.actions + "key Esc\nwait 100\n");
    Program& p = *m.program;
    PrepareViewer(p, 40);
    p.settings.VgaFlag = tc.vgaFlag;
    ViewerCall call;
    if (tc.picture) call.pictureName = "AUTO2.PCX";
    const auto end = RunViewer(p, call);
    if (tc.shown) {
      ASSERT_TRUE(end.halt.has_value());
      EXPECT_EQ(*end.halt, platform::HaltKind::Exit);
      EXPECT_EQ(end.code, 0);
    } else {
      EXPECT_TRUE(end.returned);
      EXPECT_EQ(p.pc.Beeps(), 0);
    }
  }
}

}  // namespace
}  // namespace viewer
