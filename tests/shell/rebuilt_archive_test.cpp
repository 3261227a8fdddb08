// A reader told that its archive may be rebuilt (as the preview starts it) shows the new one at
// its next screen: the menu with the new titles and name, an open article from the new text at
// the same top line. Without being told, it never looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/contents_entry.h"
#include "hosts/common/page_text.h"
#include "platform/halt.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "program.h"
#include "shell/startup.h"
#include "support/contents_fixture.h"
#include "support/scenario.h"

namespace {

using testsupport::Name;
using testsupport::TempFolder;
using testsupport::Title;

// An issue named `name` whose one article row, titled `title`, opens 60 lines "WORD N".
std::vector<std::uint8_t> Issue(const std::string& name, const std::string& title,
                                const std::string& word) {
  archive::IssueContents c;
  c.name = text::PString<15>(Name(name));
  c.logos = {{100, Name("A.DAT")}};
  c.rows = {{1, 1, 1, Title(title), Name("A.DAT")}, {100, 1, 2, Title("Bye"), {}}};
  c.parentMenu = archive::DefaultParents();
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back(word + " " + std::to_string(i));
  return testsupport::BuildArchive(
      {{"A.DAT", testsupport::ArticleData(lines)},
       {archive::kContentsEntryName, archive::EncodeContentsEntry(c)}});
}

// Replaces the archive as a build does: a new file renamed over the old one.
void Rebuild(const TempFolder& folder, const std::vector<std::uint8_t>& archive) {
  testsupport::WriteBytes(folder.File("VX11.NEW"), archive);
  std::filesystem::rename(folder.File("VX11.NEW"), folder.File("VX11.DAT"));
}

// At each wait for a key: the screen is kept, then the next step runs (it may rebuild the
// archive and push a key). When the steps are over, the host asks the reader to end.
class StepHost : public platform::Host {
 public:
  std::vector<std::function<void(platform::Pc&)>> steps;
  std::vector<std::string> screens;

  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    if (deadline > now_) now_ = deadline;
    if (pc.CurrentWait() == platform::WaitKind::None) return;
    screens.push_back(hosts::PageText(pc.TextPage()));
    if (next_ == steps.size()) throw platform::Halt{platform::HaltKind::Close, 0};
    steps[next_++](pc);
  }
  platform::Clock::time_point Now() const override { return now_; }

 private:
  std::size_t next_ = 0;
  platform::Clock::time_point now_{};
};

std::string Row(const std::string& screen, int row) { return testsupport::DumpRow(screen, row); }

void Key(platform::Pc& pc, std::uint8_t character, std::uint8_t scan) {
  pc.PushKey({character, scan});
}

TEST(RebuiltArchive, TheNextScreenShowsTheNewIssueAndKeepsTheArticlesTopLine) {
  TempFolder folder;
  testsupport::WriteBytes(folder.File("VX11.DAT"), Issue("Eins", "First", "alpha"));
  platform::PcConfig config;
  config.directory = folder.Path();
  config.parameters = {"s", "n", "4"};
  config.reloadArchive = true;
  StepHost host;
  std::vector<std::string>& screens = host.screens;
  host.steps = {
      // 1: the first menu; the archive is rebuilt, and nothing is pressed.
      [&](platform::Pc&) { Rebuild(folder, Issue("Zwei", "Second", "beta")); },
      // 2: the menu again, from the new archive; open the article.
      [&](platform::Pc& pc) { Key(pc, 13, 0x1C); },
      // 3: the article from its first line; a page down.
      [&](platform::Pc& pc) { Key(pc, 0, 81); },
      // 4: the article from line 21; rebuilt with new text.
      [&](platform::Pc&) { Rebuild(folder, Issue("Drei", "Third", "gamma")); },
  };
  // 5: the article again, at the same line, from the new text.
  {
    platform::Pc pc(host, config);
    auto program = std::make_unique<Program>(Program{pc});
    shell::RunReader(*program);
  }
  ASSERT_GE(screens.size(), 5u);
  EXPECT_NE(Row(screens[0], 1).find("Eins"), std::string::npos);
  EXPECT_NE(screens[0].find("First"), std::string::npos);
  EXPECT_NE(Row(screens[1], 1).find("Zwei"), std::string::npos) << screens[1];
  EXPECT_NE(screens[1].find("Second"), std::string::npos);
  EXPECT_EQ(screens[1].find("First"), std::string::npos);
  EXPECT_EQ(Row(screens[2], 2).rfind("beta 1 ", 0), 0u) << Row(screens[2], 2);
  EXPECT_EQ(Row(screens[3], 2).rfind("beta 21 ", 0), 0u) << Row(screens[3], 2);
  EXPECT_EQ(Row(screens[4], 2).rfind("gamma 21 ", 0), 0u) << Row(screens[4], 2);
  EXPECT_NE(Row(screens[4], 1).find("Drei"), std::string::npos) << Row(screens[4], 1);
  EXPECT_NE(Row(screens[4], 1).find("Third "), std::string::npos) << Row(screens[4], 1);
}

TEST(RebuiltArchive, AReaderNotToldNeverLooks) {
  TempFolder folder;
  testsupport::WriteBytes(folder.File("VX11.DAT"), Issue("Eins", "First", "alpha"));
  platform::PcConfig config;
  config.directory = folder.Path();
  config.parameters = {"s", "n", "4"};
  StepHost host;
  host.steps = {
      [&](platform::Pc&) { Rebuild(folder, Issue("Zwei", "Second", "beta")); },
      [&](platform::Pc& pc) { Key(pc, 0, 80); },
  };
  platform::Pc pc(host, config);
  auto program = std::make_unique<Program>(Program{pc});
  shell::RunReader(*program);
  ASSERT_GE(host.screens.size(), 3u);
  EXPECT_NE(Row(host.screens[2], 1).find("Eins"), std::string::npos);
  EXPECT_NE(host.screens[2].find("First"), std::string::npos);
}

}  // namespace
