// The emulated PC's DOS files: error codes, the read-only mark, short transfers, safe replace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/pc.h"
#include "support/archive_builder.h"
#include "support/scenario.h"
#include "support/test_machine.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

platform::PcConfig In(const TempFolder& folder) {
  platform::PcConfig config;
  config.directory = folder.Path();
  return config;
}

void MarkReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }

TEST(DosFiles, OpenErrorsAreTheCodesDosGives) {
  TempFolder folder;
  WriteBytes(folder.File("RW.DAT"), {1, 2, 3});
  WriteBytes(folder.File("RO.DAT"), {1, 2, 3});
  MarkReadOnly(folder.File("RO.DAT"));
  std::filesystem::create_directory(folder.File("DIR"));
  std::filesystem::create_symlink("/dev/null", folder.File("NULL.DAT"));
  ::mkfifo(folder.File("PIPE.DAT").c_str(), 0644);
  testsupport::TestMachine m("", In(folder));
  struct Case {
    const char* name;
    platform::OpenMode mode;
    std::uint16_t error;
  };
  const Case cases[] = {
      {"RW.DAT", platform::OpenMode::ReadWrite, 0},
      {"MISSING.DAT", platform::OpenMode::ReadWrite, 2},
      {"RO.DAT", platform::OpenMode::ReadWrite, 5},  // even for root: the mark is read here
      {"RO.DAT", platform::OpenMode::ReadOnly, 0},
      {"DIR", platform::OpenMode::ReadOnly, 5},
      {"NULL.DAT", platform::OpenMode::ReadOnly, 2},  // a device is no file
      {"PIPE.DAT", platform::OpenMode::ReadWrite, 2},
      {"../RW.DAT", platform::OpenMode::ReadOnly, 3},  // names never leave the issue folder
  };
  for (const Case& c : cases) {
    platform::FileHandle handle = 0;
    EXPECT_EQ(m.pc.OpenFile(c.name, c.mode, handle), c.error) << c.name;
    if (c.error == 0) {
      EXPECT_EQ(m.pc.CloseFile(handle), 0);
    }
  }
}

TEST(DosFiles, CreateIsRefusedOverAReadOnlyFileAndInAFolderWithoutWriteBits) {
  TempFolder folder;
  WriteBytes(folder.File("RO.DAT"), {9});
  MarkReadOnly(folder.File("RO.DAT"));
  testsupport::TestMachine m("", In(folder));
  platform::FileHandle handle = 0;
  EXPECT_EQ(m.pc.CreateFile("RO.DAT", handle), 5);
  EXPECT_EQ(ReadBytes(folder.File("RO.DAT")), std::vector<std::uint8_t>{9});
  ::chmod(folder.Path().c_str(), 0555);
  EXPECT_EQ(m.pc.CreateFile("NEW.DAT", handle), 5);
  EXPECT_FALSE(std::filesystem::exists(folder.File("NEW.DAT")));
}

TEST(DosFiles, ATypedReadThatComesShortIsError100AndAPlainReadSaysHowMuch) {
  TempFolder folder;
  WriteBytes(folder.File("F.DAT"), {1, 2, 3, 4, 5});
  testsupport::TestMachine m("", In(folder));
  platform::FileHandle handle = 0;
  ASSERT_EQ(m.pc.OpenFile("F.DAT", platform::OpenMode::ReadOnly, handle), 0);
  std::uint8_t buffer[4];
  EXPECT_EQ(m.pc.ReadExact(handle, buffer).error, 0);
  const platform::FileResult shortRead = m.pc.ReadExact(handle, buffer);
  EXPECT_EQ(shortRead.error, 100);
  EXPECT_EQ(shortRead.count, 1u);
  EXPECT_EQ(m.pc.SeekFile(handle, 0xFFFFFFF0u), 0);  // a far position is no error by itself
  EXPECT_EQ(m.pc.ReadFile(handle, buffer).count, 0u);
  EXPECT_EQ(m.pc.FileSize(handle).count, 5u);
  EXPECT_EQ(m.pc.CloseFile(handle), 0);
  EXPECT_EQ(m.pc.CloseFile(handle), 6);  // no longer open
}

TEST(DosFiles, HostFailuresStandForDosErrorsAndCriticalErrors) {
  struct Case {
    int err;
    bool writing;
    std::uint16_t dos;
  };
  const Case cases[] = {{ENOENT, false, 2},  {ENOTDIR, false, 3}, {EMFILE, false, 4},
                        {EACCES, true, 5},   {EISDIR, false, 5},  {EROFS, true, 150},
                        {ENOSPC, true, 101}, {EIO, true, 160},    {EIO, false, 161}};
  for (const Case& c : cases) EXPECT_EQ(platform::DosError(c.err, c.writing), c.dos) << c.err;
}

TEST(DosFiles, AFullDiskIsAShortWriteError101) {
  // A small file system of its own, filled up: only a plain file opens, so no device can stand
  // in for a full disk.
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  TempFolder folder;
  if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + folder.Path().string() + "' 2>/dev/null")
                      .c_str()) != 0) {
    GTEST_SKIP() << "this machine cannot mount a small disk";
  }
  WriteBytes(folder.File("FULL.DAT"), {0});
  {
    const int filler = ::open(folder.File("filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::vector<std::uint8_t> block(4096, 0);
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
  }
  testsupport::TestMachine m("", In(folder));
  platform::FileHandle full = 0;
  ASSERT_EQ(m.pc.OpenFile("FULL.DAT", platform::OpenMode::ReadWrite, full), 0);
  ASSERT_EQ(m.pc.SeekFile(full, 1), 0);
  const std::vector<std::uint8_t> data(8192, 1);
  EXPECT_EQ(m.pc.WriteFile(full, data).error, 101);
  m.pc.CloseFile(full);
  std::filesystem::remove(folder.File("filler"));
  platform::FileHandle handle = 0;
  ASSERT_EQ(m.pc.CreateFile("F.DAT", handle), 0);
  EXPECT_EQ(m.pc.WriteFile(handle, {data.data(), 3}).error, 0);
  m.pc.CloseFile(handle);
  ASSERT_EQ(std::system(("umount '" + folder.Path().string() + "'").c_str()), 0);
}

TEST(DosFiles, ReplaceWritesTheWholeFileOrLeavesTheOldOne) {
  TempFolder folder;
  testsupport::TestMachine m("", In(folder));
  const std::vector<std::uint8_t> old = {1, 2, 3};
  const std::vector<std::uint8_t> fresh(268, 7);
  WriteBytes(folder.File("A.CFG"), old);
  EXPECT_EQ(m.pc.ReplaceFile("A.CFG", fresh), 0);
  EXPECT_EQ(ReadBytes(folder.File("A.CFG")), fresh);

  // A link is never written through (and with no archive there is no state folder to take the
  // file instead, so the save fails and leaves a notice).
  WriteBytes(folder.File("target.bin"), old);
  std::filesystem::create_symlink("target.bin", folder.File("L.CFG"));
  EXPECT_NE(m.pc.ReplaceFile("L.CFG", fresh), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("L.CFG")));
  EXPECT_EQ(ReadBytes(folder.File("target.bin")), old);
  EXPECT_EQ(m.pc.Notices().size(), 1u);

  // A read-only file is not replaced; nor is anything in a folder without write bits.
  WriteBytes(folder.File("R.CFG"), old);
  MarkReadOnly(folder.File("R.CFG"));
  EXPECT_EQ(m.pc.ReplaceFile("R.CFG", fresh), 5);
  EXPECT_EQ(ReadBytes(folder.File("R.CFG")), old);
  ::chmod(folder.Path().c_str(), 0555);
  EXPECT_EQ(m.pc.ReplaceFile("A.CFG", old), 5);
  EXPECT_EQ(ReadBytes(folder.File("A.CFG")), fresh);
  ::chmod(folder.Path().c_str(), 0755);

  // No temporary file is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    files += entry.path().filename().string().front() == '.' ? 100 : 1;
  }
  EXPECT_EQ(files, 4);  // A.CFG, target.bin, L.CFG, R.CFG
}

}  // namespace
