// The sample issue as packed by the build: every row of the table of contents finds its entry,
// and a reader walking it opens every article and picture without a silent end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "archive/archive.h"
#include "program.h"
#include "shell/row_kinds.h"
#include "shell/table_of_contents.h"
#include "support/scenario.h"
#include "support/test_machine.h"
#include "text/code_page.h"

#ifdef VX11_SAMPLE_ISSUE

namespace {

using testsupport::DumpRow;
using testsupport::ReadText;
using testsupport::TempFolder;

// The span views the caller's characters without copying them and leaves out the terminating zero,
// so the string must outlive it; the calls here pass literals.
std::span<const std::uint8_t> Bytes(const char* s) {
  return {reinterpret_cast<const std::uint8_t*>(s), std::strlen(s)};
}

TEST(SampleIssue, EveryNameTheReaderAsksForIsInTheArchive) {
  platform::PcConfig config;
  config.directory = VX11_SAMPLE_ISSUE;
  testsupport::TestMachine m("", config);
  Program& p = *m.program;
  // The archive is initialised before the first FindEntry, and the table is filled before the loop
  // reads its rows, which count from 1.
  archive::InitArchive(p);
  shell::FillTableOfContents(p);
  int found = 0;
  for (int i = 1; i <= 100; ++i) {
    const auto& row = p.shell.MenuTable[i];
    if (row.Kind == shell::KindArticle || row.Kind == shell::KindArticleNoPrint ||
        row.Kind == shell::KindPicture || row.Kind == shell::KindPictureSeries) {
      EXPECT_NE(archive::FindEntry(p, row.Target.View()), 0) << "row " << i;
      ++found;
    }
  }
  // The count keeps the loop from passing on an empty or shortened table: 37 article rows, the
  // same number EveryArticleOpens lists, and 6 picture rows, five single pictures and one series.
  EXPECT_EQ(found, 37 + 6);
  // These names are looked up separately because the loop checks just the one target of each row;
  // a series row, for example, names its first picture but not ADD2 to ADD5.
  for (const char* name : {"ZORBLOG2.PCX", "VX11LOG1.PCX", "T8.PCX", "ADD2.PCX", "ADD3.PCX",
                           "ADD4.PCX", "ADD5.PCX", "AUTO2.PCX", "HAJOS.PCX"}) {
    EXPECT_NE(archive::FindEntry(p, Bytes(name)), 0) << name;
  }
}

// Opens the articles of the given rows through bookmarks 1..n, each from its Alt+F key, and
// leaves; every article's title must stand on its title bar.
void WalkArticles(const std::vector<int>& rows) {
  // At most ten rows fit in one call: the bookmark file is 50 bytes, five per bookmark, and an
  // eleventh would write past the vector. The archive is copied because the bookmarks and dumps
  // are written beside it.
  TempFolder folder;
  std::filesystem::copy_file(std::string(VX11_SAMPLE_ISSUE) + "/VX11.DAT", folder.File("VX11.DAT"));
  std::vector<std::uint8_t> bookmarks(50, 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The first byte of a record is the table row and the second the line to open at, so rows[1] =
    // 2 puts 2 in byte 5 and 1 in byte 6.
    bookmarks[i * 5] = static_cast<std::uint8_t>(rows[i]);
    bookmarks[i * 5 + 1] = 1;
  }
  testsupport::WriteBytes(folder.File("VX11.KJL"), bookmarks);
  std::string script;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Esc leaves the article for its menu, where the next Alt+F key works too, so no walk back is
    // needed between articles.
    script +=
        "key Alt+F" + std::to_string(i + 1) + "\ntext a" + std::to_string(i) + ".txt\nkey Esc\n";
  }
  script += "key Esc\nkey Esc\nkey Esc\ntext end.txt\n";
  const auto result = testsupport::RunScript(folder, script, {"s", "n", "4"});
  // A fatal failure returns from this helper alone; the calling test still goes on to its next
  // batch.
  ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
  EXPECT_EQ(DumpRow(ReadText(folder.File("end.txt")), 1), std::string(80, ' '));

  platform::PcConfig config;
  // This second machine runs no script; it supplies the table's titles, which are converted to
  // UTF-8 to match the text dumps.
  testsupport::TestMachine m("", config);
  shell::FillTableOfContents(*m.program);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& title = m.program->shell.MenuTable[rows[i]].Title;
    const std::string bar = DumpRow(ReadText(folder.File("a" + std::to_string(i) + ".txt")), 1);
    const std::string utf8 = text::BytesToUtf8(title.View());
    EXPECT_NE(bar.find(utf8 + " "), std::string::npos) << "row " << rows[i] << ": " << bar;
    EXPECT_EQ(bar.substr(0, 16), " Vexmorandil XI.");
  }
}

TEST(SampleIssue, EveryArticleOpens) {
  const std::vector<int> rows = {1,  2,  14, 15, 16, 17, 18, 19, 20, 21, 36, 37, 41,
                                 42, 43, 45, 46, 47, 48, 49, 53, 54, 55, 56, 60, 61,
                                 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72};
  // The 37 rows go in batches of 10, 10, 10 and 7, the last cut short by std::min.
  for (std::size_t start = 0; start < rows.size(); start += 10) {
    WalkArticles({rows.begin() + static_cast<long>(start),
                  rows.begin() + static_cast<long>(std::min(rows.size(), start + 10))});
  }
}

TEST(SampleIssue, EveryPictureTheLogoTheSeriesAndTheCompanionsShow) {
  TempFolder folder;
  std::filesystem::copy_file(std::string(VX11_SAMPLE_ISSUE) + "/VX11.DAT", folder.File("VX11.DAT"));
  std::vector<std::uint8_t> bookmarks(50, 0);
  bookmarks[0] = 48;  // the cyber shop article and its picture
  bookmarks[1] = 1;
  bookmarks[5] = 70;  // the ship article and its picture
  bookmarks[6] = 1;
  testsupport::WriteBytes(folder.File("VX11.KJL"), bookmarks);
  // The logo, then menu 3: five pictures, then the series of five.
  std::string script = "vga logo.bin\nkey Space\nkey Down\nkey Down\nkey Down\nkey Enter\n";
  // Each Down moves to the next picture row, so after the fifth the bar stands on the series,
  // where a single Enter leads through five pictures, one per Space.
  for (int i = 0; i < 5; ++i) {
    script += "key Enter\nvga p" + std::to_string(i) + ".bin\nkey Space\nkey Down\n";
  }
  script += "key Enter\n";
  for (int i = 0; i < 5; ++i) script += "vga s" + std::to_string(i) + ".bin\nkey Space\n";
  // In the article, k brings up its picture; Space closes that and Esc the article.
  script += "key Alt+F1\nkey k\nvga auto2.bin\nkey Space\nkey Esc\n";
  script += "key Alt+F2\nkey k\nvga hajos.bin\nkey Space\nkey Esc\n";
  script += "key Esc\nkey Esc\ntext end.txt\n";
  const auto result = testsupport::RunScript(folder, script, {"s", "v", "4"});
  ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
  EXPECT_EQ(DumpRow(ReadText(folder.File("end.txt")), 1), std::string(80, ' '));
  std::vector<std::string> dumps = {"logo", "auto2", "hajos"};
  for (int i = 0; i < 5; ++i) {
    dumps.push_back("p" + std::to_string(i));
    dumps.push_back("s" + std::to_string(i));
  }
  std::vector<std::vector<std::uint8_t>> seen;
  for (const std::string& name : dumps) {
    const auto bytes = testsupport::ReadBytes(folder.File(name + ".bin"));
    // A dump is 320 x 200 pixel bytes followed by 256 three-byte colours. The size must be
    // asserted first, since the palette scan starts at offset 64000.
    ASSERT_EQ(bytes.size(), 64000u + 768u) << name;
    // Shown in full colour: the DAC holds the picture's palette, not black.
    const bool lit = std::any_of(bytes.begin() + 64000, bytes.end(), [](auto v) { return v > 8; });
    EXPECT_TRUE(lit) << name;
    // Each of the 13 dumps is compared with all earlier ones, pixels and palette together, so a
    // key that failed to move on to the next picture shows up as a repeat.
    for (const auto& other : seen) EXPECT_NE(other, bytes) << name << " is a picture shown before";
    seen.push_back(bytes);
  }
}

}  // namespace

#endif
