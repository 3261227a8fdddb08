// A host's request to close (window closed, SIGTERM, SIGHUP) ends the run as "LOGOUT" does,
// wherever the reader is; bookmarks that were never read are not written over the file.
#include <gtest/gtest.h>

#include "platform/pc_keys.h"
#include "shell/entry.h"
#include "shell/issue_fixture.h"
#include "support/scenario.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempFolder;

// Feeds the given keys at the reader's input waits, then asks to close once `closeAfter`
// waits of the given kind have passed.
class ClosingHost : public platform::Host {
 public:
  ClosingHost(std::vector<platform::Key> keys, platform::WaitKind kind, int closeAfter)
      : keys_(std::move(keys)), kind_(kind), closeAfter_(closeAfter) {}
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    if (deadline > now_) now_ = deadline;
    if (pc.CurrentWait() != platform::WaitKind::None && !keys_.empty()) {
      pc.PushKey(keys_.front());
      keys_.erase(keys_.begin());
      return;
    }
    if (keys_.empty() && pc.CurrentWait() == kind_ && --closeAfter_ == 0) pc.RequestClose();
  }
  platform::Clock::time_point Now() const override { return now_; }

 private:
  std::vector<platform::Key> keys_;
  platform::WaitKind kind_;
  int closeAfter_;
  platform::Clock::time_point now_{};
};

struct CloseCase {
  const char* where;
  std::vector<std::string> parameters;
  std::vector<platform::Key> keys;
  platform::WaitKind kind;
  int closeAfter;
  bool bookmarksWritten;
  std::uint8_t bookmark2Row = 0;  // the row Ctrl+F2 set before the close, 0 when none
};

TEST(CloseRequest, EndsTheRunAsLogoutDoesWhereverTheReaderIs) {
  using platform::CharacterKey;
  using platform::NamedKey;
  using platform::PcKey;
  const auto enter = PcKey(NamedKey::Enter, {});
  const auto ctrlF2 = PcKey(NamedKey::F2, {.ctrl = true});
  const CloseCase cases[] = {
      // Only a run that set a bookmark writes the file; one that set none leaves it.
      {"at a prompt", {}, {}, platform::WaitKind::BlockingKeyRead, 1, false},
      {"in the main menu", {"s", "n", "1"}, {}, platform::WaitKind::Poll, 3, false},
      {"in an article", {"s", "n", "1"}, {enter, ctrlF2}, platform::WaitKind::Poll, 5, true, 1},
      {"during the logo's fade", {"s", "v", "1"}, {}, platform::WaitKind::None, 5, false},
      {"waiting on a picture", {"s", "v", "1"}, {}, platform::WaitKind::Poll, 3, false},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.where);
    TempFolder folder;
    testsupport::WriteFixtureIssue(folder);
    // A 49-byte file reads as ten empty bookmarks; it must stay untouched when never read.
    const std::vector<std::uint8_t> old(49, 0x11);
    testsupport::WriteBytes(folder.File("VX11.KJL"), old);
    ClosingHost host(c.keys, c.kind, c.closeAfter);
    platform::PcConfig config;
    config.directory = folder.Path();
    config.parameters = c.parameters;
    platform::Pc pc(host, config);
    const shell::RunOutcome outcome = shell::RunProgram(pc);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.runtimeError, 0);
    EXPECT_EQ(pc.VideoMode(), 3);
    EXPECT_EQ(pc.TextPage()[0], 0x20);  // the shutdown's blank screen
    EXPECT_EQ(pc.TextPage()[1], 0x07);
    const auto saved = ReadBytes(folder.File("VX11.KJL"));
    if (c.bookmarksWritten) {
      ASSERT_EQ(saved.size(), 50u);
      EXPECT_EQ(saved[5], c.bookmark2Row);  // the table read again (empty) and what was set
      EXPECT_EQ(saved[6], c.bookmark2Row == 0 ? 0 : 1);
    } else {
      EXPECT_EQ(saved, old);
    }
  }
}

}  // namespace
