// Parsing mouse reports into presses, releases, motion and wheel turns at terminal cells.
#include "hosts/terminal/sgr_mouse.h"

namespace terminal {

namespace {

// The button byte: low two bits the button, +4 Shift, +8 Alt, +16 Ctrl, +32 motion, +64 wheel.
std::optional<MouseEvent> FromButtonCode(int code, int column, int row, bool release) {
  // Reports count cells from 1, so a smaller value names no cell; the event keeps the 1-based
  // numbers.
  if (column < 1 || row < 1) return std::nullopt;
  MouseEvent event;
  event.column = column;
  event.row = row;
  const int button = code & 3;
  // Tested before motion and buttons because wheel codes reuse the low two bits: 64 is up and 65
  // down, and 68 (64 + Shift) is still up.
  if (code & 64) {
    if (code & 128) return std::nullopt;  // the extra buttons 8..11
    if (button == 0) {
      event.action = MouseAction::WheelUp;
    } else if (button == 1) {
      event.action = MouseAction::WheelDown;
    } else {
      return std::nullopt;  // sideways wheels
    }
    return event;
  }
  if (code & 32) {
    event.action = MouseAction::Move;
    // Code 35 (32 + 3) is motion with no button held, given as -1; code 32 is a drag with button
    // 0.
    event.button = button == 3 ? -1 : button;
    return event;
  }
  event.action = release ? MouseAction::Release : MouseAction::Press;
  event.button = button;
  if (button == 3) {
    if (!release) {
      event.action = MouseAction::Release;  // the old form's release names no button
    }
    event.button = -1;
  }
  return event;
}

}  // namespace

std::optional<MouseEvent> MouseFromSgr(std::string_view sequence) {
  // The shortest whole report, ESC [ < 0;1;1M, has nine bytes.
  if (sequence.size() < 9 || sequence.substr(0, 3) != "\x1b[<") return std::nullopt;
  const char final = sequence.back();
  if (final != 'M' && final != 'm') return std::nullopt;
  int values[3] = {0, 0, 0};
  int count = 0;
  bool digits = false;
  for (std::size_t i = 3; i + 1 < sequence.size(); ++i) {
    const char c = sequence[i];
    if (c >= '0' && c <= '9') {
      // A third semicolon raises count to 3, and a digit after it would be written past the array.
      if (count >= 3) return std::nullopt;
      values[count] = values[count] * 10 + (c - '0');
      // Tested after each digit, so the value never passes 1000009 and the int cannot overflow.
      if (values[count] > 100000) return std::nullopt;
      digits = true;
    } else if (c == ';') {
      if (!digits) return std::nullopt;
      ++count;
      digits = false;
    } else {
      return std::nullopt;
    }
  }
  // The last number has no semicolon after it, so three numbers leave count at 2; "0;1;" fails on
  // digits.
  if (count != 2 || !digits) return std::nullopt;
  return FromButtonCode(values[0], values[1], values[2], final == 'm');
}

std::optional<MouseEvent> MouseFromX10(std::string_view sequence) {
  if (sequence.size() != 6 || sequence.substr(0, 3) != "\x1b[M") return std::nullopt;
  // The unsigned cast keeps bytes above 127 positive: 200 gives 168.
  const auto value = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]) - 32; };
  if (value(3) < 0) return std::nullopt;
  return FromButtonCode(value(3), value(4), value(5), false);
}

}  // namespace terminal
