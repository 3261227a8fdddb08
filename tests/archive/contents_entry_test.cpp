// The stored table of contents: what is written reads back the same, and every way an entry can
// be damaged gives its own reason instead of a table.
#include "archive/contents_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/table_of_contents.h"
#include "support/contents_fixture.h"

namespace {

using archive::ContentsRow;
using archive::IssueContents;
using testsupport::Name;
using testsupport::Title;

// A small sound table: a main menu with an article, a submenu and a series, and the section.
IssueContents SmallTable() {
  IssueContents c;
  c.name = text::PString<15>(Name("Proba"));
  // The parser wants the shares to add up to 100. Here 60 and 40 give numbers 1..60 to LOGO.PCX
  // and 61..100 to LOGO2.PCX.
  c.logos = {{60, Name("LOGO.PCX")}, {40, Name("LOGO2.PCX")}};
  // Each row gives position, menu, kind, title and target. The tests below pick rows by index, not
  // position: rows[3] is the row at position 5. The row at position 2 has target "2", which names
  // the menu that holds the row at position 5.
  c.rows = {{1, 1, 1, Title("Intro"), Name("INTRO.DAT")},
            {2, 1, 8, Title("Section"), Name("2")},
            {3, 1, 13, Title("Pictures"), Name("P1.PCX")},
            {5, 2, 1, Title("Inside"), Name("IN.DAT")},
            {100, 1, 2, Title("Bye"), {}}};
  c.parentMenu = archive::DefaultParents();
  // The series must belong to a row of kind 13, here the one at position 3. Its target P1.PCX is
  // not repeated in this list.
  c.series = {{3, {Name("P2.PCX"), Name("P3.PCX")}}};
  return c;
}

// Compares field by field, so a failure names the part that differs. The size checks are ASSERTs
// because the loops index both tables; a failed one leaves this helper but not the test that
// called it.
void ExpectSame(const IssueContents& a, const IssueContents& b) {
  EXPECT_TRUE(a.name == b.name);
  ASSERT_EQ(a.logos.size(), b.logos.size());
  for (std::size_t i = 0; i < a.logos.size(); ++i) {
    EXPECT_EQ(a.logos[i].share, b.logos[i].share);
    EXPECT_TRUE(a.logos[i].name == b.logos[i].name);
  }
  ASSERT_EQ(a.rows.size(), b.rows.size());
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    EXPECT_EQ(a.rows[i].position, b.rows[i].position);
    EXPECT_EQ(a.rows[i].menuNo, b.rows[i].menuNo);
    EXPECT_EQ(a.rows[i].kind, b.rows[i].kind);
    EXPECT_TRUE(a.rows[i].title == b.rows[i].title);
    EXPECT_TRUE(a.rows[i].target == b.rows[i].target);
  }
  // The index is the menu number itself, so the comparison starts at 1 and leaves slot 0 out.
  for (int m = 1; m <= 100; ++m) EXPECT_EQ(a.parentMenu[m], b.parentMenu[m]) << "menu " << m;
  ASSERT_EQ(a.series.size(), b.series.size());
  for (std::size_t i = 0; i < a.series.size(); ++i) {
    EXPECT_EQ(a.series[i].position, b.series[i].position);
    ASSERT_EQ(a.series[i].pictures.size(), b.series[i].pictures.size());
    for (std::size_t p = 0; p < a.series[i].pictures.size(); ++p) {
      EXPECT_TRUE(a.series[i].pictures[p] == b.series[i].pictures[p]);
    }
  }
}

TEST(ContentsEntry, WhatIsWrittenReadsBackTheSame) {
  for (const IssueContents& table : {SmallTable(), shell::BuiltInContents()}) {
    const auto reading = archive::ParseContentsEntry(archive::EncodeContentsEntry(table));
    // An ASSERT, because the next line dereferences the contents.
    ASSERT_TRUE(reading.contents) << reading.problem;
    ExpectSame(*reading.contents, table);
  }
}

TEST(ContentsEntry, AnEntryCutAnywhereIsCutShort) {
  const std::vector<std::uint8_t> whole = archive::EncodeContentsEntry(SmallTable());
  // Stops one byte short of the whole entry, which would parse. Length 0 and cuts inside the mark
  // count too: they must be reported as cut short, not as a wrong mark.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const auto reading = archive::ParseContentsEntry(std::span(whole.data(), length));
    EXPECT_FALSE(reading.contents) << "cut at " << length;
    EXPECT_NE(reading.problem.find("cut short"), std::string::npos)
        << "cut at " << length << ": " << reading.problem;
  }
}

// Each case spoils one thing of the small table, in its model or in its bytes.
struct Damage {
  std::string what;
  // Runs on the table before it is encoded, so the encoder has to write bad values as they are and
  // leave the refusal to the parser.
  std::function<void(IssueContents&)> spoil;
  std::string reason;  // a part of the problem given
};

TEST(ContentsEntry, EachDamageIsRefusedWithItsReason) {
  // The reasons carry the values that the spoiled table holds: with logos[0].share at 50 the sum
  // is 50 + 40 = 90, and rows[3] is reported as position 5.
  const std::vector<Damage> cases = {
      {"a kind out of range", [](IssueContents& c) { c.rows[0].kind = 15; },
       "the kind of the row at position 1 15 is outside 1..14"},
      {"kind 0", [](IssueContents& c) { c.rows[0].kind = 0; }, "is outside 1..14"},
      {"a row outside 1..100", [](IssueContents& c) { c.rows[4].position = 101; },
       "a row's position 101 is outside 1..100"},
      {"position 0", [](IssueContents& c) { c.rows[0].position = 0; },
       "a row's position 0 is outside 1..100"},
      {"a menu outside 1..100", [](IssueContents& c) { c.rows[3].menuNo = 0; },
       "the menu of the row at position 5 0 is outside 1..100"},
      {"a position twice", [](IssueContents& c) { c.rows[1].position = 1; },
       "two rows lie at position 1"},
      {"Esc in a loop",
       [](IssueContents& c) {
         // Menus 2 and 3 now lead to each other, so Esc never gets out of the pair; the reason
         // names menu 2, the lower of them.
         c.parentMenu[2] = 3;
         c.parentMenu[3] = 2;
       },
       "Esc from menu 2 goes round in a loop"},
      {"the main menu leading to itself", [](IssueContents& c) { c.parentMenu[1] = 1; },
       "Esc from menu 1 goes round in a loop"},
      {"a parent outside 0..100", [](IssueContents& c) { c.parentMenu[7] = 101; },
       "the parent of menu 7 101 is outside 0..100"},
      {"no main menu",
       [](IssueContents& c) {
         for (ContentsRow& row : c.rows) row.menuNo = 2;
         // The submenu row has itself moved to menu 2, so its old target "2" would name its own
         // menu. With "3" the missing main menu is the damage left to report.
         c.rows[1].target = Name("3");
       },
       "the main menu (menu 1) has no rows"},
      {"a submenu to no menu", [](IssueContents& c) { c.rows[1].target = Name("x"); },
       "the submenu row at position 2 leads to no menu 1..100"},
      {"a submenu to menu 0", [](IssueContents& c) { c.rows[1].target = Name("0"); },
       "leads to no menu 1..100"},
      {"logo shares that miss 100", [](IssueContents& c) { c.logos[0].share = 50; },
       "the logos' shares add up to 90, not 100"},
      {"a series for a plain row", [](IssueContents& c) { c.series[0].position = 1; },
       "pictures are listed for position 1, which holds no picture series"},
  };
  for (const Damage& c : cases) {
    // A fresh table for each case, so that one damage cannot hide behind another.
    IssueContents table = SmallTable();
    c.spoil(table);
    const auto reading = archive::ParseContentsEntry(archive::EncodeContentsEntry(table));
    EXPECT_FALSE(reading.contents) << c.what;
    EXPECT_NE(reading.problem.find(c.reason), std::string::npos)
        << c.what << ": " << reading.problem;
  }
}

// Damage that only the bytes can show: lengths past a field's room, a foreign mark, and bytes
// after the end. The title of row 1 starts after the mark, the name, the logos and three bytes.
TEST(ContentsEntry, BytesPastAFieldsRoomOrTheEndAreRefused) {
  const std::vector<std::uint8_t> good = archive::EncodeContentsEntry(SmallTable());
  // The offsets follow the encoding: a length byte before each text and a count byte before each
  // list. "Proba" takes 1 + 5 bytes, the two logos 1 + 10 + 11, and the first row has position,
  // menu and kind before its title. That puts the title's length byte 32 bytes after nameAt. They
  // must be changed together with SmallTable.
  const std::size_t nameAt = archive::kContentsMagic.size();
  const std::size_t logosAt = nameAt + 1 + 5;
  const std::size_t rowsAt = logosAt + 1 + (1 + 1 + 8) + (1 + 1 + 9);
  const std::size_t titleAt = rowsAt + 1 + 3;
  const std::size_t targetAt = titleAt + 1 + 5;
  struct ByteCase {
    std::string what;
    // The place of the single byte that is overwritten; the entry keeps its length.
    std::size_t offset;
    std::uint8_t value;
    std::string reason;
  };
  // The length cases use the first value past each limit: 16 for 15, 61 for 60, 21 for 20. Offset
  // 7 is the last character of the mark, turned from 1 into 2.
  const std::vector<ByteCase> cases = {
      {"another mark", 7, '2', "does not begin with the mark VX11TOC1"},
      {"a name of 16", nameAt, 16, "the issue's name is 16 characters long, more than 15"},
      {"an empty name", nameAt, 0, "the issue's name is empty"},
      {"no logos", logosAt, 0, "the number of logos 0 is outside 1..10"},
      {"a title of 61", titleAt, 61,
       "the title of the row at position 1 is 61 characters long, more than 60"},
      {"a target of 21", targetAt, 21,
       "the target of the row at position 1 is 21 characters long, more than 20"},
      {"no rows", rowsAt, 0, "the number of rows 0 is outside 1..100"},
  };
  for (const ByteCase& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    bytes[c.offset] = c.value;
    const auto reading = archive::ParseContentsEntry(bytes);
    EXPECT_FALSE(reading.contents) << c.what;
    EXPECT_NE(reading.problem.find(c.reason), std::string::npos)
        << c.what << ": " << reading.problem;
  }
  std::vector<std::uint8_t> longer = good;
  // Even a single zero byte is refused, so an entry cannot be padded. The whole message is
  // compared here, not a part of it.
  longer.push_back(0);
  EXPECT_EQ(archive::ParseContentsEntry(longer).problem, "1 bytes follow the end of the table");
}

// The logos take their shares of 1..100 in turn, as the built-in 25/35/40 do.
TEST(ContentsEntry, EachLogoTakesItsShareOfTheRandomNumber) {
  const IssueContents& builtIn = shell::BuiltInContents();
  // The numbers sit on both sides of each border: the running sums of 25, 35 and 40 are 25, 60 and
  // 100, so 25 still belongs to the first logo and 26 to the second.
  const struct {
    int n;
    const char* logo;
  } cases[] = {{1, "ZORBLOG2.PCX"},  {25, "ZORBLOG2.PCX"}, {26, "VX11LOG1.PCX"},
               {60, "VX11LOG1.PCX"}, {61, "T8.PCX"},       {100, "T8.PCX"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(archive::LogoForNumber(builtIn, c.n) == Name(c.logo)) << c.n;
  }
  const IssueContents small = SmallTable();
  EXPECT_TRUE(archive::LogoForNumber(small, 60) == Name("LOGO.PCX"));
  EXPECT_TRUE(archive::LogoForNumber(small, 61) == Name("LOGO2.PCX"));
}

}  // namespace
