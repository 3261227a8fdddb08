// Damaged bookmark files in the real reader: rows outside the table, on empty, picture and other
// rows, lines below 1 and far past the article's end, each opened by its Alt+F key.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"

namespace hardening {
namespace {

using testsupport::FixtureArticleLines;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// What an Alt+F key must do with its bookmark.
enum class Does {
  Nothing,    // the screen stays as it was
  MovesMenu,  // the bookmarked row's menu, with the bar on that row, and nothing opened
  Opens,      // the article at the line, then its menu on its row once it is left with Esc
};

struct Mark {
  std::uint8_t row;
  std::int32_t line;
  Does does;
  int shownLine = 1;  // the article's top line
  std::string what;
};

struct TableRow {
  int menuNo;
  int place;  // within its menu
  std::string title;
  std::string entry;
  bool hasPicture;
};

TableRow RowOf(int position) {
  testsupport::TestMachine m;
  shell::FillTableOfContents(*m.program);
  const auto& table = m.program->shell.MenuTable;
  TableRow row;
  row.menuNo = table[position].MenuNo;
  row.place = 0;
  for (int i = 1; i <= position; ++i) row.place += table[i].MenuNo == row.menuNo;
  for (std::uint8_t ch : table[position].Title.View())
    text::AppendUtf8(row.title, text::ToUnicode(ch));
  row.entry.assign(table[position].Target.View().begin(), table[position].Target.View().end());
  row.hasPicture = row.entry == "CYBTSHOP.DAT" || row.entry == "HAJOS.DAT";
  return row;
}

std::vector<std::uint8_t> BookmarkFile(const std::vector<Mark>& marks) {
  std::vector<std::uint8_t> file(50, 0);
  for (std::size_t n = 0; n < marks.size(); ++n) {
    file[5 * n] = marks[n].row;
    const auto line = static_cast<std::uint32_t>(marks[n].line);
    for (int i = 0; i < 4; ++i) file[5 * n + 1 + i] = static_cast<std::uint8_t>(line >> (8 * i));
  }
  return file;
}

// Alt+F1 .. Alt+F10 in turn, each dumped; an opened article is left with Esc and its menu
// dumped; `ending` leaves the reader.
std::string MarksScript(const std::vector<Mark>& marks, const std::string& ending) {
  std::string script = "text start.txt\n";
  for (std::size_t n = 1; n <= marks.size(); ++n) {
    const std::string k = std::to_string(n);
    script += "key Alt+F" + k + "\ntext b" + k + ".txt\nattr b" + k + ".attr\n";
    if (marks[n - 1].does == Does::Opens) {
      script += "key Esc\ntext b" + k + "back.txt\nattr b" + k + "back.attr\n";
    }
  }
  return script + ending + "text end.txt\n";
}

// The place of the bar in the only menu window of the screen.
int BarPlace(const TempFolder& folder, const std::string& name, int rowCount) {
  const Screen screen = ReadScreen(folder, name + ".txt");
  const auto [left, topBorder] = MenuCorner(screen);
  return testsupport::HighlightedPlace(testsupport::ReadText(folder.File(name + ".attr")), left,
                                       topBorder - 1, rowCount);
}

void RunMarks(const std::vector<Mark>& marks, const std::string& ending) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  const std::vector<std::uint8_t> file = BookmarkFile(marks);
  WriteBytes(folder.File("VX11.KJL"), file);
  const RunResult run = testsupport::RunScript(folder, MarksScript(marks, ending), kColourNoVga);
  ExpectOutcome(run, GoesOn(), folder, "bookmarks", true);
  // Opening a bookmark changes none of them: the file is saved as it was read.
  EXPECT_EQ(ReadBytes(folder.File("VX11.KJL")), file);

  Screen before = ReadScreen(folder, "start.txt");
  ExpectScreen(before, MainMenuScreen(), "start");
  std::string beforeAttr = testsupport::ReadText(folder.File("start.attr"));
  for (std::size_t n = 1; n <= marks.size(); ++n) {
    const Mark& mark = marks[n - 1];
    const std::string k = "b" + std::to_string(n);
    SCOPED_TRACE("Alt+F" + std::to_string(n) + ": " + mark.what);
    const Screen screen = ReadScreen(folder, k + ".txt");
    switch (mark.does) {
      case Does::Nothing:
        ExpectScreen(screen, before, "unchanged");
        break;
      case Does::MovesMenu: {
        const TableRow row = RowOf(mark.row);
        EXPECT_EQ(MenuTitles(screen), TitlesOfMenu(row.menuNo)) << ScreenText(screen);
        EXPECT_EQ(BarPlace(folder, k, static_cast<int>(TitlesOfMenu(row.menuNo).size())),
                  row.place);
        before = screen;
        break;
      }
      case Does::Opens: {
        const TableRow row = RowOf(mark.row);
        ExpectScreen(screen,
                     ArticleScreen(row.title, FixtureArticleLines(row.entry), mark.shownLine,
                                   row.hasPicture),
                     "article");
        before = ReadScreen(folder, k + "back.txt");
        EXPECT_EQ(MenuTitles(before), TitlesOfMenu(row.menuNo)) << ScreenText(before);
        EXPECT_EQ(BarPlace(folder, k + "back", static_cast<int>(TitlesOfMenu(row.menuNo).size())),
                  row.place);
        break;
      }
    }
  }
  ExpectScreen(ReadScreen(folder, "end.txt"), BlankScreen(), "end");
}

constexpr int kLoginRow = 1;  // "LOGIN", BEVEZETO.DAT: 40 lines

TEST(DamagedBookmarks, RowsAndLinesOutOfRange) {
  const std::vector<Mark> marks = {
      {0, 7, Does::Nothing, 1, "row 0, an empty bookmark"},
      {13, 1, Does::Nothing, 1, "row 13, an empty row"},
      {29, 1, Does::MovesMenu, 1, "row 29, the picture series"},
      {101, 1, Does::Nothing, 1, "row 101, past the table"},
      {255, 1, Does::Nothing, 1, "row 255"},
      {kLoginRow, -5, Does::Opens, 1, "line -5"},
      {kLoginRow, 0, Does::Opens, 1, "line 0"},
      // Only the low 16 bits reach the viewer: 70000 is 4464, past the 40 lines, so line 40.
      {kLoginRow, 70000, Does::Opens, 40, "line 70000"},
      {kLoginRow, 2147483647, Does::Opens, 1, "line 2147483647 (low bits -1)"},
      {kLoginRow, 32768, Does::Opens, 1, "line 32768 (low bits -32768)"},
  };
  // The last bookmark leaves the main menu on LOGIN: Up wraps to LOGOUT.
  RunMarks(marks, "key Up\nkey Enter\n");
}

TEST(DamagedBookmarks, RowsOfOtherKinds) {
  const std::vector<Mark> marks = {
      {48, 70000, Does::Opens, 40, "an article with a picture, line 70000"},
      {14, 0, Does::Opens, 1, "an article that may not be printed, line 0"},
      {70, -1, Does::Opens, 1, "an article with a picture, line -1"},
      {88, 5, Does::MovesMenu, 1, "the settings menu's Vissza"},
      {98, 5, Does::Nothing, 1, "row 98, an empty row"},
      {81, 5, Does::MovesMenu, 1, "a submenu row"},
      {100, 5, Does::MovesMenu, 1, "LOGOUT"},
  };
  // The bar stands on LOGOUT.
  RunMarks(marks, "key Enter\n");
}

}  // namespace
}  // namespace hardening
