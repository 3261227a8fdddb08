// Tests of the settings file: loads of whole and partial files, saves, and saves that must fail.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scenario.h"
#include "support/test_machine.h"

namespace settings {
namespace {

namespace fs = std::filesystem;
using Record = std::array<std::uint8_t, 268>;

// The 268 values in file order, as they are in the program's state.
Record RecordOf(const SettingsState& s) {
  Record r{};
  // Scheme takes the first 262 bytes as one raw block, so its members have to lie in memory in
  // file order. The six single settings follow at bytes 262 to 267, which makes 268.
  std::memcpy(r.data(), &s.Scheme, 262);
  // These six are gathered by name, so their order here is the file's order and does not depend on
  // where they sit in SettingsState.
  const std::uint8_t tail[] = {s.DisplayMode, s.HighlightColour, s.Alignment,
                               s.HeaderStyle, s.VgaFlag,         s.CharsetNo};
  std::memcpy(r.data() + 262, tail, 6);
  return r;
}

// The inverse of RecordOf; both must use the same offsets, or the round trips compare the wrong
// fields. LoadFailed is not among the 268 values, so tests set it separately.
void SetRecord(SettingsState& s, const Record& r) {
  std::memcpy(&s.Scheme, r.data(), 262);
  s.DisplayMode = r[262];
  s.HighlightColour = r[263];
  s.Alignment = r[264];
  s.HeaderStyle = r[265];
  s.VgaFlag = r[266];
  s.CharsetNo = r[267];
}

// File byte i; never 0xEE, the value the state holds before a load.
std::uint8_t FileByte(std::size_t i) { return static_cast<std::uint8_t>((i * 7 + 1) % 0xEE); }

// The pattern steps by 7 and repeats after 34 bytes: byte 0 is 1, byte 33 is 232, byte 34 is 1
// again. Neighbours always differ, so a value stored one place off shows up.
std::vector<std::uint8_t> FileBytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = FileByte(i);
  return bytes;
}

// The stream closes on return, so a machine built afterwards finds the whole file.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  const std::string text = testsupport::ReadText(path);
  return {text.begin(), text.end()};
}

// Pass a folder declared before the machine: it is then destroyed after it, and the directory
// lasts as long as the program using it.
platform::PcConfig In(const testsupport::TempFolder& folder) {
  platform::PcConfig config;
  config.directory = folder.Path();
  return config;
}

Record Filled(std::uint8_t value) {
  Record r;
  r.fill(value);
  return r;
}

struct LoadCase {
  const char* name;
  std::size_t fileSize;
  // Separate from the answer: a file can be too short for a true answer and still not count as a
  // failed load.
  bool loadFailed;
  bool answer;
};

TEST(LoadSettings, StoresEveryByteTheFileHolds) {
  // The sizes sit around two limits. Below 266 bytes, where HeaderStyle (byte 265) or something
  // before it is missing, LoadFailed is set. With 266 or 267 only the answer is false, and from
  // 268 on the load succeeds.
  const LoadCase cases[] = {
      {"empty", 0, true, false},       {"100 bytes", 100, true, false},
      {"261 bytes", 261, true, false}, {"only the scheme", 262, true, false},
      {"265 bytes", 265, true, false}, {"no VGA flag or font", 266, false, false},
      {"no font", 267, false, false},  {"whole", 268, false, true},
      {"longer", 300, false, true},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    WriteFile(folder.File("VX11.CFG"), FileBytes(c.fileSize));
    testsupport::TestMachine m("", In(folder));
    SettingsState& s = m.program->settings;
    SetRecord(s, Filled(0xEE));
    // Cleared by hand, because a load only ever sets this flag.
    s.LoadFailed = 0;
    EXPECT_EQ(LoadSettings(*m.program), c.answer);
    EXPECT_EQ(s.LoadFailed, c.loadFailed ? 1 : 0);
    const Record got = RecordOf(s);
    for (std::size_t i = 0; i < got.size(); ++i) {
      // With the 100-byte file, byte 99 must be FileByte(99) = 218 and byte 100 still 0xEE: a
      // short file overwrites just the part it covers. Of the 300-byte file, bytes 268 to 299 have
      // no place in the record.
      const std::uint8_t expected = i < c.fileSize ? FileByte(i) : 0xEE;
      ASSERT_EQ(got[i], expected) << "byte " << i;
    }
  }
}

TEST(LoadSettings, FilesThatCannotBeOpenedChangeNothing) {
  struct Case {
    const char* name;
    bool create;
    bool readOnly;
  };
  const Case cases[] = {{"missing", false, false}, {"marked read-only", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    const std::string path = folder.File("VX11.CFG");
    if (c.create) WriteFile(path, FileBytes(268));
    // This replaces the whole mode, leaving the file readable but not writable. The load is
    // expected to refuse it all the same.
    if (c.readOnly) fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    testsupport::TestMachine m("", In(folder));
    SettingsState& s = m.program->settings;
    SetRecord(s, Filled(0xEE));
    EXPECT_FALSE(LoadSettings(*m.program));
    EXPECT_EQ(s.LoadFailed, 1);
    EXPECT_EQ(RecordOf(s), Filled(0xEE));
  }
}

// The flag is sticky: even a load that answers true leaves an earlier failure standing.
TEST(LoadSettings, NeverClearsLoadFailed) {
  testsupport::TempFolder folder;
  WriteFile(folder.File("VX11.CFG"), FileBytes(268));
  testsupport::TestMachine m("", In(folder));
  m.program->settings.LoadFailed = 1;
  EXPECT_TRUE(LoadSettings(*m.program));
  EXPECT_EQ(m.program->settings.LoadFailed, 1);
}

// Relies on Linux's /proc. The descriptor the iteration itself opens is counted in every call, so
// it cancels out when two counts are compared.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Each load and save opens the file once and closes it again.
TEST(LoadSettings, LoadsAndSavesLeaveNoFileOpen) {
  testsupport::TempFolder folder;
  WriteFile(folder.File("VX11.CFG"), FileBytes(268));
  testsupport::TestMachine m("", In(folder));
  // Taken once the machine exists, so that whatever it keeps open is in both counts.
  const int before = OpenDescriptors();
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(LoadSettings(*m.program)) << "load " << i;
    ASSERT_TRUE(SaveSettings(*m.program)) << "save " << i;
  }
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(ReadBytes(folder.File("VX11.CFG")), FileBytes(268));
}

TEST(SaveSettings, RoundTripGivesBackEveryValue) {
  testsupport::TempFolder folder;
  testsupport::TestMachine m("", In(folder));
  SettingsState& s = m.program->settings;
  Record values{};
  // Counts down and wraps: byte 0 is 255, byte 255 is 0, byte 256 is 255 again. The six settings
  // at the end get 249 down to 244, all different, so two swapped fields would be noticed.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint8_t>(255 - i);
  SetRecord(s, values);
  ASSERT_TRUE(SaveSettings(*m.program));
  const std::vector<std::uint8_t> file = ReadBytes(folder.File("VX11.CFG"));
  // Has to stop the test on a wrong size, since the comparison below runs for the file's length
  // and would read past the end of values if the file were longer.
  ASSERT_EQ(file.size(), 268u);
  EXPECT_TRUE(std::equal(file.begin(), file.end(), values.begin()));

  // Wiped so that the values compared below must have come from the file.
  SetRecord(s, Filled(0));
  s.LoadFailed = 0;
  EXPECT_TRUE(LoadSettings(*m.program));
  EXPECT_EQ(s.LoadFailed, 0);
  EXPECT_EQ(RecordOf(s), values);
}

TEST(SaveSettings, ReplacesALongerFileWithExactly268Bytes) {
  testsupport::TempFolder folder;
  WriteFile(folder.File("VX11.CFG"), FileBytes(300));
  testsupport::TestMachine m("", In(folder));
  SetRecord(m.program->settings, Filled(0x42));
  ASSERT_TRUE(SaveSettings(*m.program));
  const std::vector<std::uint8_t> file = ReadBytes(folder.File("VX11.CFG"));
  // Comparing whole vectors checks the length too, so no tail of the 300-byte file may survive.
  EXPECT_EQ(file, std::vector<std::uint8_t>(268, 0x42));
}

// A save that cannot replace the file answers false and leaves the old file as it was.
TEST(SaveSettings, AFailedSaveKeepsTheOldFile) {
  struct Case {
    const char* name;
    bool readOnlyFile;
    bool readOnlyFolder;
  };
  const Case cases[] = {
      {"file marked read-only", true, false},
      {"folder marked read-only", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    const std::string path = folder.File("VX11.CFG");
    const std::vector<std::uint8_t> old = FileBytes(268);
    WriteFile(path, old);
    // The folder stays writable here, and POSIX would let a rename replace a read-only file, so
    // the save has to respect the file's own mode.
    if (c.readOnlyFile) fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    if (c.readOnlyFolder) {
      // Read and execute remain, so the file can still be found and the folder listed below, but
      // no entry can be created or replaced in it.
      fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec);
    }
    testsupport::TestMachine m("", In(folder));
    // FileByte never gives 0x42 (its values all leave 1 when divided by 7, 0x42 leaves 3), so one
    // new byte in the old file would show.
    SetRecord(m.program->settings, Filled(0x42));
    EXPECT_FALSE(SaveSettings(*m.program));
    EXPECT_EQ(ReadBytes(path), old);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1) << "a temporary file was left behind";
  }
}

TEST(SaveSettings, NeverWritesThroughASymbolicLink) {
  testsupport::TempFolder folder;
  fs::create_directory(folder.Path() / "keep");
  const fs::path target = folder.Path() / "keep" / "real.cfg";
  WriteFile(target.string(), FileBytes(268));
  // The relative target is resolved from the folder that holds the link, not from the working
  // directory.
  fs::create_symlink(fs::path("keep") / "real.cfg", folder.Path() / "VX11.CFG");
  testsupport::TestMachine m("", In(folder));
  SetRecord(m.program->settings, Filled(0x42));
  // With no archive there is no state folder for the issue either: the save fails, and says so.
  EXPECT_FALSE(SaveSettings(*m.program));
  // The link must survive as a link; a save that renamed a new file over it would leave the target
  // intact but fail here.
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "VX11.CFG"));
  EXPECT_EQ(ReadBytes(target.string()), FileBytes(268));
  ASSERT_EQ(m.pc.Notices().size(), 1u);
  EXPECT_NE(m.pc.Notices()[0].find("VX11.CFG could not be saved"), std::string::npos)
      << m.pc.Notices()[0];
}

TEST(SaveSettings, CreatesTheFileWhenThereIsNone) {
  testsupport::TempFolder folder;
  testsupport::TestMachine m("", In(folder));
  SetRecord(m.program->settings, Filled(0x42));
  // A missing file makes a load fail, but not a save.
  ASSERT_TRUE(SaveSettings(*m.program));
  EXPECT_EQ(ReadBytes(folder.File("VX11.CFG")), std::vector<std::uint8_t>(268, 0x42));
}

}  // namespace
}  // namespace settings
