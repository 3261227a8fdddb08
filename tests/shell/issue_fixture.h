// A small issue for scenario tests: an archive holding every article and picture the table of
// contents names, each article a few numbered lines, each picture one plain colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "program.h"
#include "screen/screen_fixture.h"
#include "shell/row_kinds.h"
#include "shell/table_of_contents.h"
#include "support/pcx_fixture.h"
#include "support/scenario.h"
#include "support/test_machine.h"

namespace testsupport {

namespace fixture_detail {

// A 320 x 200 PCX picture of one colour: the header, each row as runs, the palette block.
inline std::vector<std::uint8_t> PlainPicture(int colour) {
  return MakePcx([colour](int, int) { return static_cast<std::uint8_t>(colour); },
                 [](int i) -> std::array<std::uint8_t, 3> {
                   return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i / 2)};
                 });
}

// Every article and picture name of the table of contents.
inline std::vector<std::string> TableNames() {
  TestMachine m;
  Program& p = *m.program;
  shell::FillTableOfContents(p);
  std::vector<std::string> names;
  for (int i = 1; i <= 100; ++i) {
    const auto& row = p.shell.MenuTable[i];
    switch (row.Kind) {
      case shell::KindArticle:
      case shell::KindArticleNoPrint:
      case shell::KindPicture:
      case shell::KindPictureSeries:
        names.emplace_back(row.Target.View().begin(), row.Target.View().end());
        break;
      default:
        break;
    }
  }
  return names;
}

}  // namespace fixture_detail

// The lines of the fixture article NAME: "NAME sor 1" .. "NAME sor 40".
inline std::vector<std::string> FixtureArticleLines(const std::string& name) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) lines.push_back(name + " sor " + std::to_string(i));
  return lines;
}

// The colour index of every pixel of the fixture picture NAME.
inline int FixturePictureColour(const std::string& name) {
  int sum = 0;
  for (char c : name) sum += static_cast<unsigned char>(c);
  return 1 + sum % 190;
}

// Writes VX11.DAT into the folder, with entries for the extra names too.
inline void WriteFixtureIssue(const TempFolder& folder,
                              const std::vector<std::string>& extraNames = {}) {
  std::vector<std::string> names = fixture_detail::TableNames();
  names.insert(names.end(), extraNames.begin(), extraNames.end());
  for (const char* extra : {"ADD2.PCX", "ADD3.PCX", "ADD4.PCX", "ADD5.PCX", "ZORBLOG2.PCX",
                            "VX11LOG1.PCX", "T8.PCX", "AUTO2.PCX", "HAJOS.PCX"}) {
    names.emplace_back(extra);
  }
  std::vector<ArchiveEntry> entries;
  for (const std::string& name : names) {
    ArchiveEntry entry;
    entry.name = name;
    if (name.ends_with(".PCX")) {
      entry.data = fixture_detail::PlainPicture(FixturePictureColour(name));
    } else {
      entry.data = ArticleData(FixtureArticleLines(name));
    }
    entries.push_back(std::move(entry));
  }
  WriteBytes(folder.File("VX11.DAT"), BuildArchive(entries));
}

// Runs the script settled, with a pause appended so that the polls after its last key find
// nothing.
inline RunResult RunIssue(const TempFolder& folder, const std::string& script,
                          const std::vector<std::string>& args) {
  return RunScript(folder, Settle(script) + "wait 100\n", args);
}

// A `text` or `attr` dump the script wrote into the folder.
inline std::string Dump(const TempFolder& folder, const std::string& name) {
  return ReadText(folder.File(name));
}

// The place of the highlighted row of a colour menu window, from an `attr` dump: the bar's
// first column is a blank inside cell, 00 without the bar; -1 when it is not one row.
inline int HighlightedPlace(const std::string& attrDump, int left, int top, int rowCount) {
  int found = 0;
  for (int k = 1; k <= rowCount; ++k) {
    const std::string row = DumpRow(attrDump, top + 2 + k);
    const std::size_t at = static_cast<std::size_t>(left + 2 - 1) * 2;
    if (row.size() < at + 2) return -1;
    if (row.substr(at, 2) != "00") {
      if (found != 0) return -1;
      found = k;
    }
  }
  return found;
}

}  // namespace testsupport
