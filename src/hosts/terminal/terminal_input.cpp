// The host's input side: waiting in ppoll() for the terminal or a signal until the Pc's deadline,
// and handing keys and mouse reports to the Pc in an order it can follow.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "hosts/terminal/picture_compose.h"
#include "hosts/terminal/signals.h"
#include "hosts/terminal/terminal_host.h"
#include "platform/pc_keys.h"

namespace terminal {

namespace {

using platform::Clock;

// Past this many waiting events a button change is handed over even if the reader has not
// looked at the last one (it is not reading the mouse at all then).
constexpr std::size_t kMaxQueuedEvents = 64;

bool IsButtonEvent(const MouseEvent& event) {
  return event.action == MouseAction::Press || event.action == MouseAction::Release;
}

}  // namespace

void TerminalHost::ReadInput() {
  char buffer[4096];
  const ssize_t n = ::read(session_->Fd(), buffer, sizeof buffer);
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    session_->MarkGone();  // the terminal hung up
    closePending_ = true;
    return;
  }
  if (n < 0) return;
  std::vector<InputEvent> decoded;
  decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), decoded);
  if (decoder_.HasPartial()) {
    escapeDeadline_ = Clock::now() + escapeDelay_;
  } else {
    escapeDeadline_.reset();
  }
  const bool typed = std::any_of(decoded.begin(), decoded.end(), [](const InputEvent& event) {
    return !std::holds_alternative<TerminalReport>(event);
  });
  if (typed && !inputTime_) inputTime_ = Clock::now();
  events_.insert(events_.end(), decoded.begin(), decoded.end());
}

void TerminalHost::WaitForInput(platform::Pc& pc, platform::Deadline deadline) {
  HandleSignals();
  if (closePending_) {
    pc.RequestClose();
    return;
  }
  if (FeedEvents(pc)) return;
  // A key fed at an earlier wait that the reader has not taken yet (it was asking the mouse
  // when the key came): one more pass lets it take the key now, not a tick later.
  if (pc.KeyWaiting()) {
    if (!keyPassGiven_) {
      keyPassGiven_ = true;
      return;
    }
  } else {
    keyPassGiven_ = false;
  }

  auto wake = deadline;
  if (escapeDeadline_) wake = std::min(wake, *escapeDeadline_);
  const auto wait = std::max(wake - Clock::now(), Clock::duration::zero());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
  timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  pollfd fds[2] = {{session_->Fd(), POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const nfds_t count = (fds[1].fd >= 0 && !session_->Gone()) ? 2 : 1;
  if (session_->Gone()) fds[0].fd = -1;
  const int ready = ::ppoll(fds, count, &timeout, nullptr);
  if (ready > 0 && fds[0].revents != 0) ReadInput();
  if (escapeDeadline_ && Clock::now() >= *escapeDeadline_) {
    std::vector<InputEvent> decoded;
    decoder_.Expire(decoded);
    escapeDeadline_.reset();
    if (!decoded.empty() && !inputTime_) inputTime_ = Clock::now();
    events_.insert(events_.end(), decoded.begin(), decoded.end());
  }
  HandleSignals();
  if (closePending_) {
    pc.RequestClose();
    return;
  }
  FeedEvents(pc);
}

bool TerminalHost::FeedEvents(platform::Pc& pc) {
  bool fed = false;
  bool mouseHeld = false;  // a button change the reader has not seen holds back later mouse input
  const bool tooSmall = TooSmall(pc);
  for (auto it = events_.begin(); it != events_.end();) {
    if (const auto* report = std::get_if<TerminalReport>(&*it)) {
      TakeReport(*report);  // an answer that came after the start's wait
      it = events_.erase(it);
      continue;
    }
    if (const auto* key = std::get_if<platform::Key>(&*it)) {
      if (!tooSmall) {
        pc.PushKey(*key);
      } else if (key->character == 3) {
        closePending_ = true;  // Ctrl+C leaves while the page cannot be shown
        pc.RequestClose();
      }
      it = events_.erase(it);
      fed = true;
      continue;
    }
    const MouseEvent& mouse = std::get<MouseEvent>(*it);
    const bool overfull = events_.size() > kMaxQueuedEvents;
    if (mouseHeld || (IsButtonEvent(mouse) && pc.MouseChangeUnseen() && !overfull)) {
      mouseHeld = true;
      ++it;
      continue;
    }
    if (!tooSmall) ApplyMouse(pc, mouse);
    it = events_.erase(it);
    fed = true;
  }
  return fed;
}

void TerminalHost::ApplyMouse(platform::Pc& pc, const MouseEvent& event) {
  if (event.action == MouseAction::WheelUp || event.action == MouseAction::WheelDown) {
    // The wheel scrolls as the arrow keys do, in text mode only: in a picture a key would
    // leave it.
    if (!pc.IsGraphicsMode()) {
      pc.PushKey(platform::PcKey(
          event.action == MouseAction::WheelUp ? platform::NamedKey::Up : platform::NamedKey::Down,
          {}));
    }
    return;
  }
  if (!pc.MousePresent()) return;
  // The pointer's place in the driver's 640 x 200 space.
  int x, y;
  bool inside;
  if (pc.IsGraphicsMode()) {
    const PictureArea area = ShownPictureArea();
    const int column = event.column - 1 - area.left;
    const int row = event.row - 1 - area.top;
    inside = column >= 0 && column < area.width && row >= 0 && row < area.rows;
    x = column * 640 / area.width;
    y = row * 200 / area.rows;
  } else {
    const int column = event.column - 1 - origin_.left;
    const int row = event.row - 1 - origin_.top;
    inside = column >= 0 && column < kPageColumns && row >= 0 && row < kPageRows;
    x = std::clamp(column, 0, kPageColumns - 1) * 8;
    y = std::clamp(row, 0, kPageRows - 1) * 8;
  }
  x = std::clamp(x, 0, 639);
  y = std::clamp(y, 0, 199);
  switch (event.action) {
    case MouseAction::Move:
      pc.MoveMouse(x, y);
      break;
    case MouseAction::Press:
      // A press beside the page would act on the nearest cell by surprise; only a picture,
      // which any click ends, takes presses anywhere.
      if (!inside && !pc.IsGraphicsMode()) break;
      if (event.button == 1) break;  // the PC driver knows two buttons
      pc.MoveMouse(x, y);
      pc.SetMouseButton(
          event.button == 0 ? platform::MouseButton::Left : platform::MouseButton::Right, true);
      break;
    case MouseAction::Release:
      if (event.button == 1) break;
      pc.MoveMouse(x, y);
      if (event.button != 2) pc.SetMouseButton(platform::MouseButton::Left, false);
      if (event.button != 0) pc.SetMouseButton(platform::MouseButton::Right, false);
      break;
    default:
      break;
  }
}

}  // namespace terminal
