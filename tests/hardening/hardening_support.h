// Damaged-input runs of the real reader: the issue's entries to damage, cases run side by side,
// the three ways a run may end, and screens read back from the text dumps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/issue_fixture.h"
#include "shell/table_of_contents.h"
#include "support/archive_builder.h"
#include "support/scenario.h"
#include "support/test_machine.h"
#include "text/code_page.h"

namespace hardening {

using testsupport::ArchiveEntry;
using testsupport::RunResult;
using testsupport::TempFolder;

// From the main menu: sets bookmark 3 on LOGIN's first line, picks centred menus in the settings
// menu, saves the settings and leaves, which saves the bookmarks.
inline const std::string kSetBookmarkAndSaveSettings =
    "key Enter\nkey Ctrl+F3\nkey Esc\n"
    "key Up\nkey Up\nkey Enter\nkey Enter\nkey Enter\n"
    "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Esc\nkey Esc\n";

// Colour, no VGA, font 1: no prompt and no logo, so the run goes straight to the main menu.
inline const std::vector<std::string> kColourNoVga = {"s", "n", "1"};
// Colour, VGA, font 1: the logo comes first and waits for a key.
inline const std::vector<std::string> kColourVga = {"s", "v", "1"};

// Every entry the fixture issue holds, in its order: the articles and pictures of the table of
// contents, then the series pictures, the logos and the article pictures.
inline std::vector<ArchiveEntry> IssueEntries() {
  std::vector<std::string> names = testsupport::fixture_detail::TableNames();
  for (const char* extra : {"ADD2.PCX", "ADD3.PCX", "ADD4.PCX", "ADD5.PCX", "ZORBLOG2.PCX",
                            "VX11LOG1.PCX", "T8.PCX", "AUTO2.PCX", "HAJOS.PCX"}) {
    names.emplace_back(extra);
  }
  std::vector<ArchiveEntry> entries;
  for (const std::string& name : names) {
    ArchiveEntry entry;
    entry.name = name;
    entry.data =
        name.ends_with(".PCX")
            ? testsupport::fixture_detail::PlainPicture(testsupport::FixturePictureColour(name))
            : testsupport::ArticleData(testsupport::FixtureArticleLines(name));
    entries.push_back(std::move(entry));
  }
  return entries;
}

inline ArchiveEntry& EntryNamed(std::vector<ArchiveEntry>& entries, const std::string& name) {
  const auto it = std::ranges::find(entries, name, &ArchiveEntry::name);
  if (it == entries.end()) throw std::runtime_error("the fixture has no entry " + name);
  return *it;
}

// Runs job(0) .. job(count - 1) on a few threads; each job runs the binary and keeps its result.
inline void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& job) {
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (std::size_t i = next++; i < count; i = next++) job(i);
    });
  }
  for (std::thread& thread : pool) thread.join();
}

// How a run ends, as the reader documents it.
enum class End {
  Silent,        // exit code 0, nothing written, none of the shutdown (the bookmarks unsaved)
  RuntimeError,  // the report line on standard output, the error's number as the exit code
  GoesOn,        // the reader carries on, and the script leaves it by LOGOUT: exit 0, saved
};

struct Outcome {
  End end = End::GoesOn;
  int number = 0;  // the run-time error's number
};

inline Outcome Silent() { return {End::Silent, 0}; }
inline Outcome Error(int number) { return {End::RuntimeError, number}; }
inline Outcome GoesOn() { return {End::GoesOn, 0}; }

inline std::string Report(int number) {
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %03d at 0000:0000.\r\n", number);
  return line;
}

// What every run must show, however it ends: no sanitizer report, no store outside the page.
inline void ExpectCleanRun(const RunResult& run, const std::string& what) {
  for (const char* sign : {"AddressSanitizer", "LeakSanitizer", "runtime error:",
                           "stores outside the screen's page", "Segmentation", "Aborted"}) {
    EXPECT_EQ(run.err.find(sign), std::string::npos) << what << ": " << run.err;
  }
}

// The run ended as expected. `hadBookmarks` says whether VX11.KJL was in the issue folder before
// the run: a shutdown writes it, the other two ends never do.
inline void ExpectOutcome(const RunResult& run, const Outcome& expected,
                          const std::filesystem::path& issue, const std::string& what,
                          bool hadBookmarks = false) {
  ExpectCleanRun(run, what);
  const bool saved = std::filesystem::exists(issue / "VX11.KJL");
  switch (expected.end) {
    case End::Silent:
      EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err;
      EXPECT_EQ(run.out, "") << what;
      if (!hadBookmarks) {
        EXPECT_FALSE(saved) << what << ": the shutdown ran";
      }
      break;
    case End::RuntimeError:
      EXPECT_EQ(run.exitCode, expected.number) << what << ": " << run.err;
      EXPECT_EQ(run.out, Report(expected.number)) << what;
      if (!hadBookmarks) {
        EXPECT_FALSE(saved) << what << ": the shutdown ran";
      }
      break;
    case End::GoesOn:
      EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err;
      EXPECT_EQ(run.out, "") << what;
      EXPECT_TRUE(saved) << what << ": the run did not reach the shutdown";
      break;
  }
}

inline void ExpectOutcome(const RunResult& run, const Outcome& expected, const TempFolder& folder,
                          const std::string& what, bool hadBookmarks = false) {
  ExpectOutcome(run, expected, folder.Path(), what, hadBookmarks);
}

// The one line a run that first saved into the state folder ends with: it names the folder.
inline void ExpectStateFolderNotice(const RunResult& run, const std::string& what) {
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
  EXPECT_EQ(run.err.rfind("vx11: what ", 0), 0u) << what << ": " << run.err;
  EXPECT_NE(run.err.find(".state/vx11/"), std::string::npos) << what << ": " << run.err;
}

// A text dump as 25 rows of 80 characters.
using Screen = std::vector<std::u32string>;

inline Screen ParseScreen(const std::string& dump) {
  Screen rows(1);
  std::size_t pos = 0;
  while (pos < dump.size()) {
    if (dump[pos] == '\n') {
      rows.emplace_back();
      ++pos;
      continue;
    }
    rows.back().push_back(text::DecodeUtf8(dump, pos));
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

inline Screen ReadScreen(const TempFolder& folder, const std::string& name) {
  return ParseScreen(testsupport::ReadText(folder.File(name)));
}

inline std::u32string U32(const std::string& utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(text::DecodeUtf8(utf8, pos));
  return out;
}

inline std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) text::AppendUtf8(out, c);
  return out;
}

inline std::string ScreenText(const Screen& screen) {
  std::string out;
  for (const auto& row : screen) out += Utf8(row) + "\n";
  return out;
}

// The screen after the shutdown: blank, 25 rows of 80 spaces.
inline Screen BlankScreen() { return Screen(25, std::u32string(80, U' ')); }

// The main menu on the caption background, centred, in colour with font 1, as frozen in the
// golden screen.
inline Screen MainMenuScreen() {
  return ParseScreen(
      testsupport::ReadText(std::string(VX11_SOURCE_DIR) + "/tests/golden/main_menu_colour.text"));
}

// Where the top-left corner of the topmost menu frame is, {column, row} from 1; {0, 0} if none.
inline std::pair<int, int> MenuCorner(const Screen& screen) {
  for (std::size_t r = 1; r < screen.size(); ++r) {
    const std::size_t c = screen[r].find(U'┌');
    if (c != std::u32string::npos) return {static_cast<int>(c) + 1, static_cast<int>(r) + 1};
  }
  return {0, 0};
}

// The titles of the topmost menu window, read row by row inside its frame.
inline std::vector<std::u32string> MenuTitles(const Screen& screen) {
  const auto [left, top] = MenuCorner(screen);
  std::vector<std::u32string> titles;
  if (left == 0) return titles;
  for (int r = top + 1; r <= 25; ++r) {
    const std::u32string& row = screen[r - 1];
    if (row[left - 1] != U'│') break;
    const std::size_t right = row.find(U'║', left);
    std::u32string inside = row.substr(left, right - left);
    const std::size_t first = inside.find_first_not_of(U' ');
    if (first == std::u32string::npos) continue;  // the blank rows above and below the titles
    inside = inside.substr(first, inside.find_last_not_of(U' ') - first + 1);
    titles.push_back(inside);
  }
  return titles;
}

// The article screen the viewer draws: the title bar, lines `top`.. of the article, the status
// line with the position.
inline Screen ArticleScreen(const std::string& title, const std::vector<std::string>& lines,
                            int top, bool hasPicture = false) {
  Screen screen(25, std::u32string(80, U' '));
  const std::u32string bar = U" Vexmorandil XI.";
  screen[0].replace(0, bar.size(), bar);
  const std::u32string t = U32(title).substr(0, 79);
  screen[0].replace(79 - t.size(), t.size(), t);
  for (int r = 2; r <= 24; ++r) {
    const int index = top - 1 + (r - 2);
    if (index >= 0 && index < static_cast<int>(lines.size())) {
      const std::u32string line = U32(lines[static_cast<std::size_t>(index)]).substr(0, 80);
      screen[r - 1].replace(0, line.size(), line);
    }
  }
  std::u32string& status = screen[24];
  const char32_t up = text::ToUnicode(24), down = text::ToUnicode(25);
  for (int c = 4; c <= 9; ++c) status[c - 1] = up;
  for (int c = 16; c <= 21; ++c) status[c - 1] = down;
  status[27] = status[28] = up;
  status[33] = status[34] = down;
  status.replace(39, 6, U"Vissza");
  if (hasPicture) status.replace(49, 5, U"«Kép»");
  status.replace(58, 4, U"Sor:");
  const std::u32string number = U32(std::to_string(top)).substr(0, 4);
  status.replace(67 - number.size(), number.size(), number);
  const int n = static_cast<int>(lines.size());
  int percent = 100;
  if (top < n - 22) percent = (2 * (top - 1) * 100 + (n - 23)) / (2 * (n - 23));
  const std::u32string p = U32(std::to_string(percent));
  status.replace(76 - p.size(), p.size(), p);
  status[77] = U'%';
  return screen;
}

// The titles of menu `menuNo`, in the order the menu shows them.
inline std::vector<std::u32string> TitlesOfMenu(int menuNo) {
  testsupport::TestMachine m;
  shell::FillTableOfContents(*m.program);
  std::vector<std::u32string> titles;
  for (int position = 1; position <= 100; ++position) {
    const auto& row = m.program->shell.MenuTable[position];
    if (row.MenuNo != menuNo) continue;
    std::u32string title;
    for (std::uint8_t ch : row.Title.View()) title.push_back(text::ToUnicode(ch));
    titles.push_back(title);
  }
  return titles;
}

// True when the titles stand on consecutive rows of the screen, one a row, as a menu shows them
// (also when its window lies over another one).
inline bool ShowsMenu(const Screen& screen, const std::vector<std::u32string>& titles) {
  if (titles.empty()) return false;
  for (std::size_t r = 0; r + titles.size() <= screen.size(); ++r) {
    bool all = true;
    for (std::size_t k = 0; k < titles.size() && all; ++k) {
      all = screen[r + k].find(U' ' + titles[k] + U' ') != std::u32string::npos;
    }
    if (all) return true;
  }
  return false;
}

// Compares two screens and names the first row that differs.
inline void ExpectScreen(const Screen& actual, const Screen& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what << "\n" << ScreenText(actual);
  for (std::size_t r = 0; r < expected.size(); ++r) {
    if (actual[r] != expected[r]) {
      ADD_FAILURE() << what << ": row " << r + 1 << " is\n[" << Utf8(actual[r]) << "]\nexpected\n["
                    << Utf8(expected[r]) << "]";
      return;
    }
  }
}

// Left-aligned menus, so that a screen shows the file was read.
inline std::vector<std::uint8_t> LeftAlignedSettings() {
  std::vector<std::uint8_t> record(268);
  for (std::size_t i = 0; i < 262; ++i) record[i] = static_cast<std::uint8_t>((i * 3 + 2) & 0x7F);
  const std::uint8_t tail[] = {0, 5, 2, 1, 0, 1};
  std::copy(std::begin(tail), std::end(tail), record.begin() + 262);
  return record;
}

// Bookmark 1 on LOGIN at line 5.
inline std::vector<std::uint8_t> OneBookmark() {
  std::vector<std::uint8_t> table(50, 0);
  table[0] = 1;
  table[1] = 5;
  return table;
}

}  // namespace hardening
