// End-to-end scenarios in tmux: the test issue, the reader's command line in a pane, the
// headless host's screens for the same input, and waits that compare the pane with them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/vga_palette.h"
#include "support/archive_builder.h"
#include "support/pcx_fixture.h"
#include "support/scenario.h"
#include "terminal/tmux_session.h"
#include "text/code_page.h"

namespace e2e {

using testsupport::TempFolder;
using tmuxtest::Quote;
using tmuxtest::Session;

inline std::string Cp(const std::string& utf8) {
  std::vector<std::uint8_t> bytes;
  text::Utf8ToBytes(utf8, bytes);
  return {bytes.begin(), bytes.end()};
}

inline std::vector<std::uint8_t> Article(const std::string& name, int lines) {
  std::vector<std::string> text;
  for (int i = 1; i <= lines; ++i) {
    text.push_back(Cp("  " + name + " " + std::to_string(i) + ". sora: árvíztűrő tükörfúrógép, " +
                      "ŐRÜLT ÍRÓ, ő és ű; " + std::string(static_cast<std::size_t>(i % 20), '*')));
  }
  return testsupport::ArticleData(text);
}

// A picture of red above line 103 and blue (or dark grey) from it, palette at the end.
inline std::vector<std::uint8_t> RedOverBluePcx(bool greyBelow = false) {
  return testsupport::MakePcx([](int, int y) -> std::uint8_t { return y < 103 ? 1 : 2; },
                              [greyBelow](int index) -> std::array<std::uint8_t, 3> {
                                if (index == 1) return {255, 0, 0};
                                if (index == 2 && greyBelow) return {85, 85, 85};
                                if (index == 2) return {0, 0, 255};
                                return {0, 0, 0};
                              });
}

struct IssueOptions {
  bool logos = false;
  bool damagedLogin = false;  // the LOGIN article's entry claims more bytes than the file has
  bool greyBelow = false;     // the logos are dark grey below their split, not blue
  bool busyLogos = false;     // the logos are fine patterns of 64 colours: large images
};

// A picture of fine diagonal patterns in 64 shades, which no image format squeezes much.
inline std::vector<std::uint8_t> BusyPcx() {
  return testsupport::MakePcx(
      [](int x, int y) -> std::uint8_t {
        return static_cast<std::uint8_t>((x * 37 ^ y * 91) & 63);
      },
      [](int index) -> std::array<std::uint8_t, 3> {
        return {static_cast<std::uint8_t>(index * 4), static_cast<std::uint8_t>(255 - index * 4),
                static_cast<std::uint8_t>(index * 2)};
      });
}

inline void WriteIssue(const TempFolder& folder, IssueOptions options = {}) {
  std::vector<testsupport::ArchiveEntry> entries;
  entries.push_back({"BEVEZETO.DAT", Article("Bevezető", 80)});
  if (options.damagedLogin) entries.back().sizeOverride = 5'000'000;
  entries.push_back({"CREDITS.DAT", Article("Stáblista", 40)});
  if (options.logos) {
    for (const char* name : {"ZORBLOG2.PCX", "VX11LOG1.PCX", "T8.PCX"}) {
      entries.push_back({name, options.busyLogos ? BusyPcx() : RedOverBluePcx(options.greyBelow)});
    }
  }
  testsupport::WriteBytes(folder.File("VX11.DAT"), testsupport::BuildArchive(entries));
}

// The reader in the pane, inside a shell that notes the terminal's settings before and after,
// the reader's process id and its exit status, and then keeps the pane open.
inline std::string ReaderCommand(const TempFolder& folder, const std::string& args,
                                 const std::string& environment = "COLORTERM=truecolor") {
  const std::string reader = "env TERM=xterm-256color LC_ALL=C.UTF-8 " + environment +
                             " VX11_TERMINAL_TRACE=trace.txt " + Quote(VX11_BINARY) +
                             " --frontend=terminal --dir=. " + args;
  return "sh -c " + Quote("cd " + Quote(folder.Path().string()) +
                          " && stty -g > stty.before; echo BEFORE; " + reader +
                          " & echo $! > pid; wait $!; echo EXIT=$?; stty -g > stty.after; "
                          "exec sleep 600");
}

// The reader's process id, once the shell has noted it.
inline int ReaderPid(const TempFolder& folder) {
  const std::string path = folder.File("pid");
  std::string last;
  for (int i = 0; i < 1000; ++i) {
    const std::string text = testsupport::ReadText(path);
    if (!text.empty() && text.back() == '\n') return std::atoi(text.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// The headless host's `text` dumps (and files) for a script in a folder of its own.
struct Headless {
  TempFolder folder;
  testsupport::RunResult result;
  std::string Dump(const std::string& name) const {
    return testsupport::ReadText(folder.File(name));
  }
};

// Every dump comes after a pause, and so does the end, so that they show what the keys before
// them led to even where the reader asks the mouse for news before it acts on a key it read.
inline std::unique_ptr<Headless> RunHeadless(const std::string& script,
                                             const std::vector<std::string>& args,
                                             IssueOptions options = {}) {
  auto run = std::make_unique<Headless>();
  WriteIssue(run->folder, options);
  std::istringstream in(script);
  std::string line, paced;
  while (std::getline(in, line)) {
    if (line.rfind("text ", 0) == 0 || line.rfind("attr ", 0) == 0) paced += "wait 300\n";
    paced += line + "\n";
  }
  paced += "wait 1000\n";  // for the reader to act on the last key, too
  run->result = testsupport::RunScript(run->folder, paced, args);
  return run;
}

// Waits for the pane to show `dump` as the page (centred in the pane).
inline ::testing::AssertionResult ShowsPage(const Session& session, const std::string& dump,
                                            const char* what, int left = 10, int top = 2,
                                            int width = 100) {
  if (dump.empty()) return ::testing::AssertionFailure() << "no headless dump for " << what;
  std::string last;
  if (session.WaitFor(
          [&](const std::string& screen) {
            return tmuxtest::PageText(screen, left, top, width) == dump;
          },
          last)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << what << ": the pane shows\n"
         << tmuxtest::PageText(last, left, top, width) << "but the headless host shows\n"
         << dump;
}

inline ::testing::AssertionResult ShowsText(const Session& session, const std::string& text) {
  std::string last;
  if (session.WaitFor(
          [&](const std::string& screen) { return screen.find(text) != std::string::npos; },
          last)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no \"" << text << "\" in\n" << last;
}

// The terminal modes the reader switches, as tmux keeps them for the pane.
inline constexpr const char* kModes =
    "alt=#{alternate_on} mouse=#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag} "
    "cursor=#{cursor_flag} keypad=#{keypad_cursor_flag}#{keypad_flag} wrap=#{wrap_flag} "
    "region=#{scroll_region_upper},#{scroll_region_lower}";
// What they are in a fresh terminal: the scroll region is the whole pane.
inline std::string ModesGivenBack(const Session& session) {
  return "alt=0 mouse=000 cursor=1 keypad=00 wrap=1 region=0," +
         std::to_string(std::atoi(session.Format("#{pane_height}").c_str()) - 1);
}

// Waits for the reader's end with `status`, then checks that the terminal is the user's again:
// its modes, and its settings as `stty` saw them before the start.
inline ::testing::AssertionResult EndsAndGivesBack(const Session& session, const TempFolder& folder,
                                                   int status) {
  const std::string marker = "EXIT=" + std::to_string(status);
  std::string last;
  if (!session.WaitFor([&](const std::string& s) { return s.find(marker) != std::string::npos; },
                       last)) {
    return ::testing::AssertionFailure() << "no " << marker << " in\n" << last;
  }
  const std::string modes = session.Format(kModes);
  if (modes != ModesGivenBack(session)) {
    return ::testing::AssertionFailure() << "modes left: " << modes;
  }
  std::string before, after;
  for (int i = 0; i < 500 && after.empty(); ++i) {
    after = testsupport::ReadText(folder.File("stty.after"));
    if (after.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  before = testsupport::ReadText(folder.File("stty.before"));
  if (before.empty() || before != after) {
    return ::testing::AssertionFailure() << "stty before: " << before << "stty after: " << after;
  }
  return ::testing::AssertionSuccess();
}

// The page's row (1..25) and column (1..80) where `text` starts in a dump; 0, 0 if nowhere.
inline std::pair<int, int> Find(const std::string& dump, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    const std::string line = testsupport::DumpRow(dump, row);
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    int column = 1;
    for (std::size_t pos = 0; pos < at;) {
      text::DecodeUtf8(line, pos);
      ++column;
    }
    return {row, column};
  }
  return {0, 0};
}

inline std::string SgrMouse(int button, int column, int row, bool press) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + (press ? "M" : "m");
}

class TerminalHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxtest::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
};

// The colours of every cell of a `capture-pane -e` screen, as SGR left them.
struct ShownColours {
  // RGB, 0x1000000 | palette index (the eight named colours too), -1 default
  std::vector<std::vector<std::int32_t>> fg, bg;
};

inline ShownColours ParseColours(const std::string& capture, int width) {
  ShownColours colours;
  std::int32_t fg = -1, bg = -1;
  std::istringstream in(capture);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::int32_t> fgs, bgs;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
        const std::size_t end = line.find('m', i);
        std::vector<int> p;
        std::istringstream params(line.substr(i + 2, end - i - 2));
        std::string item;
        while (std::getline(params, item, ';')) p.push_back(item.empty() ? 0 : std::stoi(item));
        if (p.empty()) p.push_back(0);
        for (std::size_t n = 0; n < p.size(); ++n) {
          if (p[n] == 0) {
            fg = bg = -1;
          } else if (p[n] == 39) {
            fg = -1;
          } else if (p[n] == 49) {
            bg = -1;
          } else if ((p[n] == 38 || p[n] == 48) && n + 1 < p.size() && p[n + 1] == 2 &&
                     n + 4 < p.size()) {
            (p[n] == 38 ? fg : bg) = (p[n + 2] << 16) | (p[n + 3] << 8) | p[n + 4];
            n += 4;
          } else if ((p[n] == 38 || p[n] == 48) && n + 2 < p.size() && p[n + 1] == 5) {
            (p[n] == 38 ? fg : bg) = 0x1000000 | p[n + 2];
            n += 2;
          } else if (p[n] >= 30 && p[n] <= 37) {
            fg = 0x1000000 | (p[n] - 30);  // the eight colours by name
          } else if (p[n] >= 40 && p[n] <= 47) {
            bg = 0x1000000 | (p[n] - 40);
          }
        }
        i = end + 1;
        continue;
      }
      text::DecodeUtf8(line, i);
      fgs.push_back(fg);
      bgs.push_back(bg);
    }
    fgs.resize(width, fg);
    bgs.resize(width, bg);
    colours.fg.push_back(fgs);
    colours.bg.push_back(bgs);
  }
  return colours;
}

inline std::int32_t Rgb(int dos) {
  const platform::Rgb c = platform::kTextColours[dos];
  return (c.r << 16) | (c.g << 8) | c.b;
}

}  // namespace e2e
