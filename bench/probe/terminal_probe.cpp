// `terminal`: the terminal host in the probe's own pty: start-up to the menu, the time from a
// key to the end of the frame that answers it, the bytes of each answer against the ideal
// writer's, and the peak memory of a session with an article and a picture.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe/ideal_output.h"
#include "probe/probe.h"
#include "probe/stats.h"
#include "support/pty_session.h"

namespace probe {

namespace {

using namespace std::chrono_literals;
using testsupport::Clock;
using testsupport::PeakRssKb;
using testsupport::PtySession;

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::string_view kFrameEnd = "\x1b[?2026l";
// The keys as xterm sends them in keypad mode, which the host switches on.
constexpr std::string_view kDown = "\x1bOB";
constexpr std::string_view kHome = "\x1bOH";
constexpr std::string_view kPageDown = "\x1b[6~";
constexpr std::string_view kEnter = "\r";
constexpr std::string_view kEsc = "\x1b";
constexpr auto kQuiet = 40ms;  // no output for this long: the answer is complete

struct Answer {
  double latencyMs;    // from the key to the end of the last frame of its answer
  double firstByteMs;  // from the key to the answer's first byte
  std::size_t bytes;   // everything written in answer
  std::size_t ideal;   // what the ideal writer would have written
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class Reader {
 public:
  Reader(const std::string& binary, const std::string& folder)
      : pty_({binary, "--frontend=terminal", "--dir=" + folder},
             {"TERM=xterm-256color", "COLORTERM=truecolor", "LC_ALL=C.UTF-8"}, kColumns, kRows) {}

  PtySession& Pty() { return pty_; }

  // The time from the start to the end of the first frame that shows the main menu.
  double WaitForMenu() {
    std::size_t end = std::string::npos;
    const bool shown = pty_.ReadUntil(
        [&](const std::string& out) {
          const std::size_t menu = out.find("LOGOUT");
          if (menu == std::string::npos) return false;
          end = out.find(kFrameEnd, menu);
          return end != std::string::npos;
        },
        Clock::now() + 20s);
    if (!shown) throw std::runtime_error("the terminal host never showed the menu");
    return Ms(pty_.ArrivalOf(end + kFrameEnd.size() - 1) - pty_.Started());
  }

  void Settle(std::chrono::milliseconds quiet = 150ms) {
    pty_.ReadUntilQuiet(quiet, Clock::now() + 10s);
    Feed();
  }

  // Sends a key (or, with no bytes, the resize signal that makes the host draw everything
  // again) and reads the whole answer. `fromBlank`: the ideal is a repaint of a cleared screen.
  Answer Measure(std::string_view key, bool fromBlank = false) {
    Feed();
    const Screen before = fromBlank ? BlankScreen(kColumns, kRows) : Snapshot(vt_, kColumns, kRows);
    const std::size_t from = pty_.Output().size();
    Clock::time_point sent;
    if (key.empty()) {
      sent = Clock::now();
      pty_.Signal(SIGWINCH);
    } else {
      sent = pty_.Send(key);
    }
    const bool answered = pty_.ReadUntil(
        [&](const std::string& out) { return out.find(kFrameEnd, from) != std::string::npos; },
        Clock::now() + 5s);
    if (!answered) throw std::runtime_error("no frame answered a key");
    pty_.ReadUntilQuiet(kQuiet, Clock::now() + 5s);
    const std::string& out = pty_.Output();
    const std::size_t lastEnd = out.rfind(kFrameEnd);
    Answer answer{};
    answer.latencyMs = Ms(pty_.ArrivalOf(lastEnd + kFrameEnd.size() - 1) - sent);
    answer.firstByteMs = Ms(pty_.ArrivalOf(from) - sent);
    answer.bytes = out.size() - from;
    Feed();
    answer.ideal = IdealBytes(before, Snapshot(vt_, kColumns, kRows));
    return answer;
  }

  void Quit() {
    for (int i = 0; i < 3; ++i) {
      pty_.Send(kEsc);
      if (pty_.Wait(1500ms)) return;
    }
    pty_.Signal(SIGTERM);
    pty_.Wait(2s);
  }

 private:
  void Feed() {
    const std::string& out = pty_.Output();
    vt_.Feed(std::string_view(out).substr(fed_));
    fed_ = out.size();
  }

  PtySession pty_;
  vtmodel::Vt vt_{kColumns, kRows};
  std::size_t fed_ = 0;
};

struct Series {
  std::vector<double> latency, firstByte, bytes, ideal;
  void Add(const Answer& a) {
    latency.push_back(a.latencyMs);
    firstByte.push_back(a.firstByteMs);
    bytes.push_back(static_cast<double>(a.bytes));
    ideal.push_back(static_cast<double>(a.ideal));
  }
  // Answers later than a third of a frame: held up by something, not just slow.
  std::size_t Late() const {
    return static_cast<std::size_t>(
        std::count_if(latency.begin(), latency.end(), [](double ms) { return ms > 5; }));
  }
  void Print(const char* name) const {
    std::printf("%s_late_count=%zu\n", name, Late());
    std::printf(
        "%s_count=%zu\n%s_latency_ms_median=%.3f\n%s_latency_ms_max=%.3f\n"
        "%s_first_byte_ms_median=%.3f\n%s_bytes_median=%.0f\n%s_bytes_max=%.0f\n"
        "%s_ideal_bytes_median=%.0f\n",
        name, latency.size(), name, Median(latency), name, Largest(latency), name,
        Median(firstByte), name, Median(bytes), name, Largest(bytes), name, Median(ideal));
  }
};

// Menu, the first article, Down keys, Home, Page Down keys, a repaint, back out.
void TextSession(const std::string& binary, const std::string& folder, std::vector<double>& startup,
                 Series& down, Series& pageDown, Series& repaint, Series& open,
                 std::vector<double>& rss) {
  Reader reader(binary, folder);
  startup.push_back(reader.WaitForMenu());
  reader.Settle();
  open.Add(reader.Measure(kEnter));  // LOGIN, the first row, is highlighted
  reader.Settle();
  for (int i = 0; i < 20; ++i) down.Add(reader.Measure(kDown));
  reader.Measure(kHome);
  for (int i = 0; i < 3; ++i) pageDown.Add(reader.Measure(kPageDown));
  repaint.Add(reader.Measure({}, true));
  rss.push_back(static_cast<double>(PeakRssKb(reader.Pty().Pid())));
  reader.Quit();
}

struct LogoFigures {
  double frames = 0;      // frames written while the logo fades in
  double frameBytes = 0;  // their mean size
  double intervalMs = 0;  // the median time between two of them
};

// With pictures on: the logo, the menu, an article, the first picture of the picture menu.
double PictureSession(const std::string& binary, const std::string& folder, LogoFigures& logo) {
  Reader reader(binary, folder);
  reader.Pty().ReadUntil(
      [](const std::string& out) { return out.find(kFrameEnd) != std::string::npos; },
      Clock::now() + 20s);
  reader.Settle(400ms);  // the fade in, then the logo waits for a key
  const std::string& out = reader.Pty().Output();
  std::vector<Clock::time_point> ends;
  for (std::size_t at = out.find(kFrameEnd); at != std::string::npos;
       at = out.find(kFrameEnd, at + 1)) {
    ends.push_back(reader.Pty().ArrivalOf(at + kFrameEnd.size() - 1));
  }
  std::vector<double> intervals;
  for (std::size_t i = 1; i < ends.size(); ++i) intervals.push_back(Ms(ends[i] - ends[i - 1]));
  logo.frames = static_cast<double>(ends.size());
  logo.frameBytes = ends.empty() ? 0 : static_cast<double>(out.size()) / ends.size();
  logo.intervalMs = Median(intervals);
  reader.Measure(" ");  // leaves the logo: the fade out, then the menu
  reader.WaitForMenu();
  reader.Settle();
  reader.Measure(kEnter);
  for (int i = 0; i < 3; ++i) reader.Measure(kPageDown);
  reader.Measure(kEsc);
  reader.Settle();
  for (int i = 0; i < 3; ++i) reader.Measure(kDown);  // to "Az új mázolmányok"
  reader.Measure(kEnter);
  reader.Settle();
  reader.Measure(kEnter);  // the first picture
  reader.Settle(600ms);
  reader.Measure(" ");
  reader.Settle(400ms);
  const auto rss = static_cast<double>(PeakRssKb(reader.Pty().Pid()));
  reader.Quit();
  return rss;
}

}  // namespace

int ProbeTerminal(const Arguments& args) {
  if (args.size() != 4) throw std::invalid_argument("usage: terminal RUNS VX11 NOLOGO_DIR VGA_DIR");
  const int runs = std::stoi(args[0]);
  std::vector<double> startup, rssText;
  LogoFigures logo;
  Series down, pageDown, repaint, open;
  for (int i = 0; i < runs; ++i) {
    TextSession(args[1], args[2], startup, down, pageDown, repaint, open, rssText);
  }
  const double rssPictures = PictureSession(args[1], args[3], logo);
  std::printf("runs=%d\nstartup_ms_median=%.2f\nstartup_ms_max=%.2f\n", runs, Median(startup),
              Largest(startup));
  open.Print("open_article");
  down.Print("down");
  pageDown.Print("pgdn");
  repaint.Print("repaint");
  std::printf("rss_text_kb_median=%.0f\nrss_pictures_kb=%.0f\n", Median(rssText), rssPictures);
  std::printf("logo_frames=%.0f\nlogo_frame_bytes_mean=%.0f\nlogo_frame_interval_ms_median=%.2f\n",
              logo.frames, logo.frameBytes, logo.intervalMs);
  return 0;
}

}  // namespace probe
