// What every host does with input the same way, held once by each: the key queue in front of
// the BIOS buffer, the held release of a quick click, when the host may sleep, the bell, and
// whether input reached the Pc since the last wait began.
#pragma once

#include "hosts/common/bell.h"
#include "hosts/common/button_gate.h"
#include "hosts/common/frame_tracker.h"
#include "hosts/common/idle_rule.h"
#include "hosts/common/key_feed.h"
#include "platform/pc.h"

namespace hosts {

class InputRules {
 public:
  // A key from the user's device; it reaches the program at the next feed.
  void Key(platform::Key key) { keys_.Push(key); }
  // A button went down or up on the user's device.
  void Press(platform::Pc& pc, platform::MouseButton button, platform::Clock::time_point now,
             bool reveal = true);
  void Release(platform::Pc& pc, platform::MouseButton button, platform::Clock::time_point now,
               bool reveal = true);
  // Lets go of every button held (the focus went elsewhere); whether any was down.
  bool ReleaseAll(platform::Pc& pc, platform::Clock::time_point now);
  // The host gave the Pc input itself (the pointer moved, a request to close).
  void Gave() { fed_ = true; }

  // The first step of every wait: tells the idle rule whether input reached the Pc since the
  // last wait, lets go of held releases and feeds queued keys. True when the host returns
  // without waiting: input was given (also when `hostGave`, input the host handed over just
  // before), or a key the program has not taken yet gets one more pass.
  bool StartWait(platform::Pc& pc, platform::Clock::time_point now, bool hostGave = false);
  // When to wake; `frame` is what the host shows, none where the screen blinks by itself.
  Wake Plan(const platform::Pc& pc, platform::Deadline deadline, const FrameTracker* frame) const {
    return idle_.Plan(pc, deadline, buttons_.Busy(), frame);
  }
  // After the host slept: feeds what came meanwhile (keys, held releases due); whether the Pc
  // got anything since this wait began (a button, `hostGave`, any input the host gave). The
  // host then returns when it did.
  bool EndWait(platform::Pc& pc, platform::Clock::time_point now, bool hostGave = false);
  // Feeds keys queued between waits at once (a page's key event): whether any reached the Pc.
  bool FeedNow(platform::Pc& pc);

  // How many times the bell rang since the last call.
  int BellRang(const platform::Pc& pc) { return bell_.Rang(pc); }

 private:
  KeyFeed keys_;
  ButtonGate buttons_;
  IdleRule idle_;
  BellWatch bell_;
  bool fed_ = false;  // input given to the Pc since the last wait began
};

}  // namespace hosts
