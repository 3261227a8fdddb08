// Pipes where the reader's files should be, in the real reader: a pipe named VX11.CFG used to
// hang the start-up at its first read, and one named VX11.KJL (or the target of a link of that
// name) was replaced by a plain file at the end. Neither is a file the reader may use: a pipe
// counts as a file that cannot be opened, and it is never replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;

bool IsPipe(const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }

struct PipeCase {
  std::string what;
  std::string name;  // the reader's file made a pipe, or a link to one
  bool linked;       // a link in the folder, the pipe elsewhere
  Outcome outcome;
  bool mainMenu;  // the main menu is shown
};

// The main menu, the settings menu: save, load; back out with Esc.
const std::string kSaveAndLoad =
    "text main.txt\nkey Up\nkey Up\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Down\n"
    "key Enter\nkey Down\nkey Enter\ntext settings.txt\nkey Esc\nkey Esc\ntext end.txt\n";

TEST(SpecialFiles, APipeIsNeitherReadNorReplaced) {
  const std::vector<PipeCase> cases = {
      {"VX11.CFG a pipe", "VX11.CFG", false, GoesOn(), true},
      {"VX11.CFG a link to a pipe", "VX11.CFG", true, GoesOn(), true},
      {"VX11.KJL a pipe", "VX11.KJL", false, GoesOn(), true},
      {"VX11.KJL a link to a pipe", "VX11.KJL", true, GoesOn(), true},
      // A pipe is no archive: a missing one, before anything is shown.
      {"VX11.DAT a pipe", "VX11.DAT", false, Error(2), false},
  };
  std::vector<std::optional<TempFolder>> folders(cases.size());
  std::vector<RunResult> runs(cases.size());
  RunInParallel(cases.size(), [&](std::size_t i) {
    folders[i].emplace();
    const TempFolder& folder = *folders[i];
    if (cases[i].name != "VX11.DAT") testsupport::WriteFixtureIssue(folder);
    const fs::path pipe =
        cases[i].linked ? folder.Path() / "elsewhere.pipe" : folder.Path() / cases[i].name;
    ::mkfifo(pipe.c_str(), 0644);
    if (cases[i].linked) fs::create_symlink(pipe, folder.Path() / cases[i].name);
    runs[i] = testsupport::RunScript(folder, kSaveAndLoad, kColourNoVga);
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const PipeCase& c = cases[i];
    SCOPED_TRACE(c.what);
    const TempFolder& folder = *folders[i];
    // The run reached its end (a pipe for bookmarks means none were saved, so the shutdown's
    // sign is the blank final screen rather than the file).
    ExpectCleanRun(runs[i], c.what);
    EXPECT_EQ(runs[i].exitCode, c.outcome.end == End::RuntimeError ? c.outcome.number : 0)
        << runs[i].err;
    EXPECT_EQ(runs[i].out, c.outcome.end == End::RuntimeError ? Report(c.outcome.number) : "");
    if (c.mainMenu) {
      ExpectScreen(ReadScreen(folder, "main.txt"), MainMenuScreen(), "main");
      EXPECT_TRUE(ShowsMenu(ReadScreen(folder, "settings.txt"), TitlesOfMenu(10)));
      ExpectScreen(ReadScreen(folder, "end.txt"), BlankScreen(), "end");
    } else {
      ExpectScreen(ReadScreen(folder, "main.txt"), BlankScreen(), "never shown");
    }
    const fs::path pipe = c.linked ? folder.Path() / "elsewhere.pipe" : folder.Path() / c.name;
    EXPECT_TRUE(IsPipe(pipe)) << "the pipe was replaced";
    if (c.linked) {
      EXPECT_TRUE(fs::is_symlink(folder.Path() / c.name));
    }
  }
}

}  // namespace
}  // namespace hardening
