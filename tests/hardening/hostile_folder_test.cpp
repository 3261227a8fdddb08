// A hostile issue folder and a second user on the machine, against the real reader: a planted
// set-id file stays no program after a save, devices count as missing files, and a printout
// carries no terminal controls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::WriteBytes;

// Made-up users with no entry in the password file: the one who plants, the one who saves.
constexpr uid_t kPlanter = 4242;
constexpr uid_t kSaver = 4343;

bool Root() { return ::geteuid() == 0; }

mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

struct stat Stat(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(HostileFolder, ASaveNeverLeavesASetIdFile) {
  if (!Root()) GTEST_SKIP() << "planting files as other users needs root";
  struct Case {
    std::string what;
    uid_t owner;   // the planted files' owner
    mode_t mode;   // and their mode
    mode_t saved;  // the saved files' mode
  };
  const mode_t fresh = 0666 & ~Umask();
  const std::vector<Case> cases = {
      {"another user's set-uid file", kPlanter, 04777, fresh},
      {"another user's set-gid file", kPlanter, 02777, fresh},
      {"another user's file with every bit", kPlanter, 07777, fresh},
      {"another user's plain file keeps none of its bits", kPlanter, 0646, fresh},
      {"the saver's own set-uid file keeps its permission bits only", kSaver, 04757, 0757},
      {"the saver's own sticky file", kSaver, 01640, 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    testsupport::WriteFixtureIssue(folder);
    // A shared folder anyone may write in, without the sticky bit.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    WriteBytes(folder.File("VX11.CFG"), LeftAlignedSettings());
    WriteBytes(folder.File("VX11.KJL"), OneBookmark());
    for (const char* name : {"VX11.CFG", "VX11.KJL"}) {
      ASSERT_EQ(::chown(folder.File(name).c_str(), c.owner, c.owner), 0);
      ASSERT_EQ(::chmod(folder.File(name).c_str(), c.mode), 0);
    }
    const RunResult run = testsupport::RunScript(folder, kSetBookmarkAndSaveSettings, kColourNoVga,
                                                 {}, std::to_string(kSaver));
    ExpectCleanRun(run, c.what);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder.File("VX11.CFG"))[264], 1) << "the settings were saved";
    EXPECT_EQ(ReadBytes(folder.File("VX11.KJL"))[10], 1) << "the bookmarks were saved";
    for (const char* name : {"VX11.CFG", "VX11.KJL"}) {
      const struct stat st = Stat(folder.File(name));
      EXPECT_EQ(st.st_mode & 07777, c.saved) << name;
      EXPECT_EQ(st.st_uid, kSaver) << name;
    }
  }
}

// What stands where a reader's file is looked for, and what the run makes of it.
struct DeviceCase {
  std::string what;
  std::string name;  // VX11.DAT or VX11.CFG
  // Makes the thing at `path`.
  std::function<bool(const fs::path& path)> make;
};

bool LinkTo(const fs::path& path, const char* target) {
  std::error_code ec;
  fs::create_symlink(target, path, ec);
  return !ec;
}

bool Device(const fs::path& path, unsigned major, unsigned minor) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

// A device read as settings used to give settings of zeros (a black menu on black) or wait for
// the keyboard; read as the archive it gave a run that ended without a word. Anything but a
// plain file counts as missing.
TEST(HostileFolder, ADeviceIsAMissingFile) {
  const std::vector<DeviceCase> cases = {
      {"VX11.CFG a link to /dev/zero", "VX11.CFG",
       [](const fs::path& path) { return LinkTo(path, "/dev/zero"); }},
      {"VX11.CFG the zero device itself", "VX11.CFG",
       [](const fs::path& path) { return Root() && Device(path, 1, 5); }},
      {"VX11.DAT a link to /dev/zero", "VX11.DAT",
       [](const fs::path& path) { return LinkTo(path, "/dev/zero"); }},
      {"VX11.DAT a pipe", "VX11.DAT",
       [](const fs::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }},
  };
  TempFolder plain;
  testsupport::WriteFixtureIssue(plain);
  const RunResult expected =
      testsupport::RunScript(plain, "attr main.attr\nkey Esc\n", kColourNoVga);
  ASSERT_EQ(expected.exitCode, 0) << expected.err;
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    if (c.name != "VX11.DAT") testsupport::WriteFixtureIssue(folder);
    if (!c.make(folder.Path() / c.name)) {
      std::printf("[ SKIPPED  ] %s: this machine cannot make the case\n", c.what.c_str());
      continue;
    }
    const RunResult run = testsupport::RunScript(folder, "attr main.attr\nkey Esc\n", kColourNoVga);
    ExpectCleanRun(run, c.what);
    if (c.name == "VX11.DAT") {
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_EQ(run.out, Report(2));
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_TRUE(ReadText(folder.File("main.attr")) == ReadText(plain.File("main.attr")))
          << "the menu has the colours of no settings file";
    }
  }
}

// An article line "←]0;TITLE•" is stored as ESC ] 0 ; TITLE BEL; printed as UTF-8 it must not
// reach a terminal that shows the printout as a control sequence.
TEST(HostileFolder, APrintoutInUtf8CarriesNoControlBytes) {
  std::vector<ArchiveEntry> entries = IssueEntries();
  const std::string escapes = "\x1b]0;TITLE\x07 \x1b]52;c;ZWNobyBoaQ==\x07 \x01\x03\x7f end";
  EntryNamed(entries, "BEVEZETO.DAT").data = testsupport::ArticleData({escapes, "second line"});
  struct Case {
    std::string charset;
    std::string expected;  // the article's first line as printed
  };
  const std::vector<Case> cases = {
      {"utf8", "←]0;TITLE• ←]52;c;ZWNobyBoaQ==• ☺♥⌂ end\r\n"},
      {"cp", escapes + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    TempFolder folder;
    WriteBytes(folder.File("VX11.DAT"), testsupport::BuildArchive(entries));
    const RunResult run = testsupport::RunScript(folder, "key Enter\nkey p\nkey Esc\nkey Esc\n",
                                                 {"--printer-charset=" + c.charset, "s", "n", "1"});
    ExpectCleanRun(run, c.charset);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string printed = ReadText(folder.File("VX11.PRN"));
    EXPECT_NE(printed.find(c.expected + "second line\r\n"), std::string::npos) << printed;
    if (c.charset == "utf8") {
      for (const char byte : printed) {
        const auto b = static_cast<unsigned char>(byte);
        EXPECT_TRUE(b >= 0x20 || b == '\r' || b == '\n' || b == '\f')
            << "control byte " << static_cast<int>(b) << " in the printout";
      }
    }
  }
}

// A printer file named relative to the issue folder is never written through a link there; a
// full path the user gives may be one.
TEST(HostileFolder, APrinterFileInTheIssueFolderIsNeverALink) {
  TempFolder folder, outside;
  testsupport::WriteFixtureIssue(folder);
  const std::vector<std::uint8_t> precious = {'k', 'e', 'e', 'p', '\n'};
  WriteBytes(outside.File("target"), precious);
  fs::create_symlink(outside.File("target"), folder.Path() / "out.prn");
  const std::string print = "key Enter\nkey p\nkey Esc\nkey Esc\n";
  const RunResult relative =
      testsupport::RunScript(folder, print, {"--printer=out.prn", "s", "n", "1"});
  ExpectCleanRun(relative, "relative");
  EXPECT_EQ(relative.exitCode, 0) << relative.err;
  EXPECT_EQ(ReadBytes(outside.File("target")), precious) << "written through the link";
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "out.prn"));

  const RunResult full = testsupport::RunScript(
      folder, print, {"--printer=" + (folder.Path() / "out.prn").string(), "s", "n", "1"});
  ExpectCleanRun(full, "full path");
  EXPECT_NE(ReadText(outside.File("target")).find("BEVEZETO.DAT sor 1"), std::string::npos)
      << "a full path the user gave is followed";
}

}  // namespace
}  // namespace hardening
