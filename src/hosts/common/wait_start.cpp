// The first step of a host's wait, shared by the hosts that take their input as events.
#include "hosts/common/wait_start.h"

namespace hosts {

bool StartWait(platform::Pc& pc, platform::Clock::time_point now, IdleRule& idle,
               ButtonGate& buttons, KeyFeed& keys, bool& fed) {
  idle.BeginWait(pc, fed);
  fed = false;
  if (buttons.LetGoHeld(pc, now) || keys.Feed(pc)) {
    fed = true;
    return true;
  }
  return keys.ExtraPass(pc);
}

}  // namespace hosts
