// Starting a program on a pty, and reading its output with arrival times.
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

PtySession::PtySession(const std::vector<std::string>& argv,
                       const std::vector<std::string>& environment, int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // The pointers refer to the strings in `argv`, and execvp needs the closing null.
  std::vector<char*> args;
  args.reserve(argv.size());
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);
  // Taken before the fork, so times measured from Started() include starting the process.
  started_ = Clock::now();
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // The settings are made before execvp, so a PATH among them also decides where the program is
    // looked for. putenv keeps the pointer itself; the strings last in the child until the program
    // replaces it.
    for (const std::string& assignment : environment)
      ::putenv(const_cast<char*>(assignment.c_str()));
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  // After Wait() has collected the process its id may belong to another one, so ended_ keeps the
  // kill away from it.
  if (!ended_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

Clock::time_point PtySession::Send(std::string_view bytes) {
  // The time is taken before the first write, so a delay measured from it includes any wait for
  // the terminal to accept the bytes.
  const Clock::time_point at = Clock::now();
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      // A write may accept only part of the bytes; the rest goes out on the next round. EINTR and
      // EAGAIN are simply tried again, the latter because the descriptor is non-blocking.
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      throw std::runtime_error("cannot write to the pty");
    }
  }
  return at;
}

void PtySession::Signal(int number) const { ::kill(pid_, number); }

Clock::time_point PtySession::ArrivalOf(std::size_t offset) const {
  // Finds the first piece whose end lies beyond the offset. With pieces ending at 10 and 25,
  // offset 9 belongs to the first and offset 10 to the second. An offset not yet received gives
  // the present time.
  const auto it = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                                   [](std::size_t o, const Piece& p) { return o < p.end; });
  return it == pieces_.end() ? Clock::now() : it->at;
}

bool PtySession::ReadSome(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeoutMs);
  // A timeout or an interrupted poll does not mean the terminal is closed, so the caller may go on
  // reading.
  if (ready <= 0) return true;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      // Each piece ends where the output now ends. The ends therefore only grow, which the binary
      // search in ArrivalOf() relies on.
      pieces_.push_back({output_.size(), Clock::now()});
      if (answer_) Answer();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // EIO: the other side is closed
  }
}

void PtySession::Answer() {
  struct Question {
    std::string_view asked;
    std::string_view answer;
  };
  // Primary device attributes: a VT220 with ANSI colour, no sixels; the cell size: 8 x 16.
  static constexpr Question kQuestions[] = {
      {"\x1b[c", "\x1b[?62;22c"}, {"\x1b[0c", "\x1b[?62;22c"}, {"\x1b[16t", "\x1b[6;16;8t"}};
  // Questions are answered in the order they appear in the output, whatever their order in the
  // table: each round takes the match nearest to asked_.
  while (true) {
    std::size_t first = std::string::npos;
    const Question* found = nullptr;
    for (const Question& q : kQuestions) {
      const std::size_t at = output_.find(q.asked, asked_);
      if (at < first) {
        first = at;
        found = &q;
      }
    }
    if (!found) break;
    Send(found->answer);
    // Moving past the question keeps it from being answered twice. The step back of 5 bytes below,
    // the length of the longest question, never goes behind this point.
    asked_ = first + found->asked.size();
  }
  // A question cut at the end of this piece is looked at again with the next one.
  asked_ = std::max(asked_, output_.size() > 5 ? output_.size() - 5 : 0);
}

bool PtySession::ReadUntil(const std::function<bool(const std::string&)>& done,
                           Clock::time_point deadline) {
  // The condition is tested before the deadline, so output that already satisfies it succeeds even
  // when the time is up.
  while (!done(output_)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // Each wait is at most 50 ms. When the terminal closes, the condition gets a last test on the
    // bytes that came in just before.
    if (!ReadSome(static_cast<int>(std::min<long>(left.count(), 50)))) return done(output_);
  }
  return true;
}

void PtySession::ReadUntilQuiet(std::chrono::milliseconds quiet, Clock::time_point deadline) {
  // The quiet time counts from the call, so a program that writes nothing returns after `quiet`.
  // With 100 ms and output arriving at 40 ms, it ends at about 140 ms.
  auto lastGrowth = Clock::now();
  std::size_t size = output_.size();
  while (Clock::now() < deadline && Clock::now() - lastGrowth < quiet) {
    if (!ReadSome(5)) return;
    if (output_.size() != size) {
      size = output_.size();
      lastGrowth = Clock::now();
    }
  }
}

std::optional<int> PtySession::Wait(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      ended_ = true;
      // Picks up what the program wrote just before it ended and is still waiting in the terminal.
      ReadSome(0);
      // A signal is reported the way a shell does it: SIGKILL, number 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Reading while waiting keeps the program from blocking on a full terminal buffer.
    ReadSome(10);
  }
  return std::nullopt;
}

double ProcessCpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name may hold spaces: the fields are counted from after its closing bracket.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  // Skips the bracket and the space after it, so the first field read is number 3, the state.
  // Fields 14 and 15 are user and system time in clock ticks: 250 + 50 ticks at 100 per second
  // give 3.0.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int n = 3; fields >> field; ++n) {
    if (n == 14) utime = std::stod(field);
    if (n == 15) {
      stime = std::stod(field);
      break;
    }
  }
  return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long PeakRssKb(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    // atol skips the blanks after the 6 characters of the label and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

}  // namespace testsupport
