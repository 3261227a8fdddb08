// The rules every host shares: the held release of a quick click, the key queue in front of the
// BIOS buffer, when a host may sleep past the Pc's deadline, the steps of a wait around a host's
// sleep, the mouse driver's space, the page as text, typed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "hosts/common/button_gate.h"
#include "hosts/common/frame_tracker.h"
#include "hosts/common/idle_rule.h"
#include "hosts/common/input_rules.h"
#include "hosts/common/key_feed.h"
#include "hosts/common/page_text.h"
#include "hosts/common/text_keys.h"
#include "platform/mouse_space.h"
#include "platform/pc_keys.h"

namespace {

using platform::Clock;
using platform::MouseButton;
using platform::WaitKind;

// A host whose every wait runs the test's step with the Pc in that wait, then lets time pass to
// the wait's deadline.
class StepHost : public platform::Host {
 public:
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    lastDeadline = deadline;
    if (step) step(pc);
    if (deadline > now) now = deadline;
  }
  Clock::time_point Now() const override { return now; }

  std::function<void(platform::Pc&)> step;
  Clock::time_point now{};
  Clock::time_point lastDeadline{};
};

std::uint16_t Buttons(platform::Pc& pc) {
  platform::Registers regs;
  regs.ax = 3;
  pc.MouseInterrupt(regs);
  return regs.bx;
}

// Runs `step` inside one wait of the kind given (a poll or a retrace wait).
void InWait(StepHost& host, platform::Pc& pc, WaitKind kind,
            const std::function<void(platform::Pc&)>& step) {
  bool ran = false;
  host.step = [&](platform::Pc& inside) {
    if (ran || inside.CurrentWait() != kind) return;
    ran = true;
    step(inside);
    if (kind == WaitKind::BlockingKeyRead) inside.PushKey(platform::CharacterKey('k'));
  };
  for (int i = 0; i < 64 && !ran; ++i) {
    switch (kind) {
      case WaitKind::None:
        pc.WaitForRetraceStart();
        break;
      case WaitKind::Poll:
        // A key poll leaves the driver's news to the test; with a key waiting it would not
        // wait, and a mouse poll does.
        if (pc.KeyWaiting()) {
          Buttons(pc);
        } else {
          pc.KeyPressed();
        }
        break;
      case WaitKind::BlockingKeyRead:
        pc.ReadKey();
        break;
    }
  }
  host.step = nullptr;
  ASSERT_TRUE(ran);
}

struct Fixture {
  StepHost host;
  platform::Pc pc{host, platform::PcConfig{}};
  Fixture() {
    platform::Registers regs;  // the driver reset, as the reader makes it
    pc.MouseInterrupt(regs);
  }
};

TEST(ButtonGate, AQuickClickIsSeenAndItsReleaseComesAtTheRightTime) {
  struct Case {
    const char* what;
    WaitKind clickedDuring;           // the wait in which press and release both came
    int firstAnswer;                  // the driver's answer right after it; -1: nobody asks
    std::chrono::milliseconds after;  // time from the release to the next wait
    std::uint16_t afterNextWait;      // the driver's answer after that wait
  };
  const Case cases[] = {
      // Between two polls: the program sees the press, the release once it has.
      {"seen at a poll", WaitKind::Poll, 1, std::chrono::milliseconds(0), 0},
      // Not seen yet: the press stays for the program's next look...
      {"unseen for a moment", WaitKind::Poll, -1, std::chrono::milliseconds(0), 1},
      // ...but not past a quarter of a second.
      {"unseen for long", WaitKind::Poll, -1, std::chrono::milliseconds(300), 0},
      // While the program waits for a retrace it looks at no button: a button is up again
      // long before a fade ends, so the release is not held for whatever comes after.
      {"at a retrace", WaitKind::None, 0, std::chrono::milliseconds(0), 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    hosts::ButtonGate gate;
    InWait(f.host, f.pc, c.clickedDuring, [&](platform::Pc& pc) {
      gate.Press(pc, MouseButton::Left, f.host.now);
      gate.Release(pc, MouseButton::Left, f.host.now);
      gate.LetGoHeld(pc, f.host.now);
    });
    if (c.firstAnswer >= 0) {
      EXPECT_EQ(Buttons(f.pc), c.firstAnswer) << c.what;
    }
    f.host.now += c.after;
    InWait(f.host, f.pc, c.clickedDuring,
           [&](platform::Pc& pc) { gate.LetGoHeld(pc, f.host.now); });
    EXPECT_EQ(Buttons(f.pc), c.afterNextWait) << c.what;
  }
}

TEST(ButtonGate, ThePressThatEndsAPictureIsNotPassedToTheMenuAfterIt) {
  // The picture asks the driver; the press comes during that very call's wait, so the call
  // reports it and the driver still counts it as unseen (the caller might have been asking for
  // the other button). The release comes during the fade-out's retrace waits; the menu's first
  // look must find the button up.
  Fixture f;
  hosts::ButtonGate gate;
  bool pressed = false;
  f.host.step = [&](platform::Pc& pc) {
    if (pressed || pc.CurrentWait() != WaitKind::Poll) return;
    gate.Press(pc, MouseButton::Left, f.host.now);
    pressed = true;
  };
  std::uint16_t answer = 0;
  for (int i = 0; i < 3 * platform::kPollsPerTick && !pressed; ++i) answer = Buttons(f.pc);
  ASSERT_EQ(answer, 1);  // the picture ends
  ASSERT_TRUE(f.pc.MouseChangeUnseen());
  InWait(f.host, f.pc, WaitKind::None, [&](platform::Pc& pc) {
    gate.Release(pc, MouseButton::Left, f.host.now);
    gate.LetGoHeld(pc, f.host.now);
  });
  for (int fade = 0; fade < 15; ++fade) {
    InWait(f.host, f.pc, WaitKind::None, [&](platform::Pc& pc) { gate.LetGoHeld(pc, f.host.now); });
  }
  EXPECT_EQ(Buttons(f.pc), 0);
}

TEST(KeyFeed, ABurstBeyondTheBiosBufferIsFedAsTheProgramDrainsIt) {
  Fixture f;
  hosts::KeyFeed feed;
  const platform::Key down = platform::PcKey(platform::NamedKey::Down, {});
  for (int i = 0; i < 30; ++i) feed.Push(down);
  int read = 0;
  // The program reads what is there; each wait tops the buffer up again.
  for (int round = 0; round < 4 && read < 30; ++round) {
    feed.Feed(f.pc);
    while (f.pc.KeyWaiting()) {
      f.pc.ReadKey();
      f.pc.ReadKey();  // an extended key reads as 0, then its scan code
      ++read;
    }
    if (round == 0) {
      EXPECT_EQ(read, platform::kKeyBufferSize);
    }
  }
  EXPECT_EQ(read, 30);
  EXPECT_FALSE(feed.Waiting());

  for (std::size_t i = 0; i < hosts::KeyFeed::kMostWaiting + 10; ++i) feed.Push(down);
  EXPECT_EQ(feed.Count(), hosts::KeyFeed::kMostWaiting) << "a runaway paste is bounded";
}

TEST(KeyFeed, AKeyNotYetTakenGetsOneExtraPassAtAPoll) {
  Fixture f;
  hosts::KeyFeed feed;
  std::vector<bool> passes;
  f.pc.PushKey(platform::CharacterKey('a'));
  // A mouse poll with a key waiting: the program asked the mouse while the key came.
  f.host.step = [&](platform::Pc& pc) {
    if (pc.CurrentWait() == WaitKind::Poll) passes.push_back(feed.ExtraPass(pc));
  };
  for (int i = 0; i < platform::kPollsPerTick * 3; ++i) Buttons(f.pc);
  ASSERT_GE(passes.size(), 2u);
  EXPECT_TRUE(passes[0]);
  EXPECT_FALSE(passes[1]) << "one pass per key, then the host waits";
}

TEST(IdleRule, AHostSleepsUntilInputOnlyOnceTheProgramHasSettled) {
  struct Case {
    const char* what;
    WaitKind wait;
    int quietWaits;  // waits with no input and no change before this one
    bool sameTick;   // ... all in the tick of the last input
    bool buttonsBusy;
    bool keyWaiting;
    bool blinkingCell;  // the frame shown has a blinking character
    hosts::WakeKind expected;
  };
  using hosts::WakeKind;
  const Case cases[] = {
      {"settled at a poll", WaitKind::Poll, 2, false, false, false, false, WakeKind::InputOnly},
      {"settled at a key read", WaitKind::BlockingKeyRead, 2, false, false, false, false,
       WakeKind::InputOnly},
      {"a blinking cell on the screen", WaitKind::Poll, 2, false, false, false, true,
       WakeKind::BlinkPhase},
      {"just after input", WaitKind::Poll, 1, false, false, false, false, WakeKind::Deadline},
      // Waits that ended early leave the program in the tick of its last key: it may still act
      // on that key once it has asked the mouse.
      {"quiet waits that all ended early", WaitKind::Poll, 2, true, false, false, false,
       WakeKind::Deadline},
      {"a button held: scrolling", WaitKind::Poll, 2, false, true, false, false,
       WakeKind::Deadline},
      {"a key not yet taken", WaitKind::Poll, 2, false, false, true, false, WakeKind::Deadline},
      {"a retrace wait", WaitKind::None, 2, false, false, false, false, WakeKind::Deadline},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.pc.SetCursorShape(0x2607);  // the cursor hidden, as in the menus
    if (c.blinkingCell) f.pc.Poke(platform::kColourTextSegment, 1, 0x87);
    hosts::FrameTracker frame;
    const render::RenderOptions options = render::LiveFrame(f.pc.Tick());
    frame.Shown(f.pc, options, render::RenderDisplay(f.pc, options));
    if (c.keyWaiting) f.pc.PushKey(platform::CharacterKey('a'));
    hosts::IdleRule idle;
    idle.BeginWait(f.pc, true);  // the last input
    for (int i = 0; i < c.quietWaits; ++i) {
      if (!c.sameTick) f.host.now += std::chrono::milliseconds(15);  // one tick on
      idle.BeginWait(f.pc, false);
    }
    std::optional<hosts::Wake> wake;
    InWait(f.host, f.pc, c.wait, [&](platform::Pc& pc) {
      wake = idle.Plan(pc, f.host.lastDeadline, c.buttonsBusy, &frame);
    });
    ASSERT_TRUE(wake) << c.what;
    EXPECT_EQ(wake->kind, c.expected) << c.what;
    if (c.expected == WakeKind::Deadline) {
      EXPECT_EQ(wake->at, f.host.lastDeadline) << c.what;
    }
    if (c.expected == WakeKind::BlinkPhase) {
      // Blinking characters turn every 16 ticks: at tick 16 for a frame shown before it.
      EXPECT_EQ(wake->at, f.pc.TickStart(16)) << c.what;
    }
  }
}

TEST(InputRules, InputDuringASleepEndsTheWaitAndKeepsTheHostAwakeUntilTheProgramSettles) {
  enum class Give { Nothing, Key, PointerMoved, Click };
  struct Case {
    const char* what;
    Give give;
    bool ends;  // the wait ends for the program to act
  };
  const Case cases[] = {
      {"nothing", Give::Nothing, false},
      {"a key", Give::Key, true},
      {"the pointer moved", Give::PointerMoved, true},
      {"a quick click", Give::Click, true},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.pc.SetCursorShape(0x2607);  // the cursor hidden, as in the menus
    hosts::InputRules rules;
    // Quiet waits in later ticks: the program settles and the host may sleep until input.
    const auto nextWait = [&](const std::function<bool(platform::Pc&)>& sleep) {
      f.host.now += std::chrono::milliseconds(15);
      std::optional<hosts::Wake> wake;
      bool ended = false;
      InWait(f.host, f.pc, WaitKind::Poll, [&](platform::Pc& pc) {
        if (rules.StartWait(pc, f.host.now)) {
          ended = true;
          return;
        }
        wake = rules.Plan(pc, f.host.lastDeadline, nullptr);
        ended = sleep(pc);
      });
      return std::make_pair(wake, ended);
    };
    const auto quiet = [&](platform::Pc& pc) { return rules.EndWait(pc, f.host.now); };
    for (int i = 0; i < 3; ++i) nextWait(quiet);
    const auto settled = nextWait(quiet);
    ASSERT_TRUE(settled.first) << c.what;
    ASSERT_EQ(settled.first->kind, hosts::WakeKind::InputOnly) << c.what;

    const auto withInput = nextWait([&](platform::Pc& pc) {
      switch (c.give) {
        case Give::Nothing:
          return rules.EndWait(pc, f.host.now);
        case Give::Key:
          rules.Key(platform::CharacterKey('k'));
          return rules.EndWait(pc, f.host.now);
        case Give::PointerMoved:
          pc.MoveMouse(8, 16);
          return rules.EndWait(pc, f.host.now, true);
        case Give::Click:
          rules.Press(pc, MouseButton::Left, f.host.now);
          rules.Release(pc, MouseButton::Left, f.host.now);
          return rules.EndWait(pc, f.host.now);
      }
      return false;
    });
    EXPECT_EQ(withInput.second, c.ends) << c.what;
    if (c.give == Give::Key) {
      EXPECT_TRUE(f.pc.KeyWaiting()) << c.what;
      f.pc.ReadKey();
    }
    if (c.give == Give::Click) {
      EXPECT_EQ(Buttons(f.pc), 1) << c.what << ": the press is seen before its release";
    }
    // The next wait does not sleep past the deadline: the program may act on the input.
    const auto after = nextWait(quiet);
    if (after.first) {
      EXPECT_EQ(after.first->kind, c.ends ? hosts::WakeKind::Deadline : hosts::WakeKind::InputOnly)
          << c.what;
    } else {
      EXPECT_TRUE(c.ends) << c.what << ": only input ends a wait at its start";
    }
  }
}

TEST(InputRules, LosingTheFocusLetsGoOfAHeldButtonAndEndsTheWait) {
  for (const bool held : {true, false}) {
    Fixture f;
    hosts::InputRules rules;
    if (held) {
      InWait(f.host, f.pc, WaitKind::Poll,
             [&](platform::Pc& pc) { rules.Press(pc, MouseButton::Left, f.host.now); });
      ASSERT_EQ(Buttons(f.pc), 1);
    }
    f.host.now += std::chrono::milliseconds(15);
    bool released = false;
    bool ended = false;
    InWait(f.host, f.pc, WaitKind::Poll, [&](platform::Pc& pc) {
      rules.StartWait(pc, f.host.now);
      released = rules.ReleaseAll(pc, f.host.now);
      ended = rules.EndWait(pc, f.host.now);
    });
    EXPECT_EQ(released, held);
    EXPECT_EQ(ended, held);
    EXPECT_EQ(Buttons(f.pc), 0);
  }
}

TEST(InputRules, AKeyQueuedWithOtherInputReachesTheProgramInTheSameWait) {
  struct Case {
    const char* what;
    bool hostGave;     // the host handed input over just before the wait
    bool heldRelease;  // a quick click's release is let go at this wait
  };
  const Case cases[] = {
      {"the key alone", false, false},
      {"behind input the host handed over", true, false},
      {"behind a held release", false, true},
      {"behind both", true, true},
  };
  for (const Case& c : cases) {
    Fixture f;
    hosts::InputRules rules;
    if (c.heldRelease) {
      // Pressed and let go before the program looked: the release is held for the next wait.
      InWait(f.host, f.pc, WaitKind::Poll, [&](platform::Pc& pc) {
        rules.Press(pc, MouseButton::Left, f.host.now);
        rules.Release(pc, MouseButton::Left, f.host.now);
      });
      ASSERT_EQ(Buttons(f.pc), 1) << c.what;
    }
    f.host.now += std::chrono::milliseconds(15);
    rules.Key(platform::CharacterKey('a'));
    bool ended = false;
    InWait(f.host, f.pc, WaitKind::Poll,
           [&](platform::Pc& pc) { ended = rules.StartWait(pc, f.host.now, c.hostGave); });
    EXPECT_TRUE(ended) << c.what;
    EXPECT_TRUE(f.pc.KeyWaiting()) << c.what << ": the key waits for another round";
    if (c.heldRelease) {
      EXPECT_EQ(Buttons(f.pc), 0) << c.what;
    }
  }
}

TEST(InputRules, AKeyQueuedBetweenWaitsReachesTheProgramAtTheStartOfTheNext) {
  Fixture f;
  hosts::InputRules rules;
  rules.Key(platform::CharacterKey('a'));
  bool ended = false;
  InWait(f.host, f.pc, WaitKind::Poll,
         [&](platform::Pc& pc) { ended = rules.StartWait(pc, f.host.now); });
  EXPECT_TRUE(ended);
  EXPECT_TRUE(f.pc.KeyWaiting());
  // Not taken at once (the program asked the mouse): one more pass, then the host may wait.
  std::vector<bool> passes;
  f.host.step = [&](platform::Pc& pc) {
    if (pc.CurrentWait() == WaitKind::Poll) passes.push_back(rules.StartWait(pc, f.host.now));
  };
  for (int i = 0; i < platform::kPollsPerTick * 3; ++i) Buttons(f.pc);
  ASSERT_GE(passes.size(), 2u);
  EXPECT_TRUE(passes[0]);
  EXPECT_FALSE(passes[1]);
}

TEST(MouseSpace, EveryHostsPointerLandsInTheDriversSpaceByTheSameRule) {
  struct Case {
    const char* what;
    double x, y, width, height;
    platform::MousePoint expected;
  };
  const Case cases[] = {
      {"the top left corner", 0, 0, 720, 400, {0, 0}},
      {"a window pixel's centre, the first cell", 8.5, 7.5, 720, 400, {7, 3}},
      {"the second column of 9 pixels", 9.5, 0.5, 720, 400, {8, 0}},
      {"the last pixel", 719.5, 399.5, 720, 400, {639, 199}},
      {"exactly half way", 360, 200, 720, 400, {320, 100}},
      {"a terminal picture's cell, 61 columns wide", 30, 12, 61, 25, {314, 96}},
      {"a page's pointer at a fraction", 0.25, 0.5, 1, 1, {160, 100}},
      {"left of and above the picture", -3, -0.5, 720, 400, {0, 0}},
      {"right of and below it", 900, 401, 720, 400, {639, 199}},
      {"a picture of no size", 10, 10, 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ScaleToMouseSpace(c.x, c.y, c.width, c.height), c.expected) << c.what;
  }
  // Text cells and the driver's place: 8 units a cell, both ways, over the 80 x 25 page.
  EXPECT_EQ(platform::CellToMouse(79, 24), (platform::MousePoint{632, 192}));
  EXPECT_EQ(platform::MouseCell(639, 199), 1999);
  EXPECT_EQ(platform::MouseCell(632 + 7, 8), 80 + 79);
  EXPECT_EQ(platform::ClampToMouseSpace(-1, 200), (platform::MousePoint{0, 199}));
}

TEST(PageText, EachCellThroughTheCodePageCodeZeroAsASpace) {
  std::vector<std::uint8_t> page(4000, 0);
  const std::uint8_t row1[] = {'A', 0x93, 0xA7, 0x00, 0xC9};  // A ő Ő (code 0) ╔
  for (std::size_t i = 0; i < sizeof row1; ++i) page[i * 2] = row1[i];
  page[(24 * 80 + 79) * 2] = 'z';
  const std::string text = hosts::PageText(page);
  const std::string first = text.substr(0, text.find('\n'));
  EXPECT_EQ(first, "AőŐ ╔" + std::string(75, ' '));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_EQ(text.substr(text.size() - 3), " z\n");
}

TEST(TranslateText, TextGoesThroughTheCodePage) {
  struct Case {
    const char* utf8;
    std::vector<std::uint8_t> characters;
  };
  const Case cases[] = {
      {"a", {'a'}},       {"Z", {'Z'}},        {"á", {0xA0}},
      {"ő", {0x93}},      {"Ő", {0xA7}},       {"ű", {0x96}},
      {"Ű", {0x98}},      {"é", {0x82}},       {"Í", {0x8D}},
      {"€", {}},  // not in the code page
      {"ab", {'a', 'b'}}, {"x€y", {'x', 'y'}}, {"a\nb", {'a', 13, 'b'}},
  };
  for (const Case& c : cases) {
    const auto keys = hosts::TranslateText(c.utf8);
    ASSERT_EQ(keys.size(), c.characters.size()) << c.utf8;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].character, c.characters[i]) << c.utf8;
    }
  }
  // Printable ASCII keeps its US scan code, as the PC keyboard gives it; a line break is Enter.
  EXPECT_EQ(hosts::TranslateText("a")[0].scan, 30);
  EXPECT_EQ(hosts::TranslateText("\n")[0].scan, 28);
}

}  // namespace
