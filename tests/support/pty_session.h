// A program in a pseudo-terminal of the probe's own: keys in, output read with the time each
// piece arrived, so the host's answers are timed without a terminal emulator's polling.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

using Clock = std::chrono::steady_clock;

class PtySession {
 public:
  // Starts `argv` with `environment` added, on a terminal of `columns` x `rows`.
  PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             int columns, int rows);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t Pid() const { return pid_; }
  Clock::time_point Started() const { return started_; }

  // Answer the questions a terminal is asked (device attributes, cell size) as an xterm
  // without graphics does, so a host that waits for the answers is not kept waiting.
  void AnswerQuestions(bool on) { answer_ = on; }

  // Writes bytes as typed; the time they were handed to the terminal.
  Clock::time_point Send(std::string_view bytes);
  void Signal(int number) const;

  // Everything the program wrote so far.
  const std::string& Output() const { return output_; }
  // When the byte at `offset` arrived.
  Clock::time_point ArrivalOf(std::size_t offset) const;

  // Reads until `done(output)` holds or the deadline passes; whether it held.
  bool ReadUntil(const std::function<bool(const std::string&)>& done, Clock::time_point deadline);
  // Reads until nothing arrives for `quiet` (or the deadline passes).
  void ReadUntilQuiet(std::chrono::milliseconds quiet, Clock::time_point deadline);

  // Waits for the program to end, reading its output meanwhile; its exit status.
  std::optional<int> Wait(std::chrono::milliseconds limit);

 private:
  bool ReadSome(int timeoutMs);  // false once the terminal is closed
  void Answer();

  bool answer_ = true;
  std::size_t asked_ = 0;  // output before this offset has been searched for questions

  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  Clock::time_point started_;
  std::string output_;
  struct Piece {
    std::size_t end;  // one past its last byte in output_
    Clock::time_point at;
  };
  std::vector<Piece> pieces_;
};

// The process's processor time so far (user + system) in seconds, from /proc/PID/stat.
double ProcessCpuSeconds(pid_t pid);
// The peak resident set (VmHWM) in kB from /proc/PID/status; 0 when it cannot be read.
long PeakRssKb(pid_t pid);

}  // namespace testsupport
