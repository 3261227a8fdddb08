// The starter issue through the real tools: `vx11pack new` writes a project that builds without
// a word, the reader opens it with its own name, menus and logo, and its site is its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pack_test_support.h"
#include "support/scenario.h"

#ifdef VX11PACK_BINARY

namespace {

using testsupport::DumpRow;
using testsupport::ReadText;
using testsupport::TempFolder;

// Runs the real packer; its standard error goes to `errFile`.
int PackBinary(const std::string& arguments, const std::filesystem::path& errFile) {
  // Gives the status from std::system, which callers only compare with 0. Each call overwrites
  // `errFile`, so it holds the messages of the latest command alone. `arguments` goes to the shell
  // as it stands, so callers quote their paths with Q first.
  return std::system((std::string("'") + VX11PACK_BINARY + "' " + arguments + " >/dev/null 2>'" +
                      errFile.string() + "'")
                         .c_str());
}

std::string Q(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Each test gets its own freshly written and built project, with the archive inside the project
// folder. A failed assertion in SetUp keeps the test body from running.
class StarterIssue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PackBinary("new " + Q(project()) + " --name 'Saját Újság'", errFile()), 0)
        << ReadText(errFile().string());
    // Reuses the error file, so from here on it holds what the build wrote and no longer what
    // `new` wrote.
    ASSERT_EQ(PackBinary("build " + Q(project() / "vx11pack.manifest") + " -o " +
                             Q(project() / "VX11.DAT"),
                         errFile()),
              0)
        << ReadText(errFile().string());
  }
  std::filesystem::path project() const { return work_.Path() / "issue"; }
  std::filesystem::path errFile() const { return work_.Path() / "err.txt"; }

  TempFolder work_;
};

TEST_F(StarterIssue, BuildsWithoutAWarning) {
  // Reads what SetUp's build left in the error file, so this check must come before any other
  // PackBinary call in the test.
  EXPECT_EQ(ReadText(errFile().string()), "");
  for (const char* file : {"vx11pack.manifest", "TARTALOM.TOC.txt", "LOGO.png", "PICTURE.png",
                           "README.txt", "GUIDE1.txt", "GUIDE6.txt"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(project() / file)) << file;
  }
}

TEST_F(StarterIssue, TheReaderShowsItsNameMenusAndLogo) {
  TempFolder folder;
  // Only the archive is copied, so the reader has none of the project's text or picture files
  // beside it.
  std::filesystem::copy_file(project() / "VX11.DAT", folder.File("VX11.DAT"));
  const auto run = testsupport::RunScript(
      folder,
      "vga logo.vga\nkey Enter\ntext menu.txt\nkey Enter\ntext guide.txt\nkey Esc\nkey Down\n"
      "key Enter\ntext writing.txt\nkey Esc\nkey Up\nkey Up\nkey Enter\n",
      {"s", "v", "4"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The logo is the name over rows of colours 0 to 199 from the top.
  const auto logo = testsupport::ReadBytes(folder.File("logo.vga"));
  // 64000 is 320 * 200, one byte a pixel, and covers the indices read below. Row y has colour y,
  // so column 0 of row 100 holds 100 and column 5 of row 150 holds 150.
  ASSERT_GE(logo.size(), 64000u);
  EXPECT_EQ(logo[100 * 320], 100);
  EXPECT_EQ(logo[150 * 320 + 5], 150);

  const std::string menu = ReadText(folder.File("menu.txt"));
  // The name has 11 characters, so 35 + 11 + 34 fills the 80 columns, with the odd space on the
  // left.
  EXPECT_EQ(DumpRow(menu, 1), std::string(35, ' ') + "Saját Újság" + std::string(34, ' '));
  // A search with rfind at position 0 is a test of how the row starts, so the rest of the row is
  // left open.
  EXPECT_EQ(DumpRow(menu, 2).rfind("Saját Újság   Saját Újság   ", 0), 0u) << DumpRow(menu, 2);
  for (const char* title : {"Making an issue of your own", "Writing articles",
                            "The issue and publishing", "A picture", "Leave"}) {
    EXPECT_NE(menu.find(title), std::string::npos) << title;
  }
  const std::string guide = ReadText(folder.File("guide.txt"));
  EXPECT_EQ(DumpRow(guide, 1).rfind(" Saját Újság  ", 0), 0u) << DumpRow(guide, 1);
  EXPECT_NE(DumpRow(guide, 1).find("Making an issue of your own "), std::string::npos);
  EXPECT_NE(ReadText(folder.File("writing.txt")).find("Colours: each character has its own"),
            std::string::npos);
}

TEST_F(StarterIssue, ItsSiteIsItsOwn) {
  const std::filesystem::path site = work_.Path() / "site";
  ASSERT_EQ(PackBinary("site " + Q(project() / "VX11.DAT") + " -o " + Q(site), errFile()), 0)
      << ReadText(errFile().string());
  const std::string index = ReadText((site / "index.html").string());
  EXPECT_NE(index.find("<title>Saját Újság</title>"), std::string::npos);
  EXPECT_NE(index.find("<h1>Saját Újság</h1>"), std::string::npos);
  for (const char* title :
       {"Making an issue of your own", "Writing articles", "Lines, the page and the code page",
        "The issue and publishing", "Checks, the preview and publishing"}) {
    EXPECT_NE(index.find(title), std::string::npos) << title;
  }
  // The sample issue's own name must not turn up in the site of an issue with another name.
  EXPECT_EQ(index.find("Vexmorandil"), std::string::npos);
}

// Runs the packer in-process through Pack. The cases can share the folder "x" because a refusal
// must come before anything is written, which the last check confirms.
TEST(StarterIssueName, ANameTheReaderCannotShowIsRefused) {
  TempFolder work;
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"Sixteen chars!!!", "the issue's name must be 1 to 15 characters, not 16"},
      {"", "the issue's name must be 1 to 15 characters, not 0"},
      {"Euro €", "the issue's name holds a character the reader's code page lacks"},
  };
  for (const auto& c : cases) {
    const auto run = packtest::Pack({"new", (work.Path() / "x").string(), "--name", c.name});
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_EQ(run.err, std::string("vx11pack: ") + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(work.Path() / "x"));
  }
}

}  // namespace

#endif
