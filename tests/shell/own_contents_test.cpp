// An archive with a table of contents of its own, in the real reader: its name on the bars, the
// background and the printout, its menus, its logo and its series; and a damaged table refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/contents_entry.h"
#include "support/contents_fixture.h"
#include "support/pcx_fixture.h"
#include "support/scenario.h"

namespace {

using testsupport::ArchiveEntry;
using testsupport::DumpRow;
using testsupport::Name;
using testsupport::ReadText;
using testsupport::TempFolder;
using testsupport::Title;

// A main menu of an article, a section and a picture series, the section's article, LOGOUT.
archive::IssueContents Table() {
  archive::IssueContents c;
  c.name = text::PString<15>(Name("Proba"));
  c.logos = {{100, Name("LOGO.PCX")}};
  c.rows = {{1, 1, 1, Title("Intro"), Name("INTRO.DAT")},
            {2, 1, 8, Title("Section"), Name("2")},
            {3, 1, 13, Title("Pictures"), Name("P1.PCX")},
            {5, 2, 1, Title("Inside"), Name("IN.DAT")},
            {100, 1, 2, Title("Bye"), {}}};
  c.parentMenu = archive::DefaultParents();
  c.series = {{3, {Name("P2.PCX"), Name("P3.PCX")}}};
  return c;
}

// A picture of one colour, told apart by its first pixel in a `vga` dump.
std::vector<std::uint8_t> Plain(std::uint8_t index) {
  return testsupport::MakePcx(
      [index](int, int) { return index; },
      [](int i) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(i), 0, 0};
      });
}

std::vector<std::uint8_t> Archive(const std::vector<std::uint8_t>& contents) {
  return testsupport::BuildArchive({
      {"INTRO.DAT", testsupport::ArticleData({"First line", "Second line"})},
      {"IN.DAT", testsupport::ArticleData({"Inside"})},
      {"LOGO.PCX", Plain(11)},
      {"P1.PCX", Plain(21)},
      {"P2.PCX", Plain(22)},
      {"P3.PCX", Plain(23)},
      {archive::kContentsEntryName, contents},
  });
}

std::uint8_t FirstPixel(const TempFolder& folder, const std::string& dump) {
  const auto bytes = testsupport::ReadBytes(folder.File(dump));
  return bytes.empty() ? 0 : bytes[0];
}

TEST(OwnContents, TheIssuesNameMenusAndPrintoutAreItsOwn) {
  TempFolder folder;
  testsupport::WriteBytes(folder.File("VX11.DAT"), Archive(archive::EncodeContentsEntry(Table())));
  const std::string script =
      "text start.txt\nkey Enter\ntext article.txt\nkey p\nkey Esc\nkey Down\nkey Enter\n"
      "text section.txt\nkey Esc\ntext back.txt\nkey Up\nkey Up\nkey Enter\ntext end.txt\n";
  const auto run = testsupport::RunScript(folder, script,
                                          {"s", "n", "4", "--printer=" + folder.File("out.prn")});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string start = ReadText(folder.File("start.txt"));
  // A 5-character name in the middle of the bar: columns 39 to 43.
  EXPECT_EQ(DumpRow(start, 1), std::string(38, ' ') + "Proba" + std::string(37, ' '));
  // The caption is the name and three spaces, running on across the rows.
  EXPECT_EQ(DumpRow(start, 2).substr(0, 16), "Proba   Proba   ");
  EXPECT_EQ(DumpRow(start, 25).substr(72, 8), "Proba   ");
  for (const char* title : {"Intro", "Section", "Pictures", "Bye"}) {
    EXPECT_NE(start.find(title), std::string::npos) << title;
  }
  EXPECT_EQ(start.find("Inside"), std::string::npos);

  const std::string bar = DumpRow(ReadText(folder.File("article.txt")), 1);
  EXPECT_EQ(bar, " Proba" + std::string(68, ' ') + "Intro ");
  EXPECT_NE(ReadText(folder.File("section.txt")).find("Inside"), std::string::npos);
  // Back in the main menu on the section's row.
  EXPECT_EQ(DumpRow(ReadText(folder.File("back.txt")), 1), DumpRow(start, 1));
  EXPECT_EQ(DumpRow(ReadText(folder.File("end.txt")), 1), std::string(80, ' '));

  const std::string printout = ReadText(folder.File("out.prn"));
  EXPECT_EQ(printout.substr(0, 2 + 80 + 2), "\r\nProba" + std::string(70, ' ') + "Intro\r\n");
}

TEST(OwnContents, TheLogoAndTheSeriesAreTheTablesPictures) {
  TempFolder folder;
  testsupport::WriteBytes(folder.File("VX11.DAT"), Archive(archive::EncodeContentsEntry(Table())));
  const std::string script =
      "vga logo.bin\nkey Enter\nkey Down\nkey Down\nkey Enter\nvga p1.bin\nkey Enter\n"
      "vga p2.bin\nkey Enter\nvga p3.bin\nkey Enter\ntext back.txt\nkey Up\nkey Up\nkey Up\n"
      "key Enter\n";
  const auto run = testsupport::RunScript(folder, script, {"s", "v", "4"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FirstPixel(folder, "logo.bin"), 11);
  EXPECT_EQ(FirstPixel(folder, "p1.bin"), 21);
  EXPECT_EQ(FirstPixel(folder, "p2.bin"), 22);
  EXPECT_EQ(FirstPixel(folder, "p3.bin"), 23);
  // After its own two pictures the series is over: the menu is back.
  EXPECT_NE(ReadText(folder.File("back.txt")).find("Pictures"), std::string::npos);
}

// A damaged table stops the reader before it shows anything: two lines on standard error, the
// status of an archive cut short, and never the built-in table in its place.
TEST(OwnContents, ADamagedTableIsRefusedAtStart) {
  std::vector<std::uint8_t> badKind = archive::EncodeContentsEntry(Table());
  archive::IssueContents loop = Table();
  loop.parentMenu[1] = 2;
  loop.parentMenu[2] = 1;
  archive::IssueContents longTarget = Table();
  const struct {
    std::string what;
    std::vector<std::uint8_t> entry;
    std::string reason;
  } cases[] = {
      {"cut short", std::vector<std::uint8_t>(badKind.begin(), badKind.begin() + 20),
       "the entry is cut short in the name of logo 1"},
      {"Esc in a loop", archive::EncodeContentsEntry(loop),
       "Esc from menu 1 goes round in a loop and never leaves the program (1 -> 2 -> ...)"},
      {"empty", {}, "the entry's size, 0 bytes, is not that of a table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    testsupport::WriteBytes(folder.File("VX11.DAT"), Archive(c.entry));
    const auto run = testsupport::RunScript(folder, "text start.txt\nkey Esc\n", {"s", "n", "4"});
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_EQ(run.out, "");
    const std::string archivePath =
        std::filesystem::canonical(folder.Path()).string() + "/VX11.DAT";
    EXPECT_EQ(run.err,
              "vx11: the table of contents in " + archivePath +
                  " is damaged; the issue cannot be shown\nvx11: TARTALOM.TOC: " + c.reason + "\n");
    EXPECT_EQ(ReadText(folder.File("start.txt")).find("LOGIN"), std::string::npos);
  }
}

}  // namespace
