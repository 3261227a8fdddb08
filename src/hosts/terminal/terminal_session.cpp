// Opening the terminal, switching it into the reader's modes and back, and writing to it.
#include "hosts/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace terminal {

namespace {

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string& error) {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  bool owns = true;
  if (fd < 0) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
      error = "the terminal frontend needs a terminal (for scripts use --frontend=headless)";
      return nullptr;
    }
    fd = STDIN_FILENO;
    owns = false;
  }
  termios original{};
  if (::tcgetattr(fd, &original) != 0) {
    error = "cannot read the terminal's settings";
    if (owns) ::close(fd);
    return nullptr;
  }
  auto caps = LoadTerminalCaps(fd, error);
  if (!caps) {
    if (owns) ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TerminalSession>(
      new TerminalSession(fd, owns, std::move(*caps), original));
}

std::unique_ptr<TerminalSession> TerminalSession::ForOutput(int fd) {
  return std::unique_ptr<TerminalSession>(new TerminalSession(fd, false, TerminalCaps{}, {}));
}

TerminalSession::TerminalSession(int fd, bool ownsFd, TerminalCaps caps, const termios& original)
    : fd_(fd), ownsFd_(ownsFd), caps_(std::move(caps)), original_(original) {}

TerminalSession::~TerminalSession() {
  GiveBack();
  if (ownsFd_) ::close(fd_);
}

void TerminalSession::Take(bool mouse) {
  termios raw = original_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd_, TCSADRAIN, &raw);
  // Writes wait in poll(), where a signal is seen, never in write().
  if (originalFlags_ < 0) originalFlags_ = ::fcntl(fd_, F_GETFL);
  if (originalFlags_ >= 0) ::fcntl(fd_, F_SETFL, originalFlags_ | O_NONBLOCK);
  mouse_ = mouse;
  std::string enter = caps_.enterScreen + caps_.keypadOn + caps_.wrapOff + caps_.hideCursor;
  if (mouse_) enter += kMouseOn;
  enter += "\x1b[0m\x1b[H\x1b[2J";
  taken_ = true;
  Write(enter);
}

std::string TerminalSession::ResetSequence() const {
  // An unfinished synchronised frame, a scroll region and the pen first, while the reader's
  // screen is still the one shown; then the modes, and the user's own screen back.
  std::string reset = "\x1b[?2026l\x1b[r\x1b[0m";
  if (mouse_) reset += kMouseOff;
  reset += caps_.wrapOn + caps_.keypadOff + caps_.showCursor;
  // The page is cleared first: a terminal that has no alternate screen though its description
  // names one (GNU screen by default) would keep it; one that has it clears only its own.
  reset += "\x1b[H\x1b[2J" + caps_.leaveScreen;
  return reset;
}

void TerminalSession::GiveBack() {
  if (!taken_) return;
  Write(ResetSequence());
  if (originalFlags_ >= 0) ::fcntl(fd_, F_SETFL, originalFlags_);
  // TCSADRAIN would wait for output the terminal may never take.
  ::tcsetattr(fd_, giveUp_ && giveUp_() ? TCSANOW : TCSADRAIN, &original_);
  taken_ = false;
}

TerminalSize TerminalSession::Size() const {
  TerminalSize size;
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.width = std::min<int>(ws.ws_col, kMostColumns);
    size.height = std::min<int>(ws.ws_row, kMostRows);
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      const double cellWidth = static_cast<double>(ws.ws_xpixel) / ws.ws_col;
      const double cellHeight = static_cast<double>(ws.ws_ypixel) / ws.ws_row;
      size.cellAspect = std::clamp(cellHeight / cellWidth, 1.0, 3.0);
      size.cellWidth = ws.ws_xpixel / ws.ws_col;
      size.cellHeight = ws.ws_ypixel / ws.ws_row;
    }
  }
  return size;
}

bool TerminalSession::Send(std::string_view bytes) {
  if (gone_) return false;
  unsent_.append(bytes);
  std::size_t written = 0;
  while (written < unsent_.size()) {
    const ssize_t n = ::write(fd_, unsent_.data() + written, unsent_.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;  // the terminal takes no more now
    } else {
      gone_ = true;
      unsent_.clear();
      return false;
    }
  }
  unsent_.erase(0, written);
  return true;
}

bool TerminalSession::Write(std::string_view bytes) {
  if (!unsent_.empty()) {
    // The rest of an earlier frame first; it is dropped with this one if the terminal is stuck.
    std::string all = std::move(unsent_);
    unsent_.clear();
    all.append(bytes);
    return WriteWaiting(all);
  }
  return WriteWaiting(bytes);
}

bool TerminalSession::WriteWaiting(std::string_view bytes) {
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> giveUpAt;
  while (!gone_ && !bytes.empty()) {
    if (!giveUpAt && giveUp_ && giveUp_()) {
      if (stuck_) return false;  // it took nothing in its last grace: no more waiting
      giveUpAt = Clock::now() + kGiveUpGrace;
    }
    if (giveUpAt && Clock::now() >= *giveUpAt) {
      stuck_ = true;
      return false;
    }
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A signal ends the poll early (handlers never restart it), so a request to close is
      // seen at once; the limit only bounds the grace.
      int timeout = -1;
      if (giveUpAt) {
        timeout = static_cast<int>(
            std::chrono::ceil<std::chrono::milliseconds>(*giveUpAt - Clock::now()).count());
        timeout = std::max(timeout, 0);
      }
      pollfd out{fd_, POLLOUT, 0};
      ::poll(&out, 1, timeout);
    } else {
      gone_ = true;  // hung up: nothing more can be shown
    }
  }
  return !gone_ && bytes.empty();
}

}  // namespace terminal
