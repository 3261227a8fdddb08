// Reading and decoding the terminal's bytes, and handing keys and mouse reports to the Pc.
#include "hosts/terminal/terminal_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/mouse_space.h"
#include "platform/pc_keys.h"

namespace terminal {

namespace {

using platform::Clock;

std::chrono::milliseconds EscapeDelayFromEnvironment() {
  // ESCDELAY as curses programs know it; a short default, since Esc is a key the reader uses.
  int ms = 25;
  if (const char* value = std::getenv("ESCDELAY")) {
    char* end = nullptr;
    const long parsed = std::strtol(value, &end, 10);
    if (end != value && parsed >= 0) ms = static_cast<int>(std::min(parsed, 2000L));
  }
  return std::chrono::milliseconds(ms);
}

}  // namespace

TerminalInput::TerminalInput(const std::vector<KeyBinding>& keys, FrameTrace& trace)
    : decoder_(keys), escapeDelay_(EscapeDelayFromEnvironment()), trace_(trace) {}

bool TerminalInput::Read(int fd) {
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return false;
  if (n < 0) return true;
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
  if (typed) trace_.InputArrived();
  events_.insert(events_.end(), decoded.begin(), decoded.end());
  return true;
}

void TerminalInput::ExpireEscape(Clock::time_point now) {
  if (!escapeDeadline_ || now < *escapeDeadline_) return;
  std::vector<InputEvent> decoded;
  decoder_.Expire(decoded);
  escapeDeadline_.reset();
  if (!decoded.empty()) trace_.InputArrived();
  events_.insert(events_.end(), decoded.begin(), decoded.end());
}

std::vector<TerminalReport> TerminalInput::TakeReports() {
  std::vector<TerminalReport> reports;
  for (auto it = events_.begin(); it != events_.end();) {
    if (auto* report = std::get_if<TerminalReport>(&*it)) {
      reports.push_back(std::move(*report));
      it = events_.erase(it);
    } else {
      ++it;
    }
  }
  return reports;
}

EventsTaken TerminalInput::TakeEvents(platform::Pc& pc, const PointerMap& map, bool tooSmall) {
  EventsTaken taken;
  for (InputEvent& event : events_) {
    if (auto* report = std::get_if<TerminalReport>(&event)) {
      taken.reports.push_back(std::move(*report));  // an answer that came after the start's wait
      continue;
    }
    taken.gave = true;
    if (const auto* key = std::get_if<platform::Key>(&event)) {
      if (!tooSmall) {
        rules_.Key(*key);
      } else if (key->character == 3) {
        taken.closeAsked = true;  // Ctrl+C leaves while the page cannot be shown
      }
      continue;
    }
    if (!tooSmall) ApplyMouse(pc, std::get<MouseEvent>(event), map);
  }
  events_.clear();
  return taken;
}

void TerminalInput::ApplyMouse(platform::Pc& pc, const MouseEvent& event, const PointerMap& map) {
  if (event.action == MouseAction::WheelUp || event.action == MouseAction::WheelDown) {
    // The wheel scrolls as the arrow keys do, in text mode only: in a picture a key would
    // leave it.
    if (!pc.IsGraphicsMode()) {
      rules_.Key(platform::PcKey(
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
    const PictureArea& area = map.picture;
    const int column = event.column - 1 - area.left;
    const int row = event.row - 1 - area.top;
    inside = column >= 0 && column < area.width && row >= 0 && row < area.rows;
    place = platform::ScaleToMouseSpace(column, row, area.width, area.rows);
  } else {
    const int column = event.column - 1 - map.page.left;
    const int row = event.row - 1 - map.page.top;
    inside = column >= 0 && column < kPageColumns && row >= 0 && row < kPageRows;
    place = platform::CellToMouse(std::clamp(column, 0, kPageColumns - 1),
                                  std::clamp(row, 0, kPageRows - 1));
  }
  const auto now = Clock::now();
  switch (event.action) {
    case MouseAction::Move:
      pc.MoveMouse(place.x, place.y);
      break;
    case MouseAction::Press:
      // A press beside the page would act on the nearest cell by surprise; only a picture,
      // which any click ends, takes presses anywhere.
      if (!inside && !pc.IsGraphicsMode()) break;
      if (event.button == 1) break;  // the PC driver knows two buttons
      pc.MoveMouse(place.x, place.y);
      rules_.Press(
          pc, event.button == 0 ? platform::MouseButton::Left : platform::MouseButton::Right, now);
      break;
    case MouseAction::Release:
      if (event.button == 1) break;
      pc.MoveMouse(place.x, place.y);
      if (event.button != 2) rules_.Release(pc, platform::MouseButton::Left, now);
      if (event.button != 0) rules_.Release(pc, platform::MouseButton::Right, now);
      break;
    default:
      break;
  }
}

}  // namespace terminal
