// Damaged archives in the real reader: cut at every length through the signature, the count and
// the directory; counts, name lengths, offsets and sizes out of their range, for the article
// that LOGIN opens from the main menu.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"

namespace hardening {
namespace {

using testsupport::ArticleData;
using testsupport::BuildArchive;
using testsupport::FixtureArticleLines;
using testsupport::WriteBytes;

constexpr const char* kLogin = "BEVEZETO.DAT";  // the entry behind LOGIN, the main menu's first row

// Starts, opens LOGIN, leaves the article, and leaves the reader by LOGOUT (Up wraps to it).
const std::string kOpenLogin =
    "text start.txt\nkey Enter\ntext article.txt\nkey Esc\ntext back.txt\nkey Up\nkey Enter\n"
    "text end.txt\n";

Screen LoginArticle() { return ArticleScreen("LOGIN", FixtureArticleLines(kLogin), 1); }
Screen EmptyArticle() { return ArticleScreen("LOGIN", {""}, 1); }

// What the screens of kOpenLogin show for each way LOGIN can go.
enum class Login {
  NotReached,  // the run ended at start-up, before anything was shown
  Opens,       // the fixture article
  OpensEmpty,  // one empty line
  Fails,       // the run stops at the Enter, on the main menu
};

void ExpectLoginScreens(const TempFolder& folder, Login login, const std::string& what) {
  switch (login) {
    case Login::NotReached:
      for (const char* dump : {"start.txt", "article.txt", "end.txt"}) {
        ExpectScreen(ReadScreen(folder, dump), BlankScreen(), what + " " + dump);
      }
      break;
    case Login::Opens:
    case Login::OpensEmpty:
      ExpectScreen(ReadScreen(folder, "start.txt"), MainMenuScreen(), what + " start");
      ExpectScreen(ReadScreen(folder, "article.txt"),
                   login == Login::Opens ? LoginArticle() : EmptyArticle(), what + " article");
      ExpectScreen(ReadScreen(folder, "back.txt"), MainMenuScreen(), what + " back");
      ExpectScreen(ReadScreen(folder, "end.txt"), BlankScreen(), what + " end");
      break;
    case Login::Fails:
      ExpectScreen(ReadScreen(folder, "start.txt"), MainMenuScreen(), what + " start");
      ExpectScreen(ReadScreen(folder, "end.txt"), MainMenuScreen(), what + " end");
      break;
  }
}

struct Case {
  std::string what;
  std::vector<std::uint8_t> archive;
  Outcome outcome;
  Login login;
};

void RunCases(const std::vector<Case>& cases) {
  std::vector<std::optional<TempFolder>> folders(cases.size());
  std::vector<RunResult> runs(cases.size());
  RunInParallel(cases.size(), [&](std::size_t i) {
    folders[i].emplace();
    WriteBytes(folders[i]->File("VX11.DAT"), cases[i].archive);
    runs[i] = testsupport::RunScript(*folders[i], kOpenLogin, kColourNoVga);
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ExpectOutcome(runs[i], cases[i].outcome, *folders[i], cases[i].what);
    ExpectLoginScreens(*folders[i], cases[i].login, cases[i].what);
  }
}

// Two articles: the one LOGIN opens and one more, so the directory has a record after it.
std::vector<ArchiveEntry> TwoArticles() {
  return {{kLogin, ArticleData(FixtureArticleLines(kLogin))},
          {"CREDITS.DAT", ArticleData(FixtureArticleLines("CREDITS.DAT"))}};
}

TEST(DamagedArchive, CutAtEveryLengthUpToTheData) {
  const std::vector<std::uint8_t> whole = BuildArchive(TwoArticles());
  const std::size_t directoryEnd = 17 + 21 * 2;
  std::vector<Case> cases;
  // Through the signature, the count and the directory: a short read at start-up.
  for (std::size_t length = 0; length < directoryEnd; ++length) {
    cases.push_back({"cut at " + std::to_string(length),
                     {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)},
                     Error(100),
                     Login::NotReached});
  }
  // The directory whole but the article's data missing or cut: the reader starts, and LOGIN
  // finds its data running past the end of the file.
  for (std::size_t length : {directoryEnd, directoryEnd + 1, directoryEnd + 100}) {
    cases.push_back({"cut at " + std::to_string(length),
                     {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)},
                     Error(100),
                     Login::Fails});
  }
  cases.push_back({"whole", whole, GoesOn(), Login::Opens});
  RunCases(cases);
}

// Filler entries that no row of the table of contents names.
std::vector<ArchiveEntry> Fillers(int count) {
  std::vector<ArchiveEntry> entries;
  for (int i = 1; i <= count; ++i) {
    entries.push_back({"FILL" + std::to_string(i) + ".DAT", ArticleData({"filler"})});
  }
  return entries;
}

// `before` fillers, then LOGIN's article, then `after` fillers.
std::vector<ArchiveEntry> LoginAmongFillers(int before, int after) {
  std::vector<ArchiveEntry> entries = Fillers(before);
  entries.push_back({kLogin, ArticleData(FixtureArticleLines(kLogin))});
  const auto rest = Fillers(after);
  entries.insert(entries.end(), rest.begin(), rest.end());
  return entries;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

TEST(DamagedArchive, EntryCounts) {
  // A directory without LOGIN's entry ends the run silently at the Enter, on the main menu.
  const std::vector<Case> cases = {
      // The records are still in the file, but a count of 0 holds none of them.
      {"count 0", BuildArchive(LoginAmongFillers(0, 2), 0), Silent(), Login::Fails},
      {"count 1", BuildArchive(LoginAmongFillers(0, 2), 1), GoesOn(), Login::Opens},
      {"count 1, LOGIN the 2nd", BuildArchive(LoginAmongFillers(1, 1), 1), Silent(), Login::Fails},
      {"count 100, LOGIN the 100th", BuildArchive(LoginAmongFillers(99, 0)), GoesOn(),
       Login::Opens},
      // More than 100 claimed: the first 100 are read, so a 101st entry is never found.
      {"count 101, LOGIN the 100th", BuildArchive(LoginAmongFillers(99, 1)), GoesOn(),
       Login::Opens},
      {"count 101, LOGIN the 101st", BuildArchive(LoginAmongFillers(100, 0)), Silent(),
       Login::Fails},
      {"count 101 with 100 records", BuildArchive(LoginAmongFillers(0, 99), 101), GoesOn(),
       Login::Opens},
      // FFFFh is -1: a negative count has no entries.
      {"count -1", BuildArchive(LoginAmongFillers(0, 2), 0xFFFF), Silent(), Login::Fails},
      {"count -32768", BuildArchive(LoginAmongFillers(0, 2), 0x8000), Silent(), Login::Fails},
      {"count 32767 with 100 records", BuildArchive(LoginAmongFillers(99, 0), 32767), GoesOn(),
       Login::Opens},
      // The first 100 records must be in the file.
      {"count 32767 with 3 records", BuildArchive(LoginAmongFillers(0, 2), 32767), Error(100),
       Login::NotReached},
      {"count 100, the file ending in the 100th record",
       Cut(BuildArchive(LoginAmongFillers(0, 99)), 17 + 21 * 99 + 20), Error(100),
       Login::NotReached},
  };
  RunCases(cases);
}

// The fixture issue with LOGIN's directory record changed.
std::vector<std::uint8_t> WithLogin(const std::function<void(ArchiveEntry&)>& change) {
  std::vector<ArchiveEntry> entries = IssueEntries();
  change(EntryNamed(entries, kLogin));
  return BuildArchive(entries);
}

std::int64_t IssueSize() { return static_cast<std::int64_t>(BuildArchive(IssueEntries()).size()); }

TEST(DamagedArchive, NameLengthsOffsetsAndSizes) {
  const std::int64_t end = IssueSize();
  const auto offset = [](std::int64_t value) {
    return [value](ArchiveEntry& e) { e.offsetOverride = value; };
  };
  const auto size = [](std::int64_t value) {
    return [value](ArchiveEntry& e) { e.sizeOverride = value; };
  };
  const auto nameLength = [](int value) {
    return [value](ArchiveEntry& e) { e.nameLengthOverride = value; };
  };
  const std::vector<Case> cases = {
      // A stored length above 12 is read as the 12 stored bytes, which hold the whole name.
      {"name length 13", WithLogin(nameLength(13)), GoesOn(), Login::Opens},
      {"name length 255", WithLogin(nameLength(255)), GoesOn(), Login::Opens},
      {"name length 0", WithLogin(nameLength(0)), Silent(), Login::Fails},
      {"name length 11", WithLogin(nameLength(11)), Silent(), Login::Fails},
      // Data that lies past the end of the file is a short read.
      {"offset at the end", WithLogin(offset(end)), Error(100), Login::Fails},
      {"offset past the end", WithLogin(offset(end + 1000)), Error(100), Login::Fails},
      {"offset 2^31 - 1", WithLogin(offset(INT32_MAX)), Error(100), Login::Fails},
      // A negative offset is a position far past the end, as DOS takes it.
      {"offset -1", WithLogin(offset(-1)), Error(100), Login::Fails},
      {"offset -2^31", WithLogin(offset(INT32_MIN)), Error(100), Login::Fails},
      {"offset -1, size 0", WithLogin([](ArchiveEntry& e) {
         e.offsetOverride = -1;
         e.sizeOverride = 0;
       }),
       GoesOn(), Login::OpensEmpty},
      // No data at all shows one empty line.
      {"size 0", WithLogin(size(0)), GoesOn(), Login::OpensEmpty},
      {"size -1", WithLogin(size(-1)), GoesOn(), Login::OpensEmpty},
      {"size -2^31", WithLogin(size(INT32_MIN)), GoesOn(), Login::OpensEmpty},
      {"size larger than the file", WithLogin(size(2 * end)), Error(100), Login::Fails},
      {"size 2^31 - 1", WithLogin(size(INT32_MAX)), Error(100), Login::Fails},
  };
  RunCases(cases);
}

}  // namespace
}  // namespace hardening
