// vx11pack's command line: help, usage errors and their exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "vx11pack/pack_test_support.h"

namespace {

using packtest::Pack;

// The files named here are not created by the test. A usage error must still exit with 2, not with
// the 1 of an unreadable file, so the command line has to be judged before a file is found to be
// absent.
TEST(PackCommandLine, UsageAndHelp) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* outHas;  // text the standard output holds ("" for none)
    const char* errHas;
  };
  const Case cases[] = {
      {{}, 2, "", "no command given"},
      {{"--help"}, 0, "NAME  KIND  PATH", ""},
      {{"-h"}, 0, "Exit status: 0 all well, 1 a problem", ""},
      {{"help", "build"}, 0, "usage: vx11pack build MANIFEST -o ARCHIVE", ""},
      {{"build", "--help"}, 0, "'article': PATH is UTF-8 text", ""},
      {{"verify", "--help"}, 0, "--require NAMES_FILE", ""},
      {{"pack"}, 2, "", "unknown command 'pack'"},
      {{"build", "m.txt"}, 2, "", "build needs -o ARCHIVE"},
      {{"build", "-o", "VX11.DAT"}, 2, "", "build takes one manifest"},
      {{"build", "m.txt", "-o"}, 2, "", "-o needs a value"},
      {{"build", "a", "b", "-o", "X"}, 2, "", "build takes one manifest"},
      {{"list"}, 2, "", "list takes one archive"},
      {{"list", "a", "--force"}, 2, "", "unknown option '--force' for list"},
      {{"extract", "VX11.DAT"}, 2, "", "extract needs -o FOLDER"},
      {{"verify"}, 2, "", "verify takes one archive"},
      {{"verify", "a", "--require"}, 2, "", "--require needs a value"},
      {{"verify", "a", "--toc"}, 2, "", "unknown option '--toc'"},
      // An option is its whole name: a longer word is not it, and takes no value.
      {{"verify", "a", "--requirements", "f"}, 2, "", "unknown option '--requirements'"},
      {{"site", "a", "-o", "x", "--fonts", "2"}, 2, "", "unknown option '--fonts' for site"},
      {{"site", "a", "-o", "x", "--readers=u"}, 2, "", "unknown option '--readers=u' for site"},
      {{"build", "m", "--outputs", "X"}, 2, "", "unknown option '--outputs' for build"},
  };
  for (const Case& c : cases) {
    const auto run = Pack(c.args);
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(run.exitCode, c.exitCode) << shown;
    // An empty text is found at position 0, so "" lets any output pass; it does not ask for
    // silence.
    EXPECT_NE(run.out.find(c.outHas), std::string::npos) << shown << "\n" << run.out;
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << shown << "\n" << run.err;
    // A usage error must also show how the command is used, besides its own message.
    if (c.exitCode == 2) {
      EXPECT_NE(run.err.find("usage: vx11pack"), std::string::npos) << shown;
    }
  }
}

TEST(PackCommandLine, FilesThatCannotBeReadAreProblemsNotUsage) {
  testsupport::TempFolder folder;
  const std::string missing = folder.File("missing");
  // The first list is spelled out as a vector because the loop takes its element type from it; the
  // bare lists after it are converted to that type.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"build", missing, "-o", folder.File("X.DAT")},
        {"list", missing},
        {"verify", missing},
        {"extract", missing, "-o", folder.File("out")}}) {
    const auto run = Pack(args);
    EXPECT_EQ(run.exitCode, 1) << args[0];
    EXPECT_NE(run.err.find("cannot read " + missing), std::string::npos) << run.err;
  }
  // A build that cannot read its manifest must leave no archive behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(folder.File("X.DAT")));
}

// A device, a pipe or a folder is no file to pack or to check: refused at once, never read
// without end and never waited on.
TEST(PackCommandLine, OnlyPlainFilesAreRead) {
  testsupport::TempFolder folder;
  const std::string fifo = folder.File("fifo");
  // Asserted, because without the pipe the path would merely be absent, which gives 'cannot read'
  // as well: the test would pass without having tried a pipe.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.File("dir"));
  // Opening a pipe for reading blocks while it has no writer, and /dev/zero has no end, so a tool
  // that read them would hang here rather than fail.
  for (const std::string& odd : {std::string("/dev/zero"), fifo, folder.File("dir")}) {
    // The odd path is tried as the source of both kinds. 'A article ' and 'B picture ' are 10
    // characters each, so the path begins at column 11, and one run must report both lines.
    packtest::WriteText(folder.File("m.txt"), "A article " + odd + "\nB picture " + odd + "\n");
    const auto build = Pack({"build", folder.File("m.txt"), "-o", folder.File("X.DAT")});
    EXPECT_EQ(build.exitCode, 1) << odd;
    EXPECT_NE(build.err.find("m.txt:1:11: error: cannot read " + odd), std::string::npos)
        << build.err;
    EXPECT_NE(build.err.find("m.txt:2:11: error: cannot read " + odd), std::string::npos)
        << build.err;
    EXPECT_FALSE(std::filesystem::exists(folder.File("X.DAT")));
    // Now the odd path is the manifest or the archive itself.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"build", odd, "-o", folder.File("X.DAT")},
          {"list", odd},
          {"verify", odd},
          {"extract", odd, "-o", folder.File("out")}}) {
      const auto run = Pack(args);
      EXPECT_EQ(run.exitCode, 1) << args[0] << " " << odd;
      // The colon and space after the path mean that a reason must follow it.
      EXPECT_NE(run.err.find("cannot read " + odd + ": "), std::string::npos) << run.err;
    }
  }
}

}  // namespace
