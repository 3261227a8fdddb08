// Which issue an installed program opens when no --dir is given: the current folder's archive
// when there is one, otherwise the sample issue installed beside the program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/archive_builder.h"
#include "support/scenario.h"

#ifdef VX11_SAMPLE_ISSUE
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string screen;  // the text dump taken at the first input
};

// Runs `binary` headless in `folder` with the letters that skip the questions.
Outcome RunIn(const fs::path& binary, const fs::path& folder, const std::string& args) {
  testsupport::TempFolder scratch;
  const std::string script = scratch.File("script.txt");
  const std::string screen = scratch.File("screen.txt");
  { std::ofstream(script) << "text " << screen << "\n"; }
  const std::string command = "cd '" + folder.string() + "' && '" + binary.string() +
                              "' --frontend=headless --script='" + script + "' " + args +
                              " s n 1 </dev/null >'" + scratch.File("out.txt") + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          testsupport::ReadText(scratch.File("out.txt")), testsupport::ReadText(screen)};
}

TEST(DefaultIssue, TheCurrentFolderSArchiveOrElseTheInstalledSample) {
  // An installation in miniature: bin/vx11 and share/vx11/issue/VX11.DAT.
  testsupport::TempFolder root;
  fs::create_directories(root.Path() / "bin");
  fs::create_directories(root.Path() / "share/vx11/issue");
  fs::copy_file(VX11_BINARY, root.Path() / "bin/vx11");
  fs::copy_file(fs::path(VX11_SAMPLE_ISSUE) / "VX11.DAT",
                root.Path() / "share/vx11/issue/VX11.DAT");
  const fs::path installed = root.Path() / "bin/vx11";
  testsupport::TempFolder alone;  // a copy of the program with no sample issue
  fs::copy_file(VX11_BINARY, alone.Path() / "vx11");

  testsupport::TempFolder empty, withArchive;
  testsupport::WriteBytes(withArchive.File("VX11.DAT"), {'n', 'o', 't', ' ', 'a', 'n'});

  struct Case {
    const char* what;
    fs::path binary, folder;
    std::string args;
    bool menu;        // the sample issue's main menu was shown
    std::string out;  // the start of standard output
  };
  const Case cases[] = {
      {"no archive here: the sample", installed, empty.Path(), "", true, ""},
      {"an archive here: that one", installed, withArchive.Path(), "", false, "Runtime error"},
      {"--dir is taken as given", installed, empty.Path(), "--dir=.", false,
       "Runtime error 002 at 0000:0000."},
      {"no sample installed", alone.Path() / "vx11", empty.Path(), "", false,
       "Runtime error 002 at 0000:0000."},
  };
  for (const Case& c : cases) {
    const Outcome run = RunIn(c.binary, c.folder, c.args);
    EXPECT_EQ(run.screen.find("LOGOUT") != std::string::npos, c.menu) << c.what << "\n"
                                                                      << run.screen;
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << c.what << ": " << run.out;
  }
  EXPECT_EQ(fs::directory_iterator(empty.Path()), fs::directory_iterator()) << "nothing written";
}

}  // namespace
#endif  // VX11_SAMPLE_ISSUE
