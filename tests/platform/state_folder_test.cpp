// The user's state folder: the issue's key from the bytes the reader can read, and the folder
// made 0700 without following a link.
#include "platform/state_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Each call rewrites VX11.DAT in the folder and hashes it through a fresh descriptor, so keys are
// compared as returned strings, not as files side by side. A failed open passes -1 on, which gives
// no key.
std::optional<std::string> KeyOf(const TempFolder& folder, const std::vector<std::uint8_t>& bytes,
                                 std::uint64_t extent = platform::kReadableArchiveBytes) {
  WriteBytes(folder.File("VX11.DAT"), bytes);
  const int fd = ::open(folder.File("VX11.DAT").c_str(), O_RDONLY);
  std::optional<std::string> key = platform::IssueKey(fd, extent);
  ::close(fd);
  return key;
}

// Pins the format of the key: the 32 bytes of a SHA-256 written as 64 lower-case hex digits. With
// an extent of 3, the five-byte file must give the key of "abc".
TEST(StateFolder, TheKeyIsTheSha256OfWhatTheReaderCanRead) {
  TempFolder folder;
  // The standard's own example: "abc".
  EXPECT_EQ(KeyOf(folder, {'a', 'b', 'c'}),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(KeyOf(folder, {'a', 'b', 'c', 'd', 'e'}, 3), KeyOf(folder, {'a', 'b', 'c'}))
      << "bytes past the extent do not count";
  EXPECT_EQ(platform::kIssueKeyLength, 64u);
}

TEST(StateFolder, TheKeyFollowsEveryByteAndTheLength) {
  TempFolder folder;
  // SHA-256 works in 64-byte blocks, and 200,003 bytes make 3125 blocks with 3 bytes over, so the
  // last-byte change also checks the partial block.
  std::vector<std::uint8_t> archive(200'003);
  for (std::size_t i = 0; i < archive.size(); ++i) archive[i] = static_cast<std::uint8_t>(i * 7);
  const auto key = KeyOf(folder, archive);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->size(), platform::kIssueKeyLength);
  EXPECT_EQ(key->find_first_not_of("0123456789abcdef"), std::string::npos) << *key;
  EXPECT_EQ(KeyOf(folder, archive), key) << "the same bytes give the same key";
  struct Change {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Every entry starts as a full copy of the archive and is then edited by index, so the labels
  // here and the edits below must keep the same order.
  std::vector<Change> changes = {{"first byte", archive},
                                 {"a middle byte", archive},
                                 {"last byte", archive},
                                 {"one zero more", archive},
                                 {"one byte less", archive}};
  changes[0].bytes.front() ^= 1;
  changes[1].bytes[100'000] ^= 0x80;
  changes[2].bytes.back() ^= 1;
  changes[3].bytes.push_back(0);
  changes[4].bytes.pop_back();
  for (const Change& c : changes) EXPECT_NE(KeyOf(folder, c.bytes), key) << c.what;
  EXPECT_EQ(platform::IssueKey(-1, 100), std::nullopt);
}

// The call without the create flag comes first, while nothing exists yet; the same call with the
// flag then makes all three levels. The descriptor it returns is the caller's to close.
TEST(StateFolder, MadeWithMode0700AndNeverThroughALink) {
  TempFolder folder;
  const fs::path root = folder.Path() / "state" / "vx11";
  std::string problem;
  EXPECT_EQ(platform::OpenStateFolder(root, "0123456789abcdef", false, problem), -1)
      << "not made unasked";
  EXPECT_FALSE(fs::exists(root));
  const int fd = platform::OpenStateFolder(root, "0123456789abcdef", true, problem);
  ASSERT_GE(fd, 0);
  ::close(fd);
  for (const fs::path& made : {folder.Path() / "state", root, root / "0123456789abcdef"}) {
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  // A link in the place of the program's folder or of the issue's is not followed.
  fs::create_directory(folder.Path() / "elsewhere");
  fs::create_directory_symlink(folder.Path() / "elsewhere", root / "fedcba9876543210");
  EXPECT_EQ(platform::OpenStateFolder(root, "fedcba9876543210", true, problem), -1);
  EXPECT_NE(problem.find("not a folder"), std::string::npos) << problem;
  // Now the link stands one level higher, at the root itself. Were it followed, the issue's folder
  // would be made inside "elsewhere", which the last check wants empty.
  const fs::path linkedRoot = folder.Path() / "other" / "vx11";
  fs::create_directories(linkedRoot.parent_path());
  fs::create_directory_symlink(folder.Path() / "elsewhere", linkedRoot);
  EXPECT_EQ(platform::OpenStateFolder(linkedRoot, "0123456789abcdef", true, problem), -1);
  EXPECT_TRUE(fs::is_empty(folder.Path() / "elsewhere"));
}

}  // namespace
