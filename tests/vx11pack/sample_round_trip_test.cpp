// The sample issue made an editable project: the real vx11pack extracts it with the built-in
// table as text and builds it again with that table in the archive, and the real reader shows
// every row of the rebuilt issue exactly as it shows the sample archive: each menu, each screen of
// an article with its title bar, each picture, and the printout with its header.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"
#include "shell/row_kinds.h"
#include "shell/table_of_contents.h"
#include "text/code_page.h"

#if defined(VX11_SAMPLE_ISSUE) && defined(VX11PACK_BINARY)

namespace {

using testsupport::ReadText;
using testsupport::TempFolder;

int RunPackBinary(const std::string& arguments) {
  return std::system(
      (std::string("'") + VX11PACK_BINARY + "' " + arguments + " >/dev/null").c_str());
}

std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The keys that lead from the main menu to `menu`: for each step Home, the Downs to the row
// that leads on, Enter.
std::map<int, std::string> PathsToMenus(const archive::IssueContents& table) {
  std::map<int, std::string> paths{{1, ""}};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [menu, path] : std::map<int, std::string>(paths)) {
      int place = 0;
      for (const archive::ContentsRow& row : table.rows) {
        if (row.menuNo != menu) continue;
        ++place;
        if (row.kind != shell::KindSubmenu) continue;
        const int to = std::stoi(std::string(row.target.View().begin(), row.target.View().end()));
        if (paths.count(to)) continue;
        std::string keys = path + "key Home\n";
        for (int i = 1; i < place; ++i) keys += "key Down\n";
        paths[to] = keys + "key Enter\n";
        grew = true;
      }
    }
  }
  return paths;
}

struct Walk {
  std::string what;
  std::string script;
  int position = 0;
};

// One run for each row: past the logo, to its menu, onto the row, Enter, print, Esc, with a
// dump after every step.
std::vector<Walk> EveryRow(const archive::IssueContents& table) {
  const auto paths = PathsToMenus(table);
  std::vector<Walk> walks;
  std::map<int, int> places;
  for (const archive::ContentsRow& row : table.rows) {
    const int place = ++places[row.menuNo];
    if (!paths.count(row.menuNo)) continue;
    std::string script = "vga logo.vga\nkey Enter\n" + paths.at(row.menuNo) + "key Home\n";
    for (int i = 1; i < place; ++i) script += "key Down\n";
    // The wait lets the save row's notice, which names the folder the file went to, go first.
    script +=
        "text menu.txt\nattr menu.attr\nkey Enter\nwait 3500\ntext open.txt\nattr open.attr\nvga "
        "open.vga\n"
        "key PgDn\ntext next.txt\nkey p\ntext printed.txt\nkey Esc\ntext back.txt\n"
        "attr back.attr\n";
    walks.push_back({"row " + std::to_string(row.position), script, row.position});
  }
  return walks;
}

const char* const kDumps[] = {"logo.vga",  "menu.txt",  "menu.attr", "open.txt",
                              "open.attr", "open.vga",  "next.txt",  "printed.txt",
                              "back.txt",  "back.attr", "out.prn"};

TEST(SampleRoundTrip, TheRebuiltIssueShowsEveryRowAsTheSampleArchiveDoes) {
  TempFolder work;
  const std::filesystem::path original = std::filesystem::path(VX11_SAMPLE_ISSUE) / "VX11.DAT";
  const std::filesystem::path project = work.Path() / "project";
  ASSERT_EQ(RunPackBinary("extract " + Quote(original) + " -o " + Quote(project)), 0);
  ASSERT_TRUE(std::filesystem::exists(project / "TARTALOM.TOC.txt"));
  EXPECT_NE(ReadText((project / "vx11pack.manifest").string())
                .find("TARTALOM.TOC  contents  TARTALOM.TOC.txt"),
            std::string::npos);
  const std::filesystem::path rebuilt = work.Path() / "VX11.DAT";
  ASSERT_EQ(RunPackBinary("build " + Quote(project / "vx11pack.manifest") + " -o " +
                          Quote(rebuilt) + " 2>&1"),
            0);

  const archive::IssueContents& table = shell::BuiltInContents();
  const std::vector<Walk> walks = EveryRow(table);
  ASSERT_EQ(walks.size(), table.rows.size());
  struct Runs {
    std::optional<TempFolder> before, after;
    testsupport::RunResult beforeRun, afterRun;
  };
  std::vector<Runs> runs(walks.size());
  hardening::RunInParallel(walks.size(), [&](std::size_t i) {
    runs[i].before.emplace();
    runs[i].after.emplace();
    std::filesystem::copy_file(original, runs[i].before->File("VX11.DAT"));
    std::filesystem::copy_file(rebuilt, runs[i].after->File("VX11.DAT"));
    runs[i].beforeRun =
        testsupport::RunScript(*runs[i].before, walks[i].script,
                               {"s", "v", "4", "--printer=" + runs[i].before->File("out.prn")});
    runs[i].afterRun =
        testsupport::RunScript(*runs[i].after, walks[i].script,
                               {"s", "v", "4", "--printer=" + runs[i].after->File("out.prn")});
  });
  for (std::size_t i = 0; i < walks.size(); ++i) {
    SCOPED_TRACE(walks[i].what);
    EXPECT_EQ(runs[i].afterRun.exitCode, runs[i].beforeRun.exitCode);
    EXPECT_EQ(runs[i].afterRun.err, runs[i].beforeRun.err);
    for (const char* dump : kDumps) {
      const std::string before = runs[i].before->File(dump);
      const std::string after = runs[i].after->File(dump);
      ASSERT_EQ(std::filesystem::exists(after), std::filesystem::exists(before)) << dump;
      if (std::filesystem::exists(before)) {
        EXPECT_TRUE(testsupport::ReadBytes(after) == testsupport::ReadBytes(before)) << dump;
      }
    }
    // The walk reached its row: an article's title stands on its bar.
    const archive::ContentsRow& row = *std::find_if(
        table.rows.begin(), table.rows.end(),
        [&](const archive::ContentsRow& r) { return r.position == walks[i].position; });
    if (row.kind == shell::KindArticle || row.kind == shell::KindArticleNoPrint) {
      const std::string bar = testsupport::DumpRow(ReadText(runs[i].after->File("open.txt")), 1);
      EXPECT_NE(bar.find(text::BytesToUtf8(row.title.View()) + " "), std::string::npos) << bar;
    }
    if (row.kind == shell::KindArticle) {
      const std::string printout = ReadText(runs[i].after->File("out.prn"));
      EXPECT_EQ(printout.rfind("\r\nVexmorandil XI.", 0), 0u) << printout.substr(0, 100);
    }
  }
}

}  // namespace

#endif
