// Which folder takes the reader's files: a start beside a writable issue folder reads none of the
// archive to name its state folder while no state folder holds a file that goes back.
#include "platform/save_folders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/state_folder.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// What this process has read through read(2) and its kin so far.
std::uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string field;
  std::uint64_t value = 0;
  while (io >> field >> value) {
    if (field == "rchar:") return value;
  }
  return 0;
}

// XDG_STATE_HOME set for one test, and put back after it.
class StateHome {
 public:
  explicit StateHome(const fs::path& home) {
    if (const char* old = std::getenv("XDG_STATE_HOME")) old_ = old;
    ::setenv("XDG_STATE_HOME", home.c_str(), 1);
  }
  ~StateHome() {
    if (old_) {
      ::setenv("XDG_STATE_HOME", old_->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
  }
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;

 private:
  std::optional<std::string> old_;
};

TEST(SaveFolders, TheArchiveIsReadForTheKeyOnlyWhenAStateFolderHoldsAFileThatGoesBack) {
  if (!fs::exists("/proc/self/io")) GTEST_SKIP() << "no /proc/self/io to count the bytes read";
  TempFolder home;
  const fs::path issue = home.Path() / "issue";
  const fs::path root = home.Path() / "state" / "vx11";
  fs::create_directories(issue);
  std::vector<std::uint8_t> archive(4 << 20);
  for (std::size_t i = 0; i < archive.size(); ++i) archive[i] = static_cast<std::uint8_t>(i * 13);
  WriteBytes((issue / "VX11.DAT").string(), archive);
  // Another issue's state folder, with only the answers of its first start.
  const fs::path other = root / std::string(platform::kIssueKeyLength, 'a');
  fs::create_directories(other);
  WriteBytes((other / "VX11.ANS").string(), {'s', ' ', 'v', ' ', '1', '\n'});
  const StateHome state(home.Path() / "state");

  {
    platform::SaveFolders saves(issue);
    saves.SetArchiveExtent(archive.size());
    const std::uint64_t before = BytesRead();
    EXPECT_EQ(saves.OpenStateCopy("VX11.CFG", O_RDONLY), -1);
    EXPECT_EQ(saves.OpenStateCopy("VX11.KJL", O_RDONLY), -1);
    EXPECT_LT(BytesRead() - before, archive.size() / 4)
        << "the issue folder takes its files and no state folder holds one to go back";
  }

  // A settings file kept for this issue in its state folder goes back and is retired.
  const int fd = ::open((issue / "VX11.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  const std::optional<std::string> key = platform::IssueKey(fd, archive.size());
  ::close(fd);
  ASSERT_TRUE(key);
  fs::create_directories(root / *key);
  const std::vector<std::uint8_t> kept(268, 7);
  WriteBytes((root / *key / "VX11.CFG").string(), kept);
  {
    platform::SaveFolders saves(issue);
    saves.SetArchiveExtent(archive.size());
    EXPECT_EQ(saves.OpenStateCopy("VX11.CFG", O_RDONLY), -1)
        << "the issue folder's file is the one";
  }
  EXPECT_EQ(ReadBytes((issue / "VX11.CFG").string()), kept);
  EXPECT_FALSE(fs::exists(root / *key / "VX11.CFG"));
}

}  // namespace
