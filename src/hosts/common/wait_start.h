// The first step of a host's wait: what is due reaches the program at once, or a key it has not
// taken yet gets one more pass, before the host sleeps at all.
#pragma once

#include "hosts/common/button_gate.h"
#include "hosts/common/idle_rule.h"
#include "hosts/common/key_feed.h"
#include "platform/pc.h"

namespace hosts {

// Tells the idle rule whether input reached the Pc since the last wait (`fed`, then cleared);
// lets go of held releases and feeds queued keys. True when the host returns without waiting:
// input was given (`fed` is set again) or a waiting key gets its extra pass.
bool StartWait(platform::Pc& pc, platform::Clock::time_point now, IdleRule& idle,
               ButtonGate& buttons, KeyFeed& keys, bool& fed);

}  // namespace hosts
