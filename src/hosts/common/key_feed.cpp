// The key queue in front of the BIOS buffer.
#include "hosts/common/key_feed.h"

namespace hosts {

// Queues keys in order, hands them to the Pc until it refuses one, and grants a single extra pass
// while a key stays untaken.
void KeyFeed::Push(platform::Key key) {
  if (queue_.size() < kMostWaiting) queue_.push_back(key);
}

bool KeyFeed::Feed(platform::Pc& pc) {
  bool any = false;
  // A key leaves the queue only after PushKey took it.
  while (!queue_.empty() && pc.PushKey(queue_.front())) {
    queue_.pop_front();
    any = true;
  }
  return any;
}

bool KeyFeed::ExtraPass(const platform::Pc& pc) {
  if (!pc.KeyWaiting() || pc.CurrentWait() != platform::WaitKind::Poll) {
    passGiven_ = false;
    return false;
  }
  if (passGiven_) return false;
  passGiven_ = true;
  return true;
}

}  // namespace hosts
