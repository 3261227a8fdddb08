// End-to-end support: the real binary in a detached tmux pane, driven with send-keys and read
// with capture-pane, waiting for screens rather than for fixed times.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "text/code_page.h"

namespace tmuxtest {

inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Runs a shell command; its standard output.
inline std::string Output(const std::string& command, int* status = nullptr) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int result = ::pclose(pipe);
    if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  } else if (status) {
    *status = -1;
  }
  return out;
}

inline bool HaveTmux() {
  int status = -1;
  Output("tmux -V >/dev/null 2>&1", &status);
  return status == 0;
}

// One tmux server of its own (its own socket), one window, one pane running `command`, left on
// the screen when the command ends. The pane's terminal type is xterm-256color.
class Session {
 public:
  // `extraConfig`: more lines for tmux's configuration (a terminal without an alternate screen).
  Session(const std::string& folder, const std::string& command, int width = 100, int height = 30,
          const std::string& extraConfig = "") {
    static std::atomic<int> counter{0};
    socket_ = "vx11-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    config_ = folder + "/tmux.conf";
    std::ofstream(config_) << "set -g remain-on-exit on\nset -g status off\n"
                              "set -g default-terminal xterm-256color\n"
                           << extraConfig;
    Tmux("new-session -d -s main -x " + std::to_string(width) + " -y " + std::to_string(height) +
         " " + Quote(command));
  }
  ~Session() { Tmux("kill-server"); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::string Tmux(const std::string& arguments, int* status = nullptr) const {
    return Output("LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f " + Quote(config_) + " " + arguments +
                      " 2>/dev/null",
                  status);
  }

  // The pane's text, every line as wide as the pane; with `escapes`, with its SGR sequences.
  std::string Capture(bool escapes = false) const {
    return Tmux(std::string("capture-pane -p -N ") + (escapes ? "-e " : "") + "-t main");
  }
  // tmux key names ("Enter", "C-F1", "M-2") or, with `literal`, bytes as typed.
  void Keys(const std::string& keys, bool literal = false) const {
    Tmux(std::string("send-keys -t main ") + (literal ? "-l " : "") + keys);
  }
  void Literal(const std::string& bytes) const { Keys(Quote(bytes), true); }
  std::string Format(const std::string& format) const {
    std::string out = Tmux("display-message -p -t main " + Quote(format));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  void Resize(int width, int height) const {
    Tmux("resize-window -t main -x " + std::to_string(width) + " -y " + std::to_string(height));
  }
  bool Dead() const { return Format("#{pane_dead}") == "1"; }

  // Polls until `done` holds for the captured screen, at most `limit`; the last capture is left
  // in `last` for the failure message.
  bool WaitFor(const std::function<bool(const std::string&)>& done, std::string& last,
               bool escapes = false, std::chrono::seconds limit = std::chrono::seconds(20)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
      last = Capture(escapes);
      if (done(last)) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  bool WaitUntilDead(std::chrono::seconds limit = std::chrono::seconds(20)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!Dead()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

 private:
  std::string socket_;
  std::string config_;
};

// The lines of a capture as code points, each padded with blanks to `width`.
inline std::vector<std::u32string> Lines(const std::string& capture, int width) {
  std::vector<std::u32string> lines;
  std::istringstream in(capture);
  std::string line;
  while (std::getline(in, line)) {
    std::u32string decoded;
    for (std::size_t pos = 0; pos < line.size();) decoded.push_back(text::DecodeUtf8(line, pos));
    if (static_cast<int>(decoded.size()) < width) decoded.resize(width, U' ');
    lines.push_back(decoded);
  }
  return lines;
}

// The 80 x 25 page at (left, top) of a capture, in the form of the headless `text` dump.
inline std::string PageText(const std::string& capture, int left = 10, int top = 2,
                            int width = 100) {
  const auto lines = Lines(capture, width);
  std::string page;
  for (int row = 0; row < 25; ++row) {
    const int y = top + row;
    for (int x = left; x < left + 80; ++x) {
      const char32_t ch =
          y < static_cast<int>(lines.size()) && x < static_cast<int>(lines[y].size()) ? lines[y][x]
                                                                                      : U' ';
      text::AppendUtf8(page, ch);
    }
    page += '\n';
  }
  return page;
}

}  // namespace tmuxtest
