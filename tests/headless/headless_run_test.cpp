// The headless host end to end: when commands are taken, dumps, the end of the script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/issue_fixture.h"
#include "support/scenario.h"

namespace {

using testsupport::DumpRow;
using testsupport::ReadText;
using testsupport::RunScript;
using testsupport::TempFolder;

// Unpaced scripts: every command follows the one before with no wait in between.
TEST(HeadlessRun, ADumpRightAfterAKeyShowsTheKeyHandled) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  // Down twice and Enter opens "Az 1001(+23) karakter meséi" (menu 2); Up from its first row
  // wraps to "Vissza", whose bar the attribute dump shows.
  const auto result = RunScript(folder,
                                "key Down\nkey Down\nkey Enter\ntext menu2.txt\nkey Up\n"
                                "key Enter\ntext menu1.txt\nkey Esc\n",
                                {"s", "n", "4"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string menu2 = ReadText(folder.File("menu2.txt"));
  EXPECT_NE(menu2.find("A kódoló, aki sosem aludt"), std::string::npos) << menu2;
  const std::string menu1 = ReadText(folder.File("menu1.txt"));
  EXPECT_NE(menu1.find("LOGIN"), std::string::npos) << menu1;
}

TEST(HeadlessRun, AClickOfEitherButtonIsSeenByAPassThatAsksForBothInTurn) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  // Into menu 2 by a left click on its title row, out again by a right click.
  const auto result = RunScript(folder,
                                "click 40 10\ntext in.txt\nclick 40 12 right\n"
                                "text out.txt\nkey Esc\n",
                                {"s", "n", "4"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(ReadText(folder.File("in.txt")).find("Vissza"), std::string::npos);
  EXPECT_NE(ReadText(folder.File("out.txt")).find("LOGOUT"), std::string::npos);
}

TEST(HeadlessRun, DumpsLeftWhenTheProgramEndsShowTheFinalScreen) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  const auto result =
      RunScript(folder, "key Esc\ntext end.txt\nattr end.attr\nkey x\n", {"s", "n", "4"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string text = ReadText(folder.File("end.txt"));
  EXPECT_EQ(DumpRow(text, 1), std::string(80, ' '));
  std::string greyRow;
  for (int i = 0; i < 80; ++i) greyRow += "07";
  EXPECT_EQ(DumpRow(ReadText(folder.File("end.attr")), 25), greyRow);
}

TEST(HeadlessRun, AScriptUsedUpEndsTheRunWith125WithoutTheShutdown) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  const auto result = RunScript(folder, "key s\ntext prompt.txt\n");
  EXPECT_EQ(result.exitCode, 125);
  EXPECT_NE(result.err.find("script"), std::string::npos);
  EXPECT_NE(ReadText(folder.File("prompt.txt")).find("VGA vagy nem?"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.File("VX11.KJL")));
}

TEST(HeadlessRun, AnUnknownCommandIsAnErrorBeforeTheRun) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  const auto result = RunScript(folder, "key s\njump 3\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find(":2:"), std::string::npos) << result.err;
}

// A scripted check must not pass on a stale file: a dump that cannot be written ends the run
// with its own status, whether it came while the reader ran or after it ended.
TEST(HeadlessRun, ADumpThatCannotBeWrittenGivesItsOwnExitStatus) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  std::filesystem::create_directory(folder.File("a-folder"));
  for (const std::string& target :
       {folder.File("a-folder"), std::string("/dev/full"), folder.File("no-such-folder/x.txt")}) {
    for (const char* verb : {"text", "attr", "vga", "png"}) {
      for (const bool afterTheEnd : {false, true}) {
        const std::string dump = std::string(verb) + " " + target + "\n";
        const std::string script = afterTheEnd ? "key Esc\n" + dump : dump + "key Esc\n";
        const auto result = RunScript(folder, script + "text good.txt\n", {"s", "n", "4"});
        EXPECT_EQ(result.exitCode, 123) << script;
        EXPECT_NE(result.err.find("cannot write " + target), std::string::npos) << result.err;
        // The dumps after the failed one are still written.
        EXPECT_NE(ReadText(folder.File("good.txt")).find(' '), std::string::npos) << script;
        std::filesystem::remove(folder.File("good.txt"));
      }
    }
  }
}

TEST(HeadlessRun, AScriptLineLongerThanTheLimitIsAnErrorBeforeTheRun) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  const auto result = RunScript(folder, "key s\ntype " + std::string(200000, 'x') + "\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find(":2: the line is longer than"), std::string::npos) << result.err;
}

}  // namespace

// The width a PNG dump's header gives: 720 for the text screen, 320 for a picture.
int PngWidth(const std::string& png) {
  if (png.size() < 24) return -1;
  int width = 0;
  for (int i = 16; i < 20; ++i) width = width * 256 + static_cast<unsigned char>(png[i]);
  return width;
}

// The click that ends a picture is over the menu row that opened it; the menu behind must not
// take it as a new choice, or the picture would come straight back.
TEST(HeadlessRun, TheClickThatEndsAPictureDoesNotOpenItAgain) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  // The logo, then "Az új mázolmányok"; row 10 is its first picture.
  const auto result = RunScript(folder,
                                "key Space\nkey Down\nkey Down\nkey Down\nkey Enter\n"
                                "click 40 10\npng shown.png\nclick 40 10\npng after.png\n"
                                "key Esc\nkey Esc\n",
                                {"s", "v", "1"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(PngWidth(ReadText(folder.File("shown.png"))), 320) << "the click opens the picture";
  EXPECT_EQ(PngWidth(ReadText(folder.File("after.png"))), 720) << "the menu is back, and stays";
}
