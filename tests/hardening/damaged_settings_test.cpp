// Damaged settings files in the real reader: every length from 0 to 300 bytes, and values out of
// their range; each time the reader starts, draws the main menu, walks a few menus and ends.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"

namespace hardening {
namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

constexpr std::size_t kRecordSize = 268;
constexpr std::size_t kDisplayMode = 262, kHighlight = 263, kAlignment = 264, kHeaderStyle = 265,
                      kVgaFlag = 266, kCharsetNo = 267;

// A whole settings record: some colour scheme, colour display, highlight 5, centred, caption
// background, no VGA, font 1 (what the command line of these runs says too).
std::vector<std::uint8_t> Record() {
  std::vector<std::uint8_t> record(kRecordSize);
  for (std::size_t i = 0; i < 262; ++i) record[i] = static_cast<std::uint8_t>((i * 5 + 1) & 0x7F);
  record[0] = 0;
  record[kDisplayMode] = 0;
  record[kHighlight] = 5;
  record[kAlignment] = 1;
  record[kHeaderStyle] = 1;
  record[kVgaFlag] = 0;
  record[kCharsetNo] = 1;
  return record;
}

// The main menu, the settings menu, its alignment menu, back, the ninth section, back, LOGOUT.
const std::string kWalk =
    "text main.txt\nattr main.attr\n"
    "key Up\nkey Up\nkey Enter\ntext settings.txt\n"
    "key Enter\ntext alignment.txt\nkey Esc\nkey Esc\n"
    "key Up\nkey Enter\ntext section.txt\nkey Esc\n"
    "key Down\nkey Down\nkey Enter\ntext end.txt\n";

struct Walked {
  RunResult run;
  std::vector<std::uint8_t> fileAfter;
};

Walked Walk(const TempFolder& folder, const std::vector<std::uint8_t>& file,
            const std::string& script = kWalk) {
  testsupport::WriteFixtureIssue(folder);
  WriteBytes(folder.File("VX11.CFG"), file);
  Walked walked;
  walked.run = testsupport::RunScript(folder, script, kColourNoVga);
  walked.fileAfter = ReadBytes(folder.File("VX11.CFG"));
  return walked;
}

// The walk's screens: the main menu as given, then each menu on its consecutive rows.
void ExpectWalk(const TempFolder& folder, const Screen& mainMenu, const std::string& what) {
  ExpectScreen(ReadScreen(folder, "main.txt"), mainMenu, what + " main");
  EXPECT_TRUE(ShowsMenu(ReadScreen(folder, "settings.txt"), TitlesOfMenu(10))) << what;
  EXPECT_TRUE(ShowsMenu(ReadScreen(folder, "alignment.txt"), TitlesOfMenu(17))) << what;
  EXPECT_TRUE(ShowsMenu(ReadScreen(folder, "section.txt"), TitlesOfMenu(9))) << what;
  ExpectScreen(ReadScreen(folder, "end.txt"), BlankScreen(), what + " end");
}

TEST(DamagedSettings, EveryLengthFrom0To300) {
  std::vector<std::uint8_t> longer = Record();
  longer.resize(300, 0xEE);  // bytes past the record are never looked at
  constexpr std::size_t kCases = 301;
  std::vector<std::optional<TempFolder>> folders(kCases);
  std::vector<Walked> walks(kCases);
  RunInParallel(kCases, [&](std::size_t length) {
    folders[length].emplace();
    walks[length] = Walk(*folders[length], {longer.begin(), longer.begin() + length});
  });
  const Screen mainMenu = MainMenuScreen();
  for (std::size_t length = 0; length < kCases; ++length) {
    const std::string what = std::to_string(length) + " bytes";
    SCOPED_TRACE(what);
    ExpectOutcome(walks[length].run, GoesOn(), *folders[length], what);
    ExpectWalk(*folders[length], mainMenu, what);
    // Nothing was saved, so the file is as it was.
    EXPECT_EQ(walks[length].fileAfter,
              std::vector<std::uint8_t>(longer.begin(), longer.begin() + length));
  }
}

// The main menu with its titles left-aligned: each starts in the third column inside the frame.
Screen LeftAligned(Screen screen) {
  const auto [left, top] = MenuCorner(screen);
  const std::vector<std::u32string> titles = TitlesOfMenu(1);
  for (std::size_t k = 0; k < titles.size(); ++k) {
    std::u32string& row = screen[top + 1 + k];  // below the frame and the blank row
    const std::size_t right = row.find(U'║', left);
    std::u32string inside = U"  " + titles[k];
    inside.resize(right - left, U' ');
    row.replace(left, right - left, inside);
  }
  return screen;
}

// The main menu without a background: blank outside the window, the title bar kept.
Screen WithoutBackground(Screen screen) {
  const auto [left, top] = MenuCorner(screen);
  int bottom = top;
  while (screen[bottom - 1][left - 1] != U'╘') ++bottom;
  const int right = 81 - left;
  for (int r = 2; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r < top || r > bottom || c < left || c > right) screen[r - 1][c - 1] = U' ';
    }
  }
  return screen;
}

// The attribute of a cell in an `attr` dump, as its two hex digits.
std::string AttrAt(const std::string& dump, int column, int row) {
  return testsupport::DumpRow(dump, row).substr(static_cast<std::size_t>(column - 1) * 2, 2);
}

struct ValueCase {
  std::string what;
  std::size_t at;
  std::uint8_t value;
  Screen mainMenu;
  std::string script = kWalk;
  std::function<void(const TempFolder&)> check = [](const TempFolder&) {};
};

TEST(DamagedSettings, ValuesOutOfRange) {
  const Screen golden = MainMenuScreen();
  // Menu 10's second row is the colour editor: in colour mode it runs, otherwise the frame is
  // only drawn again, with the settings menu over it.
  const std::string editorRow =
      "text main.txt\nattr main.attr\nkey Up\nkey Up\nkey Enter\nkey Down\nkey Enter\n"
      "text after_editor.txt\nkey Esc\nkey Esc\ntext end.txt\n";
  // Menu 3's first row is a picture: without VGA only the screen is restored.
  const std::string pictureRow =
      "text main.txt\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\ntext after_picture.txt\n"
      "key Esc\nkey Esc\ntext end.txt\n";
  const std::vector<ValueCase> cases = {
      {"DisplayMode 7", kDisplayMode, 7, golden, editorRow,
       [](const TempFolder& folder) {
         const Screen after = ReadScreen(folder, "after_editor.txt");
         EXPECT_EQ(MenuTitles(after), TitlesOfMenu(10)) << ScreenText(after);
       }},
      {"DisplayMode 7, walked", kDisplayMode, 7, golden},
      {"Alignment 3", kAlignment, 3, LeftAligned(golden)},
      {"Alignment 0", kAlignment, 0, LeftAligned(golden)},
      {"HeaderStyle 0", kHeaderStyle, 0, WithoutBackground(golden)},
      {"HeaderStyle 9", kHeaderStyle, 9, WithoutBackground(golden)},
      {"CharsetNo 0", kCharsetNo, 0, golden},
      {"CharsetNo 9", kCharsetNo, 9, golden},
      // The bar XORs 200 x 16 into the attribute's high nibble: only the blink bit is left.
      {"HighlightColour 200", kHighlight, 200, golden, kWalk,
       [](const TempFolder& folder) {
         const std::string attr = testsupport::ReadText(folder.File("main.attr"));
         EXPECT_EQ(AttrAt(attr, 23, 8), "80") << "LOGIN's row carries the bar";
         EXPECT_EQ(AttrAt(attr, 23, 9), "00");
       }},
      {"VgaFlag 5", kVgaFlag, 5, golden, pictureRow,
       [](const TempFolder& folder) {
         const Screen after = ReadScreen(folder, "after_picture.txt");
         EXPECT_EQ(MenuTitles(after), TitlesOfMenu(3)) << ScreenText(after);
       }},
      {"VgaFlag 5, walked", kVgaFlag, 5, golden},
  };
  std::vector<std::optional<TempFolder>> folders(cases.size());
  std::vector<Walked> walks(cases.size());
  RunInParallel(cases.size(), [&](std::size_t i) {
    folders[i].emplace();
    std::vector<std::uint8_t> record = Record();
    record[cases[i].at] = cases[i].value;
    walks[i] = Walk(*folders[i], record, cases[i].script);
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ValueCase& c = cases[i];
    SCOPED_TRACE(c.what);
    ExpectOutcome(walks[i].run, GoesOn(), *folders[i], c.what);
    if (c.script == kWalk) {
      ExpectWalk(*folders[i], c.mainMenu, c.what);
    } else {
      ExpectScreen(ReadScreen(*folders[i], "main.txt"), c.mainMenu, c.what + " main");
      ExpectScreen(ReadScreen(*folders[i], "end.txt"), BlankScreen(), c.what + " end");
    }
    c.check(*folders[i]);
  }
}

// A font number outside 1..4 loads font 4: the screen looks exactly as with font 4, and not as
// with font 1.
TEST(DamagedSettings, AFontNumberOutOfRangeShowsFont4) {
  const std::vector<std::uint8_t> fonts = {0, 9, 255, 4, 1};
  std::vector<std::optional<TempFolder>> folders(fonts.size());
  std::vector<Walked> walks(fonts.size());
  RunInParallel(fonts.size(), [&](std::size_t i) {
    folders[i].emplace();
    std::vector<std::uint8_t> record = Record();
    record[kCharsetNo] = fonts[i];
    walks[i] = Walk(*folders[i], record, "png main.png\nkey Esc\n");
  });
  std::vector<std::string> shots;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    ExpectOutcome(walks[i].run, GoesOn(), *folders[i], "font " + std::to_string(fonts[i]));
    shots.push_back(testsupport::ReadText(folders[i]->File("main.png")));
    ASSERT_FALSE(shots.back().empty());
  }
  EXPECT_TRUE(shots[0] == shots[3]) << "font 0";
  EXPECT_TRUE(shots[1] == shots[3]) << "font 9";
  EXPECT_TRUE(shots[2] == shots[3]) << "font 255";
  EXPECT_FALSE(shots[4] == shots[3]) << "font 1 differs from font 4";
}

}  // namespace
}  // namespace hardening
