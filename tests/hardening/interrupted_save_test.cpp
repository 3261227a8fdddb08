// A save interrupted at any point, in the real reader: the process killed, or one call of the
// save made to fail, at each system call from the temporary file's open to the rename. The old
// file is always whole until the rename, and the new one whole after it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"
#include "hardening/syscall_tracer.h"

namespace hardening {
namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

struct SaveCase {
  std::string what;
  std::string file;  // VX11.CFG or VX11.KJL
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> after;  // what the run saves
  std::string script;
};

// Settings with the menu's left alignment; the run picks centred ones and saves them.
SaveCase SettingsSave() {
  std::vector<std::uint8_t> record(268);
  for (std::size_t i = 0; i < 262; ++i) record[i] = static_cast<std::uint8_t>((i * 3 + 2) & 0x7F);
  const std::uint8_t tail[] = {0, 5, 2, 1, 0, 1};
  std::copy(std::begin(tail), std::end(tail), record.begin() + 262);
  std::vector<std::uint8_t> saved = record;
  saved[264] = 1;
  // The settings menu, its alignment menu, "Középre igazítás", then "Beállítások elmentése".
  return {"settings", "VX11.CFG", record, saved,
          "key Up\nkey Up\nkey Enter\nkey Enter\nkey Enter\n"
          "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Esc\nkey Esc\n"};
}

// One bookmark; the run sets a second one at the same place and leaves, which saves them.
SaveCase BookmarksSave() {
  std::vector<std::uint8_t> table(50, 0);
  table[0] = 1;  // LOGIN, line 5
  table[1] = 5;
  std::vector<std::uint8_t> saved = table;
  saved[5] = 1;
  saved[6] = 5;
  return {"bookmarks", "VX11.KJL", table, saved, "key Alt+F1\nkey Ctrl+F2\nkey Esc\nkey Esc\n"};
}

bool IsRename(long call) {
  return call == SYS_rename || call == SYS_renameat || call == SYS_renameat2;
}

// The save's leftovers: temporary files of the target still in the folder.
int TempFiles(const TempFolder& folder, const std::string& target) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().filename().string().rfind("." + target + ".", 0) == 0) ++count;
  }
  return count;
}

struct Traced {
  TracedRun run;
  std::vector<std::uint8_t> file;
  int temps = 0;
};

Traced RunOnce(const SaveCase& c, int at, Fault fault) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  WriteBytes(folder.File(c.file), c.before);
  WriteBytes(folder.File("script.txt"), {c.script.begin(), c.script.end()});
  const std::vector<std::string> argv = {VX11_BINARY,
                                         "--frontend=headless",
                                         "--script=" + folder.File("script.txt"),
                                         "--dir=" + folder.Path().string(),
                                         "s",
                                         "n",
                                         "1"};
  Traced traced;
  traced.run = RunTraced(argv, folder.Path().string(), folder.File("out.txt"),
                         folder.File("err.txt"), c.file, at, fault, folder.StateHome().string());
  traced.file = ReadBytes(folder.File(c.file));
  traced.temps = TempFiles(folder, c.file);
  return traced;
}

// Test names and failure messages show which save it is, not the bytes of the case.
void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.what; }

class InterruptedSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(InterruptedSave, LeavesTheOldFileWholeUntilTheRename) {
  if (!kCanTrace) GTEST_SKIP() << "the tracer works on Linux x86-64 only";
  const SaveCase& c = GetParam();
  // A run that is only watched saves the new file and shows the calls of the save.
  const Traced watched = RunOnce(c, -1, Fault::None);
  if (!watched.run.traced) GTEST_SKIP() << "ptrace is not allowed here";
  ASSERT_TRUE(watched.run.armed) << "the save never opened its temporary file";
  ASSERT_EQ(watched.run.exitCode, 0);
  ASSERT_EQ(watched.file, c.after);
  const auto rename = std::ranges::find_if(watched.run.calls, IsRename);
  ASSERT_NE(rename, watched.run.calls.end()) << "no rename after the temporary file's open";
  const int renameAt = static_cast<int>(rename - watched.run.calls.begin());
  ASSERT_GE(renameAt, 3) << "the write, the flush and the close come before the rename";

  // Killed at the entry of each call of the save, and of the first one after it.
  const int kills = renameAt + 2;
  std::vector<Traced> killed(static_cast<std::size_t>(kills));
  RunInParallel(killed.size(),
                [&](std::size_t k) { killed[k] = RunOnce(c, static_cast<int>(k), Fault::Kill); });
  for (int k = 0; k < kills; ++k) {
    SCOPED_TRACE("killed at call " + std::to_string(k) + " of the save (" +
                 std::to_string(watched.run.calls[static_cast<std::size_t>(k)]) + ")");
    EXPECT_TRUE(killed[static_cast<std::size_t>(k)].run.killed);
    EXPECT_EQ(killed[static_cast<std::size_t>(k)].file, k <= renameAt ? c.before : c.after);
  }

  // Each call of the save failing in turn: the run goes on to its normal end, the old file
  // whole and the temporary file gone.
  std::vector<Traced> failed(static_cast<std::size_t>(renameAt + 1));
  RunInParallel(failed.size(),
                [&](std::size_t k) { failed[k] = RunOnce(c, static_cast<int>(k), Fault::Fail); });
  for (int k = 0; k <= renameAt; ++k) {
    const Traced& t = failed[static_cast<std::size_t>(k)];
    SCOPED_TRACE("call " + std::to_string(k) + " of the save failing (" +
                 std::to_string(watched.run.calls[static_cast<std::size_t>(k)]) + ")");
    EXPECT_EQ(t.run.exitCode, 0);
    EXPECT_EQ(t.file, c.before);
    EXPECT_EQ(t.temps, 0);
  }
}

// A request to end (SIGTERM) at each call of the save: the save is finished or undone, no
// temporary file stays, and the run ends as "LOGOUT" does.
TEST_P(InterruptedSave, ARequestToEndDuringTheSaveLetsItFinish) {
  if (!kCanTrace) GTEST_SKIP() << "the tracer works on Linux x86-64 only";
  const SaveCase& c = GetParam();
  const Traced watched = RunOnce(c, -1, Fault::None);
  if (!watched.run.traced) GTEST_SKIP() << "ptrace is not allowed here";
  ASSERT_TRUE(watched.run.armed) << "the save never opened its temporary file";
  const auto rename = std::ranges::find_if(watched.run.calls, IsRename);
  ASSERT_NE(rename, watched.run.calls.end());
  const int renameAt = static_cast<int>(rename - watched.run.calls.begin());
  std::vector<Traced> ended(static_cast<std::size_t>(renameAt + 2));
  RunInParallel(ended.size(),
                [&](std::size_t k) { ended[k] = RunOnce(c, static_cast<int>(k), Fault::Term); });
  for (std::size_t k = 0; k < ended.size(); ++k) {
    const Traced& t = ended[k];
    SCOPED_TRACE("SIGTERM at call " + std::to_string(k) + " of the save (" +
                 std::to_string(watched.run.calls[k]) + ")");
    EXPECT_EQ(t.run.signal, 0) << "the signal ended the run at once";
    EXPECT_EQ(t.run.exitCode, 0);
    EXPECT_TRUE(t.file == c.before || t.file == c.after) << "the file is whole";
    EXPECT_EQ(t.temps, 0) << "a temporary file was left";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, InterruptedSave, ::testing::Values(SettingsSave(), BookmarksSave()),
                         [](const auto& info) { return info.param.what; });

}  // namespace
}  // namespace hardening
