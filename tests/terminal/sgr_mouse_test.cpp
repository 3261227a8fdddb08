// Mouse reports: SGR presses, releases, drags and the wheel; the old three-byte form.
#include "hosts/terminal/sgr_mouse.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

TEST(SgrMouse, Reports) {
  struct Case {
    std::string sequence;
    MouseEvent event;
  };
  // The first number is a sum: the button in the low two bits, 16 for Ctrl, 32 for motion, 64 for
  // the wheel. So 35 is 32 + 3, motion with no button held, which becomes -1. Columns and rows
  // stay counted from one.
  const Case cases[] = {
      {"\x1b[<0;10;5M", {MouseAction::Press, 0, 10, 5}},
      {"\x1b[<0;10;5m", {MouseAction::Release, 0, 10, 5}},
      {"\x1b[<2;1;1M", {MouseAction::Press, 2, 1, 1}},
      {"\x1b[<2;100;30m", {MouseAction::Release, 2, 100, 30}},
      {"\x1b[<1;3;4M", {MouseAction::Press, 1, 3, 4}},
      {"\x1b[<16;3;3M", {MouseAction::Press, 0, 3, 3}},   // with Ctrl
      {"\x1b[<32;11;5M", {MouseAction::Move, 0, 11, 5}},  // a drag with the left button
      {"\x1b[<35;3;4M", {MouseAction::Move, -1, 3, 4}},   // motion with no button
      {"\x1b[<64;7;8M", {MouseAction::WheelUp, 0, 7, 8}},
      {"\x1b[<65;7;8M", {MouseAction::WheelDown, 0, 7, 8}},
      {"\x1b[<0;300;200M", {MouseAction::Press, 0, 300, 200}},
  };
  for (const Case& c : cases) {
    const auto event = MouseFromSgr(c.sequence);
    // Stops here on an empty result, which the next line would dereference.
    ASSERT_TRUE(event.has_value()) << testing::PrintToString(c.sequence);
    EXPECT_EQ(*event, c.event) << testing::PrintToString(c.sequence);
  }
}

// Each string breaks the form in one way: a number missing, extra, empty, not numeric, zero as a
// position or far too large, a wheel code past 65, no '<', or a final byte wrong or absent.
TEST(SgrMouse, MalformedReportsAreNone) {
  for (const char* sequence : {"\x1b[<0;10M", "\x1b[<0;0;5M", "\x1b[<0;5;0M", "\x1b[<a;1;1M",
                               "\x1b[<0;1;1X", "\x1b[<66;1;1M", "\x1b[<0;1;1;1M", "\x1b[<;1;1M",
                               "\x1b[0;1;1M", "\x1b[<0;1;1", "\x1b[<0;99999999;1M"}) {
    EXPECT_FALSE(MouseFromSgr(sequence).has_value()) << testing::PrintToString(sequence);
  }
}

TEST(SgrMouse, OldForm) {
  // Each value travels as one byte with 32 added: column 10 is byte 42.
  const std::string press = std::string("\x1b[M") + char(32 + 0) + char(32 + 10) + char(32 + 5);
  EXPECT_EQ(MouseFromX10(press), (MouseEvent{MouseAction::Press, 0, 10, 5}));
  // Code 3 is a release that does not name its button, hence -1.
  const std::string release = std::string("\x1b[M") + char(32 + 3) + char(32 + 10) + char(32 + 5);
  EXPECT_EQ(MouseFromX10(release), (MouseEvent{MouseAction::Release, -1, 10, 5}));
  const std::string wheel = std::string("\x1b[M") + char(32 + 65) + char(33) + char(33);
  EXPECT_EQ(MouseFromX10(wheel), (MouseEvent{MouseAction::WheelDown, 0, 1, 1}));
  // A column byte of 32 decodes to 0, before the first column; the case after it is one byte
  // short.
  EXPECT_FALSE(MouseFromX10(std::string("\x1b[M") + char(32) + char(32) + char(33)).has_value());
  EXPECT_FALSE(MouseFromX10("\x1b[M  ").has_value());
}

}  // namespace
}  // namespace terminal
