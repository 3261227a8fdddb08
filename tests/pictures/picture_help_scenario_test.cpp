// F1 on a picture: the help box over the picture, the picture back whole after any key, and the
// picture still ending with the next key, under the headless host.
#include <gtest/gtest.h>

#include <string>

#include "shell/issue_fixture.h"

namespace pictures {
namespace {

using testsupport::ReadBytes;
using testsupport::RunScript;
using testsupport::TempFolder;

TEST(PictureHelpScenario, F1DrawsTheHelpOverThePictureAndAnyKeyPutsItBack) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  // With VGA the logo shows first and waits for a key.
  const auto run = RunScript(folder,
                             "wait 1000\nvga logo.vga\nkey F1\nvga help.vga\nkey x\n"
                             "vga back.vga\nkey Enter\nwait 1000\ntext menu.txt\nkey Ctrl+C\n",
                             {"S", "V", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto logo = ReadBytes(folder.File("logo.vga"));
  const auto help = ReadBytes(folder.File("help.vga"));
  const auto back = ReadBytes(folder.File("back.vga"));
  ASSERT_EQ(logo.size(), 64000u + 768u);
  // The fixture's pictures are one colour each: the box brings other colours in the middle
  // and leaves the corners alone.
  const std::size_t middle = 100 * 320 + 160;
  int changed = 0;
  for (std::size_t i = 0; i < 64000; ++i) changed += logo[i] != help[i];
  EXPECT_GT(changed, 1000);
  EXPECT_EQ(help[0], logo[0]);
  EXPECT_EQ(help[63999], logo[63999]);
  EXPECT_NE(std::string(help.begin() + middle - 320 * 30, help.begin() + middle + 320 * 30),
            std::string(logo.begin() + middle - 320 * 30, logo.begin() + middle + 320 * 30));
  EXPECT_EQ(back, logo);
  // Enter then ended the picture as any key does, and the menu came.
  EXPECT_NE(testsupport::ReadText(folder.File("menu.txt")).find("LOGOUT"), std::string::npos);
}

}  // namespace
}  // namespace pictures
