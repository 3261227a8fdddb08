// The reader's own small files kept for the user: only ever in the state folder (made 0700 when
// first written), written whole, by plain names, never through a link there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "shell/issue_fixture.h"
#include "support/archive_builder.h"
#include "support/scenario.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// A machine on a writable issue folder holding the fixture issue, with its own state home.
struct StateFiles {
  TempFolder issue;
  TempFolder state;
  testsupport::TestMachine machine;

  StateFiles() : machine(MakeMachine()) {}

  testsupport::TestMachine MakeMachine() {
    testsupport::WriteFixtureIssue(issue);
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    platform::PcConfig config;
    config.directory = issue.Path();
    return testsupport::TestMachine("", config);
  }

  std::vector<fs::path> Folders() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(state.Path() / "vx11", ec)) {
      found.push_back(entry.path());
    }
    return found;
  }
};

TEST(StateFiles, WrittenWholeInTheStateFolderAndReadBack) {
  const std::string home = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  {
    StateFiles f;
    platform::Pc& pc = f.machine.program->pc;
    EXPECT_EQ(pc.ReadStateFile("ANSWERS.TXT"), std::nullopt) << "nothing there yet";
    EXPECT_TRUE(f.Folders().empty()) << "reading makes no folder";
    const std::vector<std::uint8_t> first = {'o', 'n', 'e'};
    const std::vector<std::uint8_t> second = {'t', 'w', 'o', '!'};
    ASSERT_TRUE(pc.WriteStateFile("ANSWERS.TXT", first));
    ASSERT_TRUE(pc.WriteStateFile("ANSWERS.TXT", second));
    EXPECT_EQ(pc.ReadStateFile("ANSWERS.TXT"), second);
    const std::vector<fs::path> folders = f.Folders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(ReadBytes((folders[0] / "ANSWERS.TXT").string()), second);
    struct stat st {};
    ASSERT_EQ(::stat(folders[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((folders[0] / "ANSWERS.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(f.issue.Path() / "ANSWERS.TXT")) << "never in the issue folder";

    // Only plain names, and a link in the state folder is replaced, not written through.
    EXPECT_FALSE(pc.WriteStateFile("../ESCAPED", first));
    EXPECT_FALSE(pc.WriteStateFile("", first));
    EXPECT_EQ(pc.ReadStateFile("../VX11.DAT"), std::nullopt);
    WriteBytes(f.issue.File("precious"), first);
    fs::create_symlink(f.issue.File("precious"), folders[0] / "LINKED");
    EXPECT_EQ(pc.ReadStateFile("LINKED"), std::nullopt) << "a link is not read either";
    ASSERT_TRUE(pc.WriteStateFile("LINKED", second));
    EXPECT_EQ(ReadBytes(f.issue.File("precious")), first);
    EXPECT_FALSE(fs::is_symlink(folders[0] / "LINKED"));
  }
  ::setenv("XDG_STATE_HOME", home.c_str(), 1);
}

}  // namespace
