// The menu waiting for a key, as a host sees it beside the screen: the lit row follows the bar
// and is the screen row the title is on; nothing is reported while help or an article lies over
// the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc_keys.h"
#include "program.h"
#include "shell/entry.h"
#include "shell/issue_fixture.h"
#include "support/scenario.h"

namespace {

using testsupport::TempFolder;

// The titles of the main menu's rows in their order, as the reader's table holds them.
std::vector<std::string> MainMenuTitles(const Program& program) {
  std::vector<std::string> titles;
  for (int i = 1; i <= 100; ++i) {
    const auto& row = program.shell.MenuTable[i];
    if (row.MenuNo == 1) titles.emplace_back(row.Title.View().begin(), row.Title.View().end());
  }
  return titles;
}

// What the host saw when it gave the reader each key (and once more after the last one): the
// waiting menu and the text of the screen row it names as lit.
struct Seen {
  shell::MenuShown menu;
  std::string litRow;
};

// Gives the keys at the reader's input waits, noting what it saw before each, then asks to close.
class WatchingHost : public platform::Host {
 public:
  explicit WatchingHost(std::vector<platform::Key> keys) : keys_(std::move(keys)) {}
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    if (deadline > now_) now_ = deadline;
    if (pc.CurrentWait() == platform::WaitKind::None || closing_) return;
    Note(pc);
    if (keys_.empty()) {
      closing_ = true;
      pc.RequestClose();
      return;
    }
    pc.PushKey(keys_.front());
    keys_.erase(keys_.begin());
  }
  platform::Clock::time_point Now() const override { return now_; }

  Program* program = nullptr;
  std::vector<Seen> seen;
  std::vector<std::string> titles;  // the main menu's, once it was up

 private:
  void Note(const platform::Pc& pc) {
    Seen now;
    if (program != nullptr) now.menu = shell::WaitingMenu(*program);
    if (now.menu.menuNo != 0) {
      if (titles.empty()) titles = MainMenuTitles(*program);
      const int row = now.menu.firstRow + now.menu.selected - 1;
      const auto page = pc.TextPage();
      for (int column = 0; column < 80; ++column) {
        now.litRow += static_cast<char>(page[((row - 1) * 80 + column) * 2]);
      }
    }
    seen.push_back(now);
  }

  std::vector<platform::Key> keys_;
  bool closing_ = false;
  platform::Clock::time_point now_{};
};

TEST(WaitingMenu, FollowsTheBarAndGoesWhileHelpOrAnArticleIsOverTheMenu) {
  using platform::NamedKey;
  using platform::PcKey;
  const auto key = [](NamedKey name) { return PcKey(name, {}); };
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  WatchingHost host({key(NamedKey::Down), key(NamedKey::F1), key(NamedKey::Esc), key(NamedKey::Up),
                     key(NamedKey::Up), key(NamedKey::Down), key(NamedKey::Enter)});
  platform::PcConfig config;
  config.directory = folder.Path();
  config.parameters = {"s", "n", "1"};
  platform::Pc pc(host, config);
  const shell::RunOutcome outcome =
      shell::RunProgram(pc, [&](Program* program) { host.program = program; });
  const std::vector<std::string>& titles = host.titles;
  ASSERT_EQ(outcome.runtimeError, 0);
  ASSERT_EQ(host.seen.size(), 8u);
  ASSERT_GE(titles.size(), 3u);

  struct Expected {
    const char* before;
    int selected;  // 0: no menu waits
  };
  const int last = static_cast<int>(titles.size());
  const Expected expected[] = {
      {"the first key", 1},
      {"F1", 2},
      {"Esc (the help is up)", 0},
      {"Up", 2},
      {"Up", 1},
      {"Down (wrapped to the last row)", last},
      {"Enter (wrapped back to the first)", 1},
      {"the close (the first row's article is up)", 0},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].before);
    const Seen& seen = host.seen[i];
    if (expected[i].selected == 0) {
      EXPECT_EQ(seen.menu.menuNo, 0);
      continue;
    }
    EXPECT_EQ(seen.menu.menuNo, 1);
    EXPECT_EQ(seen.menu.rowCount, last);
    EXPECT_EQ(seen.menu.selected, expected[i].selected);
    // The row named as lit holds the lit row's title.
    EXPECT_NE(seen.litRow.find(titles[expected[i].selected - 1]), std::string::npos) << seen.litRow;
  }
}

}  // namespace
