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
  if (input_.StartWait(pc, Clock::now(), TakeEvents(pc))) return;

  // The terminal blinks and shows the cursor itself: once the reader only waits for input,
  // nothing here changes before input comes.
  const hosts::Wake wake = input_.Plan(pc, deadline, nullptr);
  std::optional<Clock::time_point> wakeAt;
  if (wake.kind != hosts::WakeKind::InputOnly) wakeAt = wake.at;
  if (escapeDeadline_) wakeAt = wakeAt ? std::min(*wakeAt, *escapeDeadline_) : *escapeDeadline_;
  timespec timeout{};
  if (wakeAt) {
    const auto wait = std::max(*wakeAt - Clock::now(), Clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    timeout = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  }
  pollfd fds[2] = {{session_->Fd(), POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const nfds_t count = (fds[1].fd >= 0 && !session_->Gone()) ? 2 : 1;
  if (session_->Gone()) fds[0].fd = -1;
  const int ready = ::ppoll(fds, count, wakeAt ? &timeout : nullptr, nullptr);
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
  input_.EndWait(pc, Clock::now(), TakeEvents(pc));
}

bool TerminalHost::TakeEvents(platform::Pc& pc) {
  bool fed = false;
  const bool tooSmall = TooSmall(pc);
  for (const InputEvent& event : events_) {
    if (const auto* report = std::get_if<TerminalReport>(&event)) {
      TakeReport(*report);  // an answer that came after the start's wait
      continue;
    }
    if (const auto* key = std::get_if<platform::Key>(&event)) {
      if (!tooSmall) {
        input_.Key(*key);
      } else if (key->character == 3) {
        closePending_ = true;  // Ctrl+C leaves while the page cannot be shown
        pc.RequestClose();
      }
      fed = true;
      continue;
    }
    if (!tooSmall) ApplyMouse(pc, std::get<MouseEvent>(event));
    fed = true;
  }
  events_.clear();
  return fed;
}

void TerminalHost::ApplyMouse(platform::Pc& pc, const MouseEvent& event) {
  if (event.action == MouseAction::WheelUp || event.action == MouseAction::WheelDown) {
    // The wheel scrolls as the arrow keys do, in text mode only: in a picture a key would
    // leave it.
    if (!pc.IsGraphicsMode()) {
      input_.Key(platform::PcKey(
          event.action == MouseAction::WheelUp ? platform::NamedKey::Up : platform::NamedKey::Down,
          {}));
    }
    return;
  }
  if (!pc.MousePresent()) return;
  // The pointer's place in the driver's space.
  platform::MousePoint place;
  bool inside;
  if (pc.IsGraphicsMode()) {
    const PictureArea area = ShownPictureArea();
    const int column = event.column - 1 - area.left;
    const int row = event.row - 1 - area.top;
    inside = column >= 0 && column < area.width && row >= 0 && row < area.rows;
    place = platform::ScaleToMouseSpace(column, row, area.width, area.rows);
  } else {
    const int column = event.column - 1 - origin_.left;
    const int row = event.row - 1 - origin_.top;
    inside = column >= 0 && column < kPageColumns && row >= 0 && row < kPageRows;
    place = platform::CellToMouse(std::clamp(column, 0, kPageColumns - 1),
                                  std::clamp(row, 0, kPageRows - 1));
  }
  const int x = place.x;
  const int y = place.y;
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
      input_.Press(pc,
                   event.button == 0 ? platform::MouseButton::Left : platform::MouseButton::Right,
                   Clock::now());
      break;
    case MouseAction::Release:
      if (event.button == 1) break;
      pc.MoveMouse(x, y);
      if (event.button != 2) input_.Release(pc, platform::MouseButton::Left, Clock::now());
      if (event.button != 0) input_.Release(pc, platform::MouseButton::Right, Clock::now());
      break;
    default:
      break;
  }
}

}  // namespace terminal
