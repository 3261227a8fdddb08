// The one way files are made: whatever stands at the name (a link to a file elsewhere, a
// dangling link, a pipe, a device, a folder), nothing is written through it or into it.
#include "platform/safe_create.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/archive_builder.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Each test places something at a file name, calls one of the platform functions that create,
// append to, replace or read files, and then checks the returned code and what is left on disk.
// The tests that write share the table from Obstacles(), and each pass gets a new TempFolder
// because the makers use fixed names. ExpectUntouched looks for those same names, precious and
// would-be-made, so a name changed in one place must change in the other. The last two tests turn
// to reading, where links, pipes, devices and folders must be told apart from plain files.
const std::vector<std::uint8_t> kPrecious = {'k', 'e', 'e', 'p'};
const std::vector<std::uint8_t> kNew = {'n', 'e', 'w'};

// make puts the obstacle at `at`; whatever a link there points to belongs in `folder`, where
// ExpectUntouched can find it.
struct Obstacle {
  std::string what;
  std::function<void(const TempFolder& folder, const fs::path& at)> make;
};

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid. The `what` texts are more than labels: the replace test compares them with "a
// folder" and "a pipe" to choose its expectation.
const std::vector<Obstacle>& Obstacles() {
  static const std::vector<Obstacle> obstacles = {
      {"a link to a file elsewhere",
       [](const TempFolder& folder, const fs::path& at) {
         WriteBytes(folder.File("precious"), kPrecious);
         fs::create_symlink(folder.File("precious"), at);
       }},
      {"a dangling link",
       [](const TempFolder& folder, const fs::path& at) {
         // The target is never made here. An open that creates files and follows links would make
         // it, and that is how ExpectUntouched notices a write through the link.
         fs::create_symlink(folder.File("would-be-made"), at);
       }},
      {"a pipe", [](const TempFolder&, const fs::path& at) { ::mkfifo(at.c_str(), 0644); }},
      {"a folder", [](const TempFolder&, const fs::path& at) { fs::create_directory(at); }},
  };
  return obstacles;
}

// Nothing outside changed: the link's target kept its bytes, no file appeared behind a link.
void ExpectUntouched(const TempFolder& folder, const std::string& what) {
  // Of the obstacles, the link to a file elsewhere is the one that makes this file; the others are
  // judged by the second check alone.
  if (fs::exists(folder.File("precious"))) {
    EXPECT_EQ(ReadBytes(folder.File("precious")), kPrecious) << what;
  }
  EXPECT_FALSE(fs::exists(folder.File("would-be-made"))) << what;
}

TEST(SafeCreate, NothingIsMadeOrAppendedThroughWhatStandsAtTheName) {
  for (const Obstacle& obstacle : Obstacles()) {
    // Both targets must refuse all four obstacles, since none of them is a plain file and the pipe
    // has no reader.
    for (const auto target :
         {platform::AppendTarget::PlainFile, platform::AppendTarget::FileOrDevice}) {
      SCOPED_TRACE(obstacle.what);
      TempFolder folder;
      const fs::path at = folder.Path() / "OUT";
      obstacle.make(folder, at);
      EXPECT_EQ(platform::CreateNewFile(AT_FDCWD, at.c_str(), 0644), -1);
      const int appended = platform::OpenForAppending(AT_FDCWD, at.c_str(), 0644, target);
      // Only a pipe the user named may be a printer (and one without a reader is not open).
      EXPECT_EQ(appended, -1);
      // EXPECT_EQ does not stop the test, so a descriptor opened against expectation is closed
      // here rather than leaked.
      if (appended >= 0) ::close(appended);
      ExpectUntouched(folder, obstacle.what);
    }
  }
}

TEST(SafeCreate, AReplaceTakesTheNameAndLeavesWhatStoodThereAlone) {
  for (const Obstacle& obstacle : Obstacles()) {
    SCOPED_TRACE(obstacle.what);
    TempFolder folder;
    const fs::path at = folder.Path() / "OUT";
    obstacle.make(folder, at);
    // The result is an error number, with 0 for success, so it can go straight to strerror.
    const int err = platform::ReplaceWholeFile(at, kNew, 0644);
    ExpectUntouched(folder, obstacle.what);
    if (obstacle.what == "a folder" || obstacle.what == "a pipe") {
      EXPECT_NE(err, 0) << "only a plain file or a link is replaced";
      EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(at)));
    } else {
      EXPECT_EQ(err, 0) << std::strerror(err);
      // symlink_status does not follow links, so this holds only if the link itself gave way to a
      // plain file; a plain status would also accept a link to one.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
      EXPECT_EQ(ReadBytes(at.string()), kNew);
    }
    // No temporary file stays behind either way.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++entries;
    // With the link to a file, OUT and precious make 2; with the other obstacles OUT stands alone.
    // One more entry would be a temporary file left behind.
    EXPECT_EQ(entries, fs::exists(folder.File("precious")) ? 2 : 1);
  }
}

// A dump named /dev/full once put a plain file in the device's place.
TEST(SafeCreate, ADeviceIsNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device needs root";
  TempFolder folder;
  const fs::path device = folder.Path() / "full";
  // The node is made in the temporary folder, so a replace that goes wrong costs this node and not
  // one of the system's.
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  EXPECT_EQ(platform::ReplaceWholeFile(device, kNew, 0644), EINVAL);
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary file stays behind";
}

TEST(SafeCreate, ANewWholeFileNeverTakesATakenName) {
  for (const Obstacle& obstacle : Obstacles()) {
    SCOPED_TRACE(obstacle.what);
    TempFolder folder;
    const int dir = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    obstacle.make(folder, folder.Path() / "OUT");
    // Unlike ReplaceWholeFile, this call does not take over links either: all four obstacles give
    // EEXIST, the dangling link included.
    EXPECT_EQ(platform::WriteNewWholeFile(dir, "OUT", kNew, 0644), EEXIST);
    ExpectUntouched(folder, obstacle.what);
    // The same call on a free name in the same folder succeeds, which shows that the EEXIST came
    // from the taken name and not from the folder.
    EXPECT_EQ(platform::WriteNewWholeFile(dir, "FREE", kNew, 0644), 0);
    EXPECT_EQ(ReadBytes(folder.File("FREE")), kNew);
    ::close(dir);
  }
}

TEST(SafeCreate, OnlyAPlainFileOpensForReading) {
  TempFolder folder;
  WriteBytes(folder.File("plain"), kPrecious);
  fs::create_symlink(folder.File("plain"), folder.Path() / "link");
  ::mkfifo(folder.File("pipe").c_str(), 0644);
  // A link to an existing device needs no root, unlike mknod. It is opened with followLinks set,
  // so the refusal is for the device and not for the link.
  fs::create_symlink("/dev/zero", folder.Path() / "device");
  fs::create_directory(folder.Path() / "folder");
  struct Case {
    const char* name;
    bool followLinks;
    int error;  // 0: it opens
  };
  // A pipe and a device give the same error as a missing file, while a folder keeps its own error.
  // The link appears twice to show that followLinks alone decides its result.
  const Case cases[] = {
      {"plain", false, 0},       {"link", true, 0},        {"link", false, ELOOP},
      {"pipe", true, ENOENT},    {"device", true, ENOENT}, {"folder", true, EISDIR},
      {"missing", true, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing errno keeps a value left by the case before from passing for this one's error.
    errno = 0;
    const int fd =
        platform::OpenPlainFile(AT_FDCWD, folder.File(c.name).c_str(), O_RDONLY, c.followLinks);
    if (c.error == 0) {
      ASSERT_GE(fd, 0) << std::strerror(errno);
      EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "blocking again once checked";
      ::close(fd);
    } else {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(errno, c.error);
    }
  }
}

TEST(SafeCreate, OnlyAPlainFileIsReadWhole) {
  TempFolder folder;
  WriteBytes(folder.File("plain"), kPrecious);
  WriteBytes(folder.File("empty"), {});
  std::vector<std::uint8_t> large(10000);
  // The bytes step by 7 and wrap at 256, so i = 37 gives 259 - 256 = 3. Neighbouring bytes differ,
  // so a shifted or repeated piece shows up in the comparison.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
  WriteBytes(folder.File("large"), large);
  fs::create_symlink(folder.File("plain"), folder.Path() / "link");
  ::mkfifo(folder.File("pipe").c_str(), 0644);
  fs::create_directory(folder.Path() / "folder");
  struct Case {
    const char* name;
    // An empty vector means a file read whole that held no bytes; nullopt means the file was
    // refused. The "empty" case keeps the two apart.
    std::optional<std::vector<std::uint8_t>> bytes;
  };
  const Case cases[] = {
      {"plain", kPrecious},      {"empty", std::vector<std::uint8_t>{}},
      {"large", large},          {"link", std::nullopt},
      {"pipe", std::nullopt},    {"folder", std::nullopt},
      {"missing", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::ReadPlainFile(AT_FDCWD, folder.File(c.name).c_str()), c.bytes);
  }
}

}  // namespace
