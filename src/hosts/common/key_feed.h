// Keys on their way to the program: a queue in front of the 15-key BIOS buffer that feeds it as
// the program drains it, as a PC's keyboard fills its buffer at the typing rate, and the one
// extra pass a host gives a key the program has not taken yet.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/pc.h"

namespace hosts {

class KeyFeed {
 public:
  // A key from the user's device. Past kMostWaiting keys (a runaway paste) more are dropped.
  void Push(platform::Key key);
  // Moves as many waiting keys into the BIOS buffer as it has room for; whether any moved.
  bool Feed(platform::Pc& pc);
  bool Waiting() const { return !queue_.empty(); }
  std::size_t Count() const { return queue_.size(); }
  // A key fed at an earlier wait that the program has not taken yet (it was asking the mouse
  // when the key came): the host returns once more without waiting, so the program takes the
  // key now, not a tick later. True once per key the program keeps waiting.
  bool ExtraPass(const platform::Pc& pc);

  static constexpr std::size_t kMostWaiting = 4096;

 private:
  std::deque<platform::Key> queue_;
  bool passGiven_ = false;
};

}  // namespace hosts
