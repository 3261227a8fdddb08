// The emulated PC's own rules: video memory, modes, cursor, keyboard, mouse driver, retrace,
// idling.
#include "platform/pc.h"

#include <gtest/gtest.h>

#include "platform/halt.h"
#include "platform/pc_keys.h"

namespace {

// A host whose clock moves only when it is asked to wait; it counts the waits.
class CountingHost : public platform::Host {
 public:
  void Present(const platform::Pc&) override { ++presents; }
  // The kind of wait is noted first, then the clock jumps to the deadline, then at most one key is
  // pushed. A run that needs two fed keys therefore takes two waits, and the fed keys arrive in
  // the order they were listed.
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    ++waits;
    kinds.push_back(pc.CurrentWait());
    // A deadline already behind the clock leaves it alone, so time never runs backwards.
    if (deadline > now) now = deadline;
    if (!keysToFeed.empty()) {
      pc.PushKey(keysToFeed.front());
      keysToFeed.erase(keysToFeed.begin());
    }
  }
  // Time passes only through waits and through tests that add to now themselves, which makes the
  // tick counts below exact.
  platform::Clock::time_point Now() const override { return now; }

  int presents = 0;
  int waits = 0;
  std::vector<platform::WaitKind> kinds;
  std::vector<platform::Key> keysToFeed;
  platform::Clock::time_point now{};
};

platform::PcConfig Mono() {
  platform::PcConfig config;
  config.adapter = platform::Adapter::Mono;
  return config;
}

// Every segment gets the same poke of 0x42. Where the adapter has no such memory the write is lost
// and the read gives 0xFF, so the two outcomes cannot be confused.
TEST(PcVideo, EachAdapterHasItsOwnMemoryAndAbsentMemoryReadsFF) {
  CountingHost host;
  platform::Pc vga(host, {});
  platform::Pc mono(host, Mono());
  struct Case {
    platform::Pc& pc;
    std::uint16_t segment;
    bool present;
  };
  const Case cases[] = {{vga, 0xB800, true},  {vga, 0xA000, true},   {vga, 0xB000, false},
                        {mono, 0xB000, true}, {mono, 0xB800, false}, {mono, 0xA000, false}};
  for (const Case& c : cases) {
    c.pc.Poke(c.segment, 10, 0x42);
    EXPECT_EQ(c.pc.Peek(c.segment, 10), c.present ? 0x42 : 0xFF) << std::hex << c.segment;
  }
}

TEST(PcVideo, StartsBlankAndAModeSetClearsMemoryAndRestoresTheAdapterFont) {
  CountingHost host;
  platform::Pc pc(host, {});
  EXPECT_EQ(pc.VideoMode(), 3);
  EXPECT_EQ(pc.Peek(0xB800, 0), 0x20);
  // A text page is 80 x 25 cells of two bytes, character then attribute. Offset 3999 is thus the
  // attribute of the last cell, 0x07.
  EXPECT_EQ(pc.Peek(0xB800, 3999), 0x07);
  pc.Poke(0xB800, 0, 'X');
  std::array<std::uint8_t, 4096> font{};
  font.fill(0xAA);
  pc.LoadUserFont(font);
  EXPECT_EQ(pc.Font()[100], 0xAA);
  pc.SetVideoMode(0x13);
  pc.Poke(0xA000, 5, 9);
  // Setting the mode that is already active must clear memory too: the 9 just poked is gone
  // afterwards.
  pc.SetVideoMode(0x13);
  EXPECT_EQ(pc.Peek(0xA000, 5), 0);
  pc.SetVideoMode(3);
  EXPECT_EQ(pc.Peek(0xB800, 0), 0x20);
  EXPECT_NE(pc.Font()[100], 0xAA);

  platform::Pc mono(host, Mono());
  mono.SetVideoMode(0x13);
  EXPECT_EQ(mono.VideoMode(), 7);  // a monochrome adapter stays in text mode
}

TEST(PcVideo, CursorHideBitKeepsTheScanLines) {
  CountingHost host;
  platform::Pc pc(host, {});
  const std::uint16_t shape = pc.ReadCursorShape();
  EXPECT_TRUE(pc.CursorVisible());
  pc.SetCursorShape(shape | 0x2000);
  EXPECT_FALSE(pc.CursorVisible());
  // The mask 0x1FFF drops bit 0x2000 and the two above it but keeps the scan lines, so the shape
  // read back equals the first one.
  pc.SetCursorShape(pc.ReadCursorShape() & 0x1FFF);
  EXPECT_TRUE(pc.CursorVisible());
  EXPECT_EQ(pc.ReadCursorShape(), shape);
}

TEST(PcConsole, WritesAtTheCursorWrapsScrollsAndBeeps) {
  CountingHost host;
  platform::Pc pc(host, {});
  pc.SetTextColour(14);
  pc.SetTextBackground(1);
  // The clear fills with the current colours, so they have to be set before it: background 1 in
  // the high four bits and text 14 in the low four give 0x1E.
  pc.ClearScreen();
  EXPECT_EQ(pc.Peek(0xB800, 1), 0x1E);
  // 13 and 10 take the cursor to the start of the second row, whose offset is 80 * 2 = 160, and 7
  // is the bell.
  const std::uint8_t hello[] = {'H', 'i', 13, 10, 'x', 7};
  pc.Write(hello);
  EXPECT_EQ(pc.Peek(0xB800, 0), 'H');
  EXPECT_EQ(pc.Peek(0xB800, 160), 'x');
  EXPECT_EQ(pc.Beeps(), 1);
  EXPECT_EQ(pc.Peek(0xB800, 162), 0x20);  // the bell draws nothing
  // Columns and rows count from 1, so (80, 25) is offset 24 * 160 + 79 * 2 = 3998. The scroll then
  // lifts the Z by one row of 160 bytes.
  pc.GotoXY(80, 25);
  pc.WriteChar('Z');  // the last cell, then a wrap that scrolls the page up
  EXPECT_EQ(pc.Peek(0xB800, 3998 - 160), 'Z');
  EXPECT_EQ(pc.CursorRow(), 25);
  EXPECT_EQ(pc.CursorColumn(), 1);
}

TEST(PcKeyboard, AnExtendedKeyReadsAsZeroThenItsScanCode) {
  CountingHost host;
  platform::Pc pc(host, {});
  pc.PushKey(platform::PcKey(platform::NamedKey::Right, {}));
  pc.PushKey(platform::CharacterKey('s'));
  EXPECT_TRUE(pc.KeyPressed());
  EXPECT_EQ(pc.ReadKey(), 0);
  // The scan code is still owed after the zero, so a key counts as pressed between the two halves.
  EXPECT_TRUE(pc.KeyPressed());
  EXPECT_EQ(pc.ReadKey(), 77);
  EXPECT_EQ(pc.ReadKey(), 's');
  // Both keys were queued beforehand, so no read had to turn to the host.
  EXPECT_EQ(host.waits, 0);
}

TEST(PcKeyboard, ABlockingReadWaitsOnTheHostUntilAKeyComes) {
  CountingHost host;
  host.keysToFeed = {platform::CharacterKey('q')};
  platform::Pc pc(host, {});
  EXPECT_EQ(pc.ReadKey(), 'q');
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(host.kinds.back(), platform::WaitKind::BlockingKeyRead);
}

TEST(PcIdle, PollsWaitOnTheHostOncePerTickInsteadOfSpinning) {
  CountingHost host;
  platform::Pc pc(host, {});
  const int polls = 400;
  // No key ever comes, so every kPollsPerTick-th poll becomes one wait on the host. Integer
  // division drops an unfinished group of polls at the end.
  for (int i = 0; i < polls; ++i) EXPECT_FALSE(pc.KeyPressed());
  EXPECT_EQ(host.waits, polls / platform::kPollsPerTick);
  EXPECT_EQ(pc.Tick(), polls / platform::kPollsPerTick);  // each wait moved the clock one tick
  EXPECT_EQ(host.kinds.front(), platform::WaitKind::Poll);
}

TEST(PcRetrace, EachWaitEndsAtTheNextTickAndTheStatusBitMarksTheRetrace) {
  CountingHost host;
  platform::Pc pc(host, {});
  for (int i = 1; i <= 16; ++i) {
    pc.WaitForRetraceStart();
    EXPECT_EQ(pc.Tick(), i);
  }
  EXPECT_EQ(pc.InPort(0x3DA) & 0x08, 0x08);  // just after the tick began
  // A tick at 70 Hz lasts about 14 ms, so 10 ms later the same tick is still running but its
  // retrace is over.
  host.now += std::chrono::milliseconds(10);
  EXPECT_EQ(pc.InPort(0x3DA) & 0x08, 0);
}

TEST(PcDac, WritesThreeComponentsPerEntryAndMasksToSixBits) {
  CountingHost host;
  platform::Pc pc(host, {});
  // Port 0x3C8 picks the entry and 0x3C9 takes red, green and blue in turn, moving on after the
  // third. Entry 10 starts at byte 30, and 200 masked to six bits is 8.
  pc.OutPort(0x3C8, 10);
  for (std::uint8_t v : {63, 200, 1, 5, 6, 7}) pc.OutPort(0x3C9, v);
  EXPECT_EQ(pc.Dac()[30], 63);
  EXPECT_EQ(pc.Dac()[31], 200 & 0x3F);
  EXPECT_EQ(pc.Dac()[35], 7);  // entry 11 follows entry 10
}

TEST(PcMouse, ThePointerShowsOnceTheMouseIsMovedOrClicked) {
  struct Case {
    const char* what;
    bool move, button, reveal;
    bool shown;
  };
  const Case cases[] = {
      {"untouched", false, false, true, false},
      {"moved", true, false, true, true},
      {"clicked", false, true, true, true},
      {"tapped on a touch screen", true, true, false, false},
  };
  for (const Case& c : cases) {
    CountingHost host;
    platform::Pc pc(host, {});
    platform::Registers regs;
    regs.ax = 0;
    pc.MouseInterrupt(regs);
    regs.ax = 1;
    pc.MouseInterrupt(regs);
    ASSERT_TRUE(pc.MousePointerVisible()) << c.what;  // the driver shows it all along
    // Taken after the show call and before the input, so a difference can only come from the move
    // or the click.
    const std::uint64_t version = pc.Version();
    if (c.move) pc.MoveMouse(100, 50, c.reveal);
    if (c.button) pc.SetMouseButton(platform::MouseButton::Left, true, c.reveal);
    EXPECT_EQ(pc.MousePointerShown(), c.shown) << c.what;
    if (c.shown) {
      EXPECT_NE(pc.Version(), version) << c.what << ": the screen changes with it";
    }
  }
}

TEST(PcMouse, DriverResetCounterPositionAndButtons) {
  CountingHost host;
  platform::Pc pc(host, {});
  platform::Registers regs;
  regs.ax = 0;
  pc.MouseInterrupt(regs);
  EXPECT_EQ(regs.ax, 0xFFFF);
  EXPECT_FALSE(pc.MousePointerVisible());  // the reset leaves the counter at -1
  regs.ax = 1;
  pc.MouseInterrupt(regs);
  EXPECT_TRUE(pc.MousePointerVisible());
  // If this second show raised the counter to 1, the single hide below would bring it back to 0
  // and the pointer would still be visible.
  regs.ax = 1;
  pc.MouseInterrupt(regs);  // a show never raises the counter above 0
  regs.ax = 2;
  pc.MouseInterrupt(regs);
  EXPECT_FALSE(pc.MousePointerVisible());

  // The position is held inside the screen: 700 becomes 639 and -5 becomes 0.
  pc.MoveMouse(700, -5);
  pc.SetMouseButton(platform::MouseButton::Left, true);
  pc.SetMouseButton(platform::MouseButton::Right, true);
  EXPECT_TRUE(pc.MouseChangeUnseen());
  regs.ax = 3;
  pc.MouseInterrupt(regs);
  // Bit 0 is the left button and bit 1 the right, so both held give 3.
  EXPECT_EQ(regs.bx, 3);
  EXPECT_EQ(regs.cx, 639);
  EXPECT_EQ(regs.dx, 0);
  EXPECT_FALSE(pc.MouseChangeUnseen());

  platform::PcConfig none;
  none.mousePresent = false;
  platform::Pc bare(host, none);
  platform::Registers reset;
  bare.MouseInterrupt(reset);
  EXPECT_EQ(reset.ax, 0);  // no driver: the reset answers 0
}

TEST(PcMouse, AChangeThatArrivesDuringAStatusCallIsReportedAgainByTheNextCall) {
  // The host presses the left button while a status call waits; that call returns it, and
  // the change stays unseen until one more call has reported it.
  class PressingHost : public CountingHost {
   public:
    void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
      // The base class moves the clock first; the press then lands while the status call is still
      // inside its wait.
      CountingHost::WaitForInput(pc, deadline);
      pc.SetMouseButton(platform::MouseButton::Left, true);
    }
  } host;
  platform::Pc pc(host, {});
  platform::Registers regs;
  // Not every status call waits, so calls repeat until one comes back with the button. The call
  // overwrites the registers, so ax is set again each round.
  do {
    regs.ax = 3;
    pc.MouseInterrupt(regs);
  } while (regs.bx == 0);
  EXPECT_TRUE(pc.MouseChangeUnseen());
  const int waits = host.waits;
  regs.ax = 3;
  pc.MouseInterrupt(regs);
  EXPECT_EQ(regs.bx, 1);
  EXPECT_FALSE(pc.MouseChangeUnseen());
  EXPECT_EQ(host.waits, waits);  // reporting a pending change needs no wait
}

// Both calls leave by throwing Halt and do not return, so FAIL is reached only if one of them
// comes back.
TEST(PcExit, ExitAndRuntimeErrorEndTheRunWithTheirCodes) {
  CountingHost host;
  platform::Pc pc(host, {});
  try {
    pc.RuntimeError(100);
    FAIL();
  } catch (const platform::Halt& halt) {
    EXPECT_EQ(halt.kind, platform::HaltKind::RuntimeError);
    EXPECT_EQ(halt.code, 100);
  }
  try {
    pc.Exit(0);
    FAIL();
  } catch (const platform::Halt& halt) {
    EXPECT_EQ(halt.kind, platform::HaltKind::Exit);
  }
}

TEST(PcClock, TimeOfDayRunsFromTheConfiguredStart) {
  CountingHost host;
  platform::PcConfig config;
  config.timeOfDayAtStart = std::chrono::hours(12);
  platform::Pc pc(host, config);
  // 61'250 ms is 1 minute, 1 second and 25 hundredths, which makes 12:01:01.25 from a start at
  // noon.
  host.now += std::chrono::milliseconds(61'250);
  const platform::TimeOfDay t = pc.GetTime();
  EXPECT_EQ(t.hour, 12);
  EXPECT_EQ(t.minute, 1);
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(t.hundredths, 25);
}

}  // namespace
