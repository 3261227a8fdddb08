// The table of contents as authors write it: every mistake found in one run with its place,
// nothing written then; warnings for what nothing reaches; the text written back reads the same.
#include "contents_text.h"

#include <gtest/gtest.h>

#include "pack_test_support.h"
#include "shell/table_of_contents.h"
#include "support/pcx_fixture.h"

namespace {

using packtest::Pack;
using packtest::ReadText;
using packtest::WriteText;
using testsupport::TempFolder;
using vx11pack::Bytes;

// Names go in as stored bytes, through packtest::Bytes, because the compiler looks targets up by
// the bytes an archive holds, not by their text.
vx11pack::EntryKinds Kinds(const std::vector<std::pair<std::string, vx11pack::EntryKind>>& list) {
  vx11pack::EntryKinds kinds;
  for (const auto& [name, kind] : list) kinds.emplace(packtest::Bytes(name), kind);
  return kinds;
}

// Plays the manifest. The mistakes in the first test depend on what it holds and lacks: A.DAT is
// an article, so a picture row naming it is refused, and NINCS.DAT is absent.
const vx11pack::EntryKinds kSmallIssue = Kinds({{"A.DAT", vx11pack::EntryKind::Article},
                                                {"B.DAT", vx11pack::EntryKind::Article},
                                                {"LOGO.PCX", vx11pack::EntryKind::Picture},
                                                {"P.PCX", vx11pack::EntryKind::Picture}});

// Returns the messages formatted and in the order the compiler recorded them, so a test compares
// text, place and order at once. The table itself is dropped; compiled, unless null, tells only
// whether there was one.
std::vector<std::string> Compile(const std::string& text, const vx11pack::EntryKinds& kinds,
                                 bool* compiled = nullptr) {
  vx11pack::Diagnostics diagnostics;
  const auto contents = vx11pack::CompileContents(text, "t.txt", kinds, diagnostics);
  if (compiled) *compiled = contents.has_value();
  std::vector<std::string> lines;
  for (const auto& d : diagnostics.Items()) lines.push_back(vx11pack::Format(d));
  return lines;
}

TEST(ContentsText, EveryMistakeIsReportedAtItsPlaceInOneRun) {
  const std::string text =
      "name  Egy nagyon hosszú név\n"                         // 1: over 15
      "logo  50  LOGO.PCX\n"                                  // 2: shares 50
      "1:  1  article   A.DAT  Első\n"                        // 3
      "1:  1  article   B.DAT  Kettő\n"                       // 4: position twice
      "2:  1  article   NINCS.DAT  Hiányzik\n"                // 5: not in manifest
      "3:  1  submenu   5      Üres menü\n"                   // 6: menu without rows
      "4:  1  picture   A.DAT  Nem kép\n"                     // 7: not a picture
      "101: 1  article  A.DAT  Túl messze\n"                  // 8: position range
      "5:  0  article   A.DAT  Nulladik menü\n"               // 9: menu range
      "6:  1  article   ABCDEFGHIJKLMNOPQRSTU  Hosszú cél\n"  // 10: target over 20
      "7:  1  article   A.DAT  " +
      std::string(61, 'x') +
      "\n"                                       // 11: title over 60
      "8:  1  article   A.DAT  Ez € nem megy\n"  // 12: not in code page
      "9:  1  charset   5      Betűk\n"          // 13: bad target, no 10
      "10: 1  frobnicate -     Ismeretlen\n"     // 14: unknown kind
      "parent 1 2\n"                             // 15
      "parent 2 1\n"                             // 16: loop 1 <-> 2
      "parent 2 0\n"                             // 17: menu twice
      "11: 2  logout    -      Ki\n";            // 18
  // Starts as true, so the last check can pass only if Compile has set it to false.
  bool compiled = true;
  // Some lines act twice. The overlong name is refused and then counts as absent, hence the error
  // at 1:1. The charset row has a target over 4 and also needs rows in menu 10. 'parent 2 0' is
  // refused as a repeat, so 'parent 2 1' stands and closes the loop 1 -> 2 -> 1.
  const std::vector<std::string> expected = {
      "t.txt:1:7: error: the issue's name is 21 characters long, over 15",
      "t.txt:4:1: error: position 1 is already used on line 3",
      "t.txt:8:1: error: the position must be 1..100, not '101'",
      "t.txt:9:5: error: expected the row's menu number 1..100, not '0' (or a line 'name', "
      "'logo', 'parent' or 'series')",
      "t.txt:10:18: error: the target is 21 characters long, over 20",
      "t.txt:11:25: error: the title is 61 characters long, over 60",
      "t.txt:12:28: error: the title's character '€' is not in the code page",
      "t.txt:14:8: error: unknown kind 'frobnicate'; expected one of article, submenu, picture, "
      "...",
      "t.txt:17:8: error: the parent of menu 2 is already given on line 16",
      "t.txt:1:1: error: the table has no 'name' line: the issue's name, up to 15 characters",
      "t.txt:2:7: error: the logos' shares add up to 50, not 100",
      "t.txt:5:18: error: the target 'NINCS.DAT' is not in the manifest",
      "t.txt:6:18: error: menu 5 has no rows",
      "t.txt:7:18: error: 'A.DAT' is not a picture in the manifest",
      "t.txt:13:18: error: the target of a charset row is '1' to '4', not '5'",
      "t.txt:13:8: error: a charset row returns to the settings menu, menu 10, which has no rows",
      "t.txt:18:5: warning: no row leads to menu 2",
      "t.txt:15:8: error: Esc goes round in a loop and never leaves the program: 1 -> 2 -> 1",
  };
  EXPECT_EQ(Compile(text, kSmallIssue, &compiled), expected);
  EXPECT_FALSE(compiled);
}

// A row without a position takes the one after the row before it: the rows get 1, 2, the given 50,
// then 51, and the given 100. The series line relies on this, since it names position 51, which no
// row spells out.
TEST(ContentsText, LeftOutPositionsFollowTheFileAndTheTableBuilds) {
  const std::string text =
      "name  Próba\nlogo 100 LOGO.PCX\n"
      "1 article A.DAT  Első\n"
      "1 submenu 2      Rovat\n"
      "50: 2 article B.DAT  Benne\n"
      "2 picture-series P.PCX  Képek\n"
      "series 51 LOGO.PCX\n"
      "100: 1 logout - Kilépés\n";
  vx11pack::Diagnostics diagnostics;
  const auto contents = vx11pack::CompileContents(text, "t.txt", kSmallIssue, diagnostics);
  // Stops the test before contents is dereferenced. The check for an empty list keeps Items()[0]
  // from reading past its end when there is no message to show.
  ASSERT_TRUE(contents) << (diagnostics.Items().empty() ? "" : Format(diagnostics.Items()[0]));
  std::vector<int> positions;
  for (const auto& row : contents->rows) positions.push_back(row.position);
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 50, 51, 100}));
  ASSERT_EQ(contents->series.size(), 1u);
  EXPECT_EQ(contents->series[0].position, 51);
  // Warnings are listed here too, so this also shows that menu 2 counts as reached, through the
  // submenu row at position 2.
  EXPECT_TRUE(diagnostics.Items().empty());
}

// The built-in table written as text compiles back to the same stored bytes, given the sample's
// entries.
TEST(ContentsText, TheBuiltInTableComesBackFromItsText) {
  const archive::IssueContents& builtIn = shell::BuiltInContents();
  // The compiler refuses a target that this map lacks or holds as the wrong kind, so the entries
  // the built-in table names must be registered before its text can compile.
  vx11pack::EntryKinds kinds;
  for (const auto& logo : builtIn.logos) {
    kinds.emplace(Bytes(logo.name.View().begin(), logo.name.View().end()),
                  vx11pack::EntryKind::Picture);
  }
  // Added by hand, because the loops around this one take only logo names and row targets.
  for (const char* name : {"ADD2.PCX", "ADD3.PCX", "ADD4.PCX", "ADD5.PCX"}) {
    kinds.emplace(packtest::Bytes(name), vx11pack::EntryKind::Picture);
  }
  for (const auto& row : builtIn.rows) {
    // Targets of kinds 1 and 12 are registered as articles, those of 6 and 13 as pictures. Other
    // rows are passed over: if one of their targets had to be an entry, the compilation below
    // would report it.
    if (row.kind == 1 || row.kind == 12) {
      kinds.emplace(Bytes(row.target.View().begin(), row.target.View().end()),
                    vx11pack::EntryKind::Article);
    } else if (row.kind == 6 || row.kind == 13) {
      kinds.emplace(Bytes(row.target.View().begin(), row.target.View().end()),
                    vx11pack::EntryKind::Picture);
    }
  }
  vx11pack::Diagnostics diagnostics;
  const auto contents =
      vx11pack::CompileContents(vx11pack::ContentsText(builtIn), "t.txt", kinds, diagnostics);
  ASSERT_TRUE(contents);
  EXPECT_TRUE(diagnostics.Items().empty());
  // Encoded bytes are compared rather than fields, so a difference in anything that is stored
  // shows up.
  EXPECT_EQ(archive::EncodeContentsEntry(*contents), archive::EncodeContentsEntry(builtIn));
}

// Through the build: a table's errors come with the articles' in one run and nothing is
// written; an entry no row names is a warning.
TEST(ContentsText, TheBuildReportsTheTableWithTheEntriesAndWritesNothingOnError) {
  TempFolder folder;
  WriteText(folder.Path() / "A.txt", "Ez ♪ rossz\n");
  WriteText(folder.Path() / "B.txt", "Jó\n");
  WriteText(folder.Path() / "m.txt",
            "A.DAT article A.txt\nB.DAT article B.txt\nTARTALOM.TOC contents t.txt\n");
  // A.DAT is in the manifest, but as an article, so the logo line fails on the kind and not on an
  // unknown name. Column 10 is where the name begins.
  WriteText(folder.Path() / "t.txt", "name X\nlogo 100 A.DAT\n1: 1 article A.DAT Egy\n");
  const auto bad = Pack(
      {"build", (folder.Path() / "m.txt").string(), "-o", (folder.Path() / "VX11.DAT").string()});
  EXPECT_EQ(bad.exitCode, 1);
  const std::string where = folder.Path().string() + "/";
  EXPECT_NE(bad.err.find(where + "A.txt:1:4: error:"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find(where + "t.txt:2:10: error: 'A.DAT' is not a picture in the manifest"),
            std::string::npos)
      << bad.err;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "VX11.DAT"));

  WriteText(folder.Path() / "A.txt", "Jó\n");
  WriteText(folder.Path() / "m.txt",
            "A.DAT article A.txt\nB.DAT article B.txt\nL.PCX picture L.pcx\n"
            "TARTALOM.TOC contents t.txt\n");
  testsupport::WriteBytes((folder.Path() / "L.pcx").string(),
                          testsupport::MakePcx([](int, int) { return 1; },
                                               [](int) { return std::array<std::uint8_t, 3>{}; }));
  WriteText(folder.Path() / "t.txt", "name X\nlogo 100 L.PCX\n1: 1 article A.DAT Egy\n");
  const auto good = Pack(
      {"build", (folder.Path() / "m.txt").string(), "-o", (folder.Path() / "VX11.DAT").string()});
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_EQ(good.err,
            where + "m.txt:2:1: warning: no row of the table of contents names 'B.DAT'\n");
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "VX11.DAT"));
}

// verify reads the table as the reader does: one it would refuse is a problem.
TEST(ContentsText, VerifyFindsADamagedTable) {
  TempFolder folder;
  // The table's entry is the eight characters VX11TOC1 and a byte 5, then it ends. Reading gets
  // past the opening characters and runs out in the issue's name.
  testsupport::WriteBytes(
      folder.File("VX11.DAT"),
      testsupport::BuildArchive({{"A.DAT", testsupport::ArticleData({"a"})},
                                 {"TARTALOM.TOC", {'V', 'X', '1', '1', 'T', 'O', 'C', '1', 5}}}));
  const auto run = Pack({"verify", folder.File("VX11.DAT")});
  EXPECT_EQ(run.exitCode, 1);
  // verify puts its findings on standard output, not on standard error. Entries are counted from
  // 1, so the table, stored after A.DAT, is entry 2.
  EXPECT_NE(
      run.out.find("entry 2 'TARTALOM.TOC': the table of contents is damaged: the entry is cut "
                   "short in the issue's name"),
      std::string::npos)
      << run.out;
}

}  // namespace
