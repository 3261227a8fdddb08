// The input rules every host shares, and the steps of a wait around the host's own sleep.
#include "hosts/common/input_rules.h"

namespace hosts {

void InputRules::Press(platform::Pc& pc, platform::MouseButton button,
                       platform::Clock::time_point now, bool reveal) {
  buttons_.Press(pc, button, now, reveal);
  fed_ = true;
}

void InputRules::Release(platform::Pc& pc, platform::MouseButton button,
                         platform::Clock::time_point now, bool reveal) {
  buttons_.Release(pc, button, now, reveal);
  fed_ = true;
}

bool InputRules::ReleaseAll(platform::Pc& pc, platform::Clock::time_point now) {
  const bool any = buttons_.ReleaseAll(pc, now);
  if (any) fed_ = true;
  return any;
}

bool InputRules::StartWait(platform::Pc& pc, platform::Clock::time_point now, bool hostGave) {
  idle_.BeginWait(pc, fed_);
  fed_ = false;
  // Every kind of input is handed over, not only the first found: a key queued behind a held
  // release reaches the program in this wait, not one later.
  const bool letGo = buttons_.LetGoHeld(pc, now);
  const bool fedKeys = keys_.Feed(pc);
  if (hostGave || letGo || fedKeys) {
    fed_ = true;
    return true;
  }
  return keys_.ExtraPass(pc);
}

bool InputRules::EndWait(platform::Pc& pc, platform::Clock::time_point now, bool hostGave) {
  if (buttons_.LetGoHeld(pc, now)) fed_ = true;
  if (keys_.Feed(pc)) fed_ = true;
  if (hostGave) fed_ = true;
  return fed_;
}

bool InputRules::FeedNow(platform::Pc& pc) {
  if (!keys_.Feed(pc)) return false;
  fed_ = true;
  return true;
}

}  // namespace hosts
