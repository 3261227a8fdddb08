// Start-up and shutdown: the command-line letters, the three prompts, the logo choice, the live
// text memory, the end of a run, and an archive that is not there.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "shell/issue_fixture.h"
#include "support/scenario.h"
#include "support/test_machine.h"
#include "text/code_page.h"

namespace {

using testsupport::DumpRow;
using testsupport::ReadText;
using testsupport::RunScript;
using testsupport::TempFolder;
using testsupport::TestMachine;

// Exercises the program's start-up and shutdown, both one function at a time and as whole runs.
// The in-process tests build a TestMachine with scripted keys and a chosen configuration, call one
// start-up function and then read the settings or the screen cells. The scenario tests hand
// RunScript a folder and a script, then check the exit code, the two output streams and the files
// the run left in that folder. PadTo80 and Row bring expected and actual screen lines to one form,
// 80 characters of UTF-8, so whole rows can be compared.
struct OptionCase {
  const char* what;
  std::vector<std::string> parameters;
  std::string keys;                  // script lines answering the prompts
  std::vector<std::string> prompts;  // the prompts asked, in order, rows 2, 3, ...
  // Mode is 0 after S and 1 after M; the VGA flag is 1 after V and 0 after N; the character set is
  // the digit itself.
  std::uint8_t displayMode, vgaFlag, charsetNo;
};

const char* const kMode = "  Mono vagy Színes mód? ";
const char* const kVga = "  VGA vagy nem? ";
const char* const kFont = "  Karakterkészlet[1,2,3,4]? ";

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). kMode has 26
// bytes but 24 characters, so it gets 56 spaces. The text must not exceed 80 characters, because
// the subtraction is unsigned.
std::string PadTo80(const std::string& utf8) {
  std::size_t chars = 0;
  for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
  return utf8 + std::string(80 - chars, ' ');
}

// Rows count from 1. A cell takes two bytes with the character first, so row 2 starts at offset
// 160 and its second character is at 162.
std::string Row(const platform::Pc& pc, int row) {
  std::string out;
  for (int col = 0; col < 80; ++col) {
    text::AppendUtf8(out, text::ToUnicode(pc.TextPage()[(row - 1) * 160 + col * 2]));
  }
  return out;
}

TEST(Options, LettersAndPromptsGiveTheThreeChoices) {
  // A choice settled by a parameter is not asked for, so the prompts list shrinks with each
  // recognised letter: "mono" and "vga" leave only the font question, which key 2 answers.
  const OptionCase cases[] = {
      {"no parameters: all three asked",
       {},
       "key s\nkey v\nkey 3\n",
       {kMode, kVga, kFont},
       0,
       1,
       3},
      {"s v 3 asks nothing", {"s", "v", "3"}, "", {}, 0, 1, 3},
      {"first letters only: mono vga", {"mono", "vga"}, "key 2\n", {kFont}, 1, 1, 2},
      {"the later letter wins: m s", {"m", "s"}, "key n\nkey 4\n", {kVga, kFont}, 0, 0, 4},
      {"nothing recognised: x 7",
       {"x", "7"},
       "key M\nkey N\nkey 1\n",
       {kMode, kVga, kFont},
       1,
       0,
       1},
      {"other keys are ignored", {"n", "4"}, "key x\nkey Enter\nkey S\n", {kMode}, 0, 0, 4},
      {"Right arrow (scan 77) answers M", {"v", "1"}, "key Right\n", {kMode}, 1, 1, 1},
      {"Delete (scan 83) answers S", {"v", "1"}, "key Delete\n", {kMode}, 0, 1, 1},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::PcConfig config;
    config.parameters = c.parameters;
    TestMachine m(c.keys, config);
    Program& p = *m.program;
    shell::HandleOptions(p);
    EXPECT_EQ(p.settings.DisplayMode, c.displayMode);
    EXPECT_EQ(p.settings.VgaFlag, c.vgaFlag);
    EXPECT_EQ(p.settings.CharsetNo, c.charsetNo);
    // The prompts begin on row 2, so the first row must stay blank.
    EXPECT_EQ(Row(m.pc, 1), std::string(80, ' '));
    for (std::size_t i = 0; i < c.prompts.size(); ++i) {
      EXPECT_EQ(Row(m.pc, static_cast<int>(i) + 2), PadTo80(c.prompts[i])) << "prompt " << i;
    }
    // The row below the last expected prompt is blank, which shows that no further question was
    // asked. With no prompts at all this is row 2.
    EXPECT_EQ(Row(m.pc, static_cast<int>(c.prompts.size()) + 2), std::string(80, ' '));
    // A key left over would mean that fewer keys were read than the case provides for.
    EXPECT_FALSE(m.pc.KeyWaiting());
  }
}

TEST(Startup, TheLogoIsChosenByTheRandomNumber) {
  // The numbers sit at both ends of each range, so a limit moved by one at 25/26 or 60/61 fails.
  const std::pair<int, const char*> cases[] = {{1, "ZORBLOG2.PCX"},  {25, "ZORBLOG2.PCX"},
                                               {26, "VX11LOG1.PCX"}, {60, "VX11LOG1.PCX"},
                                               {61, "T8.PCX"},       {100, "T8.PCX"}};
  for (const auto& [n, name] : cases) EXPECT_STREQ(shell::LogoName(n), name) << n;
  TestMachine m;
  int seen[101] = {};
  for (int i = 0; i < 10000; ++i) {
    const int n = shell::RandomPercent(*m.program);
    ASSERT_GE(n, 1);
    // These are assertions because n indexes seen on the next line.
    ASSERT_LE(n, 100);
    ++seen[n];
  }
  // 10000 draws over 100 numbers give about 100 each with a spread near 10, so a count of 40 or
  // less is no ordinary chance.
  for (int n = 1; n <= 100; ++n) EXPECT_GT(seen[n], 40) << n;  // every number comes, evenly
}

TEST(Startup, TheLiveTextMemoryIsFoundThroughTheConsole) {
  // Both adapters run, since a fixed answer would pass with one alone.
  for (const auto adapter : {platform::Adapter::Vga, platform::Adapter::Mono}) {
    platform::PcConfig config;
    config.adapter = adapter;
    TestMachine m("", config);
    shell::DetectVideoMemory(*m.program);
    EXPECT_EQ(m.program->screen.VideoKind, adapter == platform::Adapter::Vga ? 1 : 2);
  }
}

TEST(StartupScenario, PromptsThenTheMenuThenTheShutdownScreen) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  // Each text line saves the screen before the key after it is sent, so p1.txt shows the first
  // prompt still unanswered. Esc at the menu ends the run, and the last two dumps show what it
  // leaves behind.
  const auto result = RunScript(folder,
                                "text p1.txt\nkey s\ntext p2.txt\nkey n\nkey 4\n"
                                "text menu.txt\nkey Esc\ntext end.txt\nattr end.attr\n");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  const std::string p1 = ReadText(folder.File("p1.txt"));
  EXPECT_EQ(DumpRow(p1, 2), PadTo80(kMode));
  const std::string p2 = ReadText(folder.File("p2.txt"));
  EXPECT_EQ(DumpRow(p2, 3), PadTo80(kVga));
  EXPECT_NE(ReadText(folder.File("menu.txt")).find("LOGOUT"), std::string::npos);
  const std::string end = ReadText(folder.File("end.txt"));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(DumpRow(end, row), std::string(80, ' ')) << row;
  // The attribute dump has two hex digits for each cell; 07 is light grey on black, so the row is
  // 160 digits long.
  EXPECT_EQ(DumpRow(ReadText(folder.File("end.attr")), 13), [] {
    std::string grey;
    for (int i = 0; i < 80; ++i) grey += "07";
    return grey;
  }());
  // The bookmarks are written at the end: ten empty ones.
  EXPECT_EQ(testsupport::ReadBytes(folder.File("VX11.KJL")), std::vector<std::uint8_t>(50, 0));
}

TEST(StartupScenario, AMonoAdapterUsesTheMonochromeMemory) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  // The three parameters settle all three choices, so the script can start at the menu.
  const auto result =
      RunScript(folder, "text menu.txt\nkey Esc\n", {"--adapter=mono", "m", "n", "4"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(ReadText(folder.File("menu.txt")).find("LOGIN"), std::string::npos);
}

TEST(StartupScenario, ACompleteSettingsFileAsksNothingAndIgnoresTheLetters) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  std::vector<std::uint8_t> cfg(268, 0x07);
  cfg[262] = 0;  // colour
  cfg[263] = 5;
  cfg[264] = 2;  // left-aligned
  cfg[265] = 2;  // pattern
  cfg[266] = 0;  // no VGA
  cfg[267] = 3;
  testsupport::WriteBytes(folder.File("VX11.CFG"), cfg);
  // The letters contradict the file, m against colour and v against no VGA, and the script has no
  // answers ready for a prompt.
  const auto result = RunScript(folder, "text menu.txt\nkey Esc\n", {"m", "v", "1"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string menu = ReadText(folder.File("menu.txt"));
  EXPECT_NE(menu.find("░░░"), std::string::npos) << menu;  // the pattern background
  EXPECT_NE(DumpRow(menu, 8).find("│  LOGIN "), std::string::npos) << DumpRow(menu, 8);  // left
}

TEST(StartupScenario, AMissingArchiveIsRuntimeError2BeforeAnyPromptAndSaysWhere) {
  TempFolder folder;
  const auto result = RunScript(folder, "text screen.txt\nkey s\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "Runtime error 002 at 0000:0000.\r\n");
  // After the report, one line on standard error names the folder and the option.
  EXPECT_EQ(result.err, "vx11: no VX11.DAT in " + folder.Path().string() +
                            "; name the issue's folder with --dir=FOLDER\n");
  // Row 2 is where the first prompt would stand.
  EXPECT_EQ(DumpRow(ReadText(folder.File("screen.txt")), 2), std::string(80, ' '));
  // The bookmarks file belongs to the normal end of a run, which this run never reaches.
  EXPECT_FALSE(std::filesystem::exists(folder.File("VX11.KJL")));
}

}  // namespace
