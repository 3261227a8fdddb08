// Tests of the bookmarks: the setter, the 50-byte image, loading and saving the bookmark file.
#include "viewer/bookmarks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "support/scenario.h"
#include "support/test_machine.h"

namespace viewer {
namespace {

using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::TestMachine;
using testsupport::WriteBytes;

using Image = std::array<std::uint8_t, kBookmarkFileSize>;

// Checks the bookmarks in three forms: the table inside a program, its 50-byte image, and the file
// in the program's folder. The image is ten records of five bytes, a row and then a four-byte
// line, with bookmark n at byte 5 * (n - 1). BookmarkBytes and SetBookmarkBytes convert between
// table and image, and the file tests use the image to compare the table with what is on disk.
// Those tests give the machine a temporary folder as its directory before they load or save.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return bytes;
}

// Gives the image the same type as the bytes read from a file, so the two can be compared
// directly.
std::vector<std::uint8_t> Vec(const Image& image) { return {image.begin(), image.end()}; }

TEST(Bookmarks, CtrlF2AtLineThousandOfRowThirtyMakesBytesFiveToNine) {
  TestMachine m;
  Program& p = *m.program;
  SetBookmark(p, 2, 30, 1000);
  const Image bytes = BookmarkBytes(p);
  const std::vector<std::uint8_t> record(bytes.begin() + 5, bytes.begin() + 10);
  // 1000 is 3 * 256 + 232, stored low byte first.
  EXPECT_EQ(record, (std::vector<std::uint8_t>{30, 232, 3, 0, 0}));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i < 5 || i >= 10) {
      EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
  }
}

// The line is given in 16 bits, but the record holds it in 32, so a negative line fills the upper
// two bytes with 0xFF.
struct RecordCase {
  int number;
  std::uint8_t row;
  std::int16_t line;
  std::vector<std::uint8_t> record;
};

TEST(Bookmarks, RecordsAreRowThenTheLineLittleEndianWithItsSign) {
  const RecordCase cases[] = {
      {1, 16, 41, {16, 41, 0, 0, 0}},
      {10, 200, 32767, {200, 0xFF, 0x7F, 0, 0}},
      {5, 1, 1, {1, 1, 0, 0, 0}},
      {3, 7, -1, {7, 0xFF, 0xFF, 0xFF, 0xFF}},  // the sign is widened
      {7, 9, -32768, {9, 0x00, 0x80, 0xFF, 0xFF}},
      {4, 255, 256, {255, 0, 1, 0, 0}},
  };
  for (const RecordCase& tc : cases) {
    SCOPED_TRACE(tc.number);
    TestMachine m;
    Program& p = *m.program;
    SetBookmark(p, tc.number, tc.row, tc.line);
    // The table is indexed by the bookmark's number, while the image starts with bookmark 1.
    EXPECT_EQ(p.viewer.BookmarkTable[tc.number].Line, tc.line);
    const Image bytes = BookmarkBytes(p);
    const auto at = static_cast<std::ptrdiff_t>(5 * (tc.number - 1));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 5), tc.record);
    // And back.
    TestMachine other;
    // A fresh machine makes sure the values come from the image and not from the setter above.
    SetBookmarkBytes(*other.program, bytes);
    EXPECT_EQ(other.program->viewer.BookmarkTable[tc.number].Row, tc.row);
    EXPECT_EQ(other.program->viewer.BookmarkTable[tc.number].Line, tc.line);
  }
}

TEST(Bookmarks, SettingOverwritesAndNumbersOutsideOneToTenDoNothing) {
  TestMachine m;
  Program& p = *m.program;
  SetBookmark(p, 1, 16, 5);
  SetBookmark(p, 1, 17, 9);
  EXPECT_EQ(p.viewer.BookmarkTable[1].Row, 17);
  EXPECT_EQ(p.viewer.BookmarkTable[1].Line, 9);
  const Image before = BookmarkBytes(p);
  SetBookmark(p, 0, 3, 3);
  SetBookmark(p, 11, 3, 3);
  SetBookmark(p, -1, 3, 3);
  EXPECT_EQ(BookmarkBytes(p), before);
  // Entry 0 exists in the table but not in the image, so the comparison above would miss a write
  // to it.
  EXPECT_EQ(p.viewer.BookmarkTable[0].Row, 0);
}

TEST(Bookmarks, TheImageRoundTripsAnyFiftyBytes) {
  // Arbitrary bytes, so lines far beyond 16 bits must survive as well as those the setter test
  // uses.
  const auto pattern = Pattern(50);
  Image image{};
  std::copy(pattern.begin(), pattern.end(), image.begin());
  TestMachine m;
  SetBookmarkBytes(*m.program, image);
  EXPECT_EQ(BookmarkBytes(*m.program), image);
  // Bookmark 2 again: its row is pattern[5] = 196, and its line bytes 233, 14, 51 and 88 make
  // 0x58330EE9.
  const auto& mark = m.program->viewer.BookmarkTable[2];
  EXPECT_EQ(mark.Row, pattern[5]);
  // The top byte is made unsigned before the shift, because as a plain int a value of 128 or more
  // would be shifted into the sign bit.
  EXPECT_EQ(static_cast<std::uint32_t>(mark.Line), pattern[6] | pattern[7] << 8 | pattern[8] << 16 |
                                                       static_cast<std::uint32_t>(pattern[9])
                                                           << 24);
}

// One file to load, described by its size and whether it may be written.
struct LoadCase {
  std::string name;
  int size;  // -1: no file
  bool readOnly;
  bool expectLoaded;  // the first 50 bytes, or all empty
};

TEST(Bookmarks, LoadingTheFile) {
  const LoadCase cases[] = {
      {"missing", -1, false, false},
      {"empty", 0, false, false},
      {"49 bytes", 49, false, false},
      {"50 bytes", 50, false, true},
      {"51 bytes", 51, false, true},
      {"60 bytes", 60, false, true},
      {"4000 bytes", 4000, false, true},
      {"read-only", 50, true, false},  // cannot be opened for reading and writing
  };
  for (const LoadCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    TempFolder folder;
    const std::string path = folder.File(kBookmarkFileName);
    const auto content = Pattern(tc.size < 0 ? 0 : static_cast<std::size_t>(tc.size));
    if (tc.size >= 0) WriteBytes(path, content);
    // The mode bits stop an ordinary user; root can open the file for writing all the same, and
    // the expected result would not hold.
    if (tc.readOnly) ::chmod(path.c_str(), 0444);
    platform::PcConfig config;
    config.directory = folder.Path();
    TestMachine m("", config);
    Program& p = *m.program;
    // Whatever was in the table before, loading decides all of it.
    for (int n = 1; n <= 10; ++n) SetBookmark(p, n, 99, 99);
    LoadBookmarks(p);
    const Image bytes = BookmarkBytes(p);
    // Loading is all or nothing: 49 bytes give an empty table, while from 50 on the first 50 count
    // and the rest is ignored.
    if (tc.expectLoaded) {
      EXPECT_EQ(Vec(bytes), std::vector<std::uint8_t>(content.begin(), content.begin() + 50));
    } else {
      EXPECT_EQ(Vec(bytes), std::vector<std::uint8_t>(50, 0));
    }
    // Loading never changes the file.
    if (tc.size >= 0) {
      // Compares the full content, so a longer file must also keep its tail beyond the table.
      EXPECT_EQ(ReadBytes(path), content);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
}

TEST(Bookmarks, AFolderInPlaceOfTheFileCountsAsMissing) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File(kBookmarkFileName));
  platform::PcConfig config;
  config.directory = folder.Path();
  TestMachine m("", config);
  // Set beforehand so that the empty table below shows that loading cleared it, and not that it
  // was empty all along.
  SetBookmark(*m.program, 4, 1, 1);
  LoadBookmarks(*m.program);
  EXPECT_EQ(Vec(BookmarkBytes(*m.program)), std::vector<std::uint8_t>(50, 0));
}

// A program in a folder, with bookmarks 2 and 9 set.
struct SaveRig {
  // Config is static, so it can be called while m is still being built; the bookmarks can only be
  // set once the program exists.
  explicit SaveRig(const std::filesystem::path& folder) : m("", Config(folder)) {
    SetBookmark(*m.program, 2, 16, 41);
    SetBookmark(*m.program, 9, 48, 300);
  }
  static platform::PcConfig Config(const std::filesystem::path& folder) {
    platform::PcConfig config;
    config.directory = folder;
    return config;
  }
  // The rig's whole table as an image: bookmarks 2 and 9, with zeros for the rest.
  std::vector<std::uint8_t> Expected() const { return Vec(BookmarkBytes(*m.program)); }
  TestMachine m;
};

TEST(Bookmarks, SavingWritesExactlyFiftyBytes) {
  // No file, an empty one, one a byte short of a table, and one longer than a table.
  for (const int existing : {-1, 0, 49, 60}) {
    SCOPED_TRACE(existing);
    TempFolder folder;
    const std::string path = folder.File(kBookmarkFileName);
    if (existing >= 0) WriteBytes(path, Pattern(static_cast<std::size_t>(existing)));
    SaveRig rig(folder.Path());
    SaveBookmarks(*rig.m.program);
    const auto saved = ReadBytes(path);
    ASSERT_EQ(saved.size(), 50u);
    // Bookmarks 2 and 9 were set; the others are the file's own where it held a whole table.
    std::vector<std::uint8_t> expected = rig.Expected();
    if (existing >= 50) {
      const auto file = Pattern(static_cast<std::size_t>(existing));
      // Record 1 is bookmark 2 and record 8 is bookmark 9. The other records must come from the
      // old file, so saving merges with what is there instead of writing zeros over it. Only the
      // 60-byte case gets here, and its last ten bytes are dropped.
      for (std::size_t i = 0; i < 50; ++i) {
        if (i / 5 != 1 && i / 5 != 8) expected[i] = file[i];
      }
    }
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(saved[5], 16);
    EXPECT_EQ(saved[6], 41);
    // Nothing is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      ++files;
    EXPECT_EQ(files, 1);
  }
}

TEST(Bookmarks, SaveThenLoadGivesTheSameTable) {
  TempFolder folder;
  SaveRig rig(folder.Path());
  SaveBookmarks(*rig.m.program);
  // A second machine on the same folder stands for a later run, with nothing shared but the file.
  TestMachine later("", SaveRig::Config(folder.Path()));
  LoadBookmarks(*later.program);
  EXPECT_EQ(Vec(BookmarkBytes(*later.program)), rig.Expected());
  EXPECT_EQ(later.program->viewer.BookmarkTable[9].Row, 48);
  // 300 needs two bytes, 44 and 1, so this fails if only the low byte is kept.
  EXPECT_EQ(later.program->viewer.BookmarkTable[9].Line, 300);
}

TEST(Bookmarks, AReadOnlyFileIsNotReplaced) {
  TempFolder folder;
  const std::string path = folder.File(kBookmarkFileName);
  const auto old = Pattern(50);
  WriteBytes(path, old);
  ::chmod(path.c_str(), 0444);
  SaveRig rig(folder.Path());
  // The folder itself is writable, so a new file could be renamed over the old one; the save has
  // to respect the mode of the file.
  SaveBookmarks(*rig.m.program);
  EXPECT_EQ(ReadBytes(path), old);
  struct stat st {};
  // The mode must survive too: a replacement with the same bytes but fresh permissions would pass
  // the comparison above.
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(Bookmarks, AFailedSaveKeepsThePreviousBookmarks) {
  // A folder without write bits: no temporary file can be made beside the old one.
  TempFolder folder;
  const std::string path = folder.File(kBookmarkFileName);
  const auto old = Pattern(50);
  WriteBytes(path, old);
  ::chmod(folder.Path().c_str(), 0555);
  SaveRig rig(folder.Path());
  // The save has to run while the folder is closed. Its write bits come back right afterwards,
  // since nothing in the folder could be deleted without them.
  SaveBookmarks(*rig.m.program);
  ::chmod(folder.Path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(path), old);
}

TEST(Bookmarks, ALinkIsNeverWrittenThrough) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("real"));
  const std::string target = folder.File("real/marks.bin");
  WriteBytes(target, Pattern(50));
  const std::string link = folder.File(kBookmarkFileName);
  // The relative target is resolved from the folder that holds the link, not from the working
  // directory.
  std::filesystem::create_symlink("real/marks.bin", link);
  SaveRig rig(folder.Path());
  SaveBookmarks(*rig.m.program);
  // Two ways to go wrong are covered: replacing the link with a regular file, and writing the new
  // table into its target.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), Pattern(50));
}

}  // namespace
}  // namespace viewer
