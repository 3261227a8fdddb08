// What a new user meets first, through the real programs: options with their values as the
// next word, help texts that fit an 80-column terminal, a line of advice below every run-time
// error report, the common key names in scripts, and the packer's --version and kept files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/issue_fixture.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TempFolder;

struct Outcome {
  // Stays -1 when the shell that ran the program did not exit normally.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Makes one shell word of any text. A quote inside closes the word, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs `program` with `args` (each quoted) and `environment` (NAME=VALUE words) in `folder`,
// standard input from /dev/null.
Outcome RunIn(const TempFolder& folder, const std::string& program,
              const std::vector<std::string>& args, const std::string& environment = {}) {
  // Gives each call its own pair of output files, which lie in the folder the program runs in.
  static int counter = 0;
  const std::string tag = std::to_string(counter++);
  const std::string outPath = folder.File("stdout" + tag), errPath = folder.File("stderr" + tag);
  // The environment goes in unquoted, so that it can hold several NAME=VALUE words; the caller
  // must quote the values.
  std::string command =
      "cd " + Quote(folder.Path().string()) + " && env " + environment + " " + Quote(program);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " </dev/null >" + Quote(outPath) + " 2>" + Quote(errPath);
  const int status = std::system(command.c_str());
  // Both files are read before they are removed, and the removal leaves the folder with just what
  // the test and the program put there.
  Outcome run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(outPath), ReadText(errPath)};
  fs::remove(outPath);
  fs::remove(errPath);
  return run;
}

// The widest line of a text, in characters (UTF-8 continuation bytes not counted).
std::size_t WidestLine(const std::string& text) {
  std::size_t widest = 0, width = 0;
  for (const char c : text) {
    if (c == '\n') {
      widest = std::max(widest, width);
      // Continuation bytes have the top bits 10, so a two-byte letter such as C3 A9 counts once:
      // C3 & C0 is C0 and is counted, A9 & C0 is 80 and is not.
      width = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++width;
    }
  }
  // The last line may have no newline after it, so its width is still in `width` here.
  return std::max(widest, width);
}

TEST(FirstSteps, EveryHelpTextFitsEightyColumns) {
  TempFolder folder;
  struct Case {
    std::string program;
    std::vector<std::string> args;
  };
  std::vector<Case> cases = {{VX11_BINARY, {"-h"}}, {VX11_BINARY, {"--help"}}};
#ifdef VX11PACK_BINARY
  // The empty name stands for the packer's own help: it keeps the plain --help, while the others
  // get the command put before it.
  for (const char* command : {"", "build", "list", "extract", "verify", "site", "new", "preview"}) {
    cases.push_back({VX11PACK_BINARY, {"--help"}});
    if (*command != '\0') cases.back().args = {command, "--help"};
  }
#endif
  for (const Case& c : cases) {
    const Outcome run = RunIn(folder, c.program, c.args);
    EXPECT_EQ(run.exitCode, 0) << c.program << " " << c.args.front();
    // Without a least size, an empty help text would pass the width check.
    EXPECT_GT(run.out.size(), 200u) << c.program;
    EXPECT_LE(WidestLine(run.out), 80u) << c.program << " " << c.args.front() << "\n" << run.out;
  }
}

TEST(FirstSteps, TheReadersHelpSaysHowToLeaveThatTheMouseWorksAndWhereHelpIs) {
  TempFolder folder;
  const std::string help = RunIn(folder, VX11_BINARY, {"-h"}).out;
  // The phrases are looked for as they stand, so a line break inside one of them in the help text
  // fails the test.
  for (const char* words :
       {"leaves the reader", "the mouse works", "F1 shows the keys", "F2 the list of bookmarks",
        "F3 or Ctrl+F", "Ctrl+C leaves", "--dir FOLDER", "~ is the home folder", "Exit status: 0",
        "1 when the terminal cannot be used"}) {
    EXPECT_NE(help.find(words), std::string::npos) << words;
  }
}

TEST(FirstSteps, AnOptionsValueMayBeTheNextWordAndTildeIsTheHomeFolder) {
  TempFolder issue, work;
  testsupport::WriteFixtureIssue(issue);
  // The issue folder as the shell leaves it in --dir=~/NAME: HOME is the folder above it.
  const std::string home = "HOME=" + Quote(issue.Path().parent_path().string());
  // RunIn quotes each argument, so the shell leaves the ~ alone and the program has to resolve it
  // from HOME. For an issue in /x/abc, HOME is /x and this is ~/abc.
  const std::string tilde = "~/" + issue.Path().filename().string();
  fs::create_directories(work.Path() / "dumps");
  const std::string script = work.File("script.txt");
  // The unnamed stream is closed at the end of the statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(script) << "text " << work.File("dumps/menu.txt") << "\nkey Escape\n";
  struct Case {
    std::vector<std::string> args;
  };
  // The cases cover values as the next word, values after =, and ~ as the next word. The messages
  // below use args[4], so a case needs at least five words.
  const Case cases[] = {
      {{"--frontend", "headless", "--script", script, "--dir", issue.Path().string(), "s", "n",
        "1"}},
      {{"--frontend=headless", "--script=" + script, "--dir=" + tilde, "s", "n", "1"}},
      {{"--frontend", "headless", "--script", script, "--dir", tilde, "--printer-charset", "cp",
        "s", "n", "1"}},
  };
  for (const Case& c : cases) {
    // A dump left by the case before would otherwise satisfy the check for LOGOUT.
    fs::remove(work.File("dumps/menu.txt"));
    const Outcome run = RunIn(work, VX11_BINARY, c.args, home);
    EXPECT_EQ(run.exitCode, 0) << c.args[4] << "\n" << run.err;
    EXPECT_EQ(run.err, "") << c.args[4];
    EXPECT_NE(ReadText(work.File("dumps/menu.txt")).find("LOGOUT"), std::string::npos) << c.args[4];
  }
  // Only a leading ~ is the home folder, and the folder is then named as it was meant.
  const Outcome missing =
      RunIn(work, VX11_BINARY, {"--frontend", "headless", "--script", script, "--dir", "~/nowhere"},
            home);
  EXPECT_EQ(missing.exitCode, 2);
  // The message must show the resolved path: HOME followed by /nowhere, with no ~ left in it.
  EXPECT_NE(missing.err.find("no VX11.DAT in " + issue.Path().parent_path().string() + "/nowhere;"),
            std::string::npos)
      << missing.err;
}

// The fixture issue cut at `bytes` bytes; 0 cuts it a few bytes into the data of the first
// article (BEVEZETO.DAT, which Enter opens), past the directory.
void WriteCutArchive(const TempFolder& from, const TempFolder& to, std::size_t bytes) {
  std::string data = ReadText(from.File("VX11.DAT"));
  if (bytes == 0) {
    const auto article = testsupport::ArticleData(testsupport::FixtureArticleLines("BEVEZETO.DAT"));
    // Needs the article's stored bytes to be in the archive unchanged. If they were not found,
    // npos + 5 would wrap round to 4 and cut the file there.
    bytes = data.find(std::string(article.begin(), article.end())) + 5;
  }
  // The smaller of the two sizes, because resize would otherwise lengthen a short file with zero
  // bytes.
  data.resize(std::min(bytes, data.size()));
  testsupport::WriteBytes(to.File("VX11.DAT"), std::vector<std::uint8_t>(data.begin(), data.end()));
}

TEST(FirstSteps, EveryRunTimeErrorIsFollowedByWhatHappenedAndWhatToDo) {
  TempFolder whole;
  testsupport::WriteFixtureIssue(whole);
  struct Case {
    std::string what;
    std::function<void(const TempFolder&)> prepare;
    std::string script;
    // Used twice: as the exit code of the run and as the number in the report.
    int code;
    std::string advice;  // a part of the line below the report
    std::vector<std::string> options = {};
  };
  // The lambdas that cut or copy the fixture hold `whole` by reference, so it has to outlive the
  // loop below.
  const std::vector<Case> cases = {
      {"no archive", [](const TempFolder&) {}, "key Escape\n", 2,
       "no VX11.DAT in FOLDER; name the issue's folder with --dir=FOLDER"},
      {"a folder in its place",
       [](const TempFolder& f) { fs::create_directory(f.File("VX11.DAT")); }, "key Escape\n", 5,
       "VX11.DAT in FOLDER cannot be read"},
      {"cut inside its directory", [&](const TempFolder& f) { WriteCutArchive(whole, f, 40); },
       "key Escape\n", 100,
       "VX11.DAT in FOLDER ends inside its own directory: the file is cut short or damaged; "
       "copy the issue again; 'vx11pack verify VX11.DAT' tells what is wrong with it"},
      {"cut in its entries", [&](const TempFolder& f) { WriteCutArchive(whole, f, 0); },
       "key Enter\n", 100,
       "an article or picture runs past the end of VX11.DAT in FOLDER: the file is cut short"},
      // The printout's command takes the archive away: the next article finds it gone.
      {"gone during the run",
       [&](const TempFolder& f) { fs::copy_file(whole.File("VX11.DAT"), f.File("VX11.DAT")); },
       "key Enter\nkey p\nkey Esc\nkey Down\nkey Enter\n",
       2,
       "VX11.DAT in FOLDER was there at the start and is gone; put it back and start again",
       {"--printer=|cat >/dev/null; rm VX11.DAT"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    c.prepare(folder);
    std::vector<std::string> args = c.options;
    // The options come first, then the letters that answer the opening questions.
    args.insert(args.end(), {"s", "n", "1"});
    const testsupport::RunResult run = testsupport::RunScript(folder, c.script, args);
    EXPECT_EQ(run.exitCode, c.code) << c.what;
    char report[40];
    // The code is padded to three digits, so 2 is printed as 002. The report must be the whole of
    // standard output, including its CR LF.
    std::snprintf(report, sizeof report, "Runtime error %03d at 0000:0000.\r\n", c.code);
    EXPECT_EQ(run.out, report) << c.what;
    std::string advice = c.advice;
    // Replaces just the first FOLDER, so --dir=FOLDER in the "no archive" advice stays as the
    // program prints it. Each advice must contain the word, or replace throws.
    advice.replace(advice.find("FOLDER"), 6, folder.Path().string());
    // rfind at 0 tests how the text begins, so a case may give only the start of the advice; the
    // count of newlines then holds it to one line.
    EXPECT_EQ(run.err.rfind("vx11: " + advice, 0), 0u) << c.what << "\n" << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << "\n" << run.err;
  }
}

TEST(FirstSteps, ScriptsTakeTheCommonSpellingsOfKeyNames) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  // Into the first article and a page down, then out and out of the reader.
  const testsupport::RunResult run = testsupport::RunScript(
      folder, "key Return\nkey PageDown\ntext page.txt\nkey Escape\nkey Escape\n", {"s", "n", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The dump was asked for after PageDown, so this line of the article shows that the key was
  // understood and not just accepted.
  EXPECT_NE(ReadText(folder.File("page.txt")).find("sor 21"), std::string::npos)
      << ReadText(folder.File("page.txt"));
}

#ifdef VX11PACK_BINARY
TEST(FirstSteps, ThePackerTellsItsVersion) {
  TempFolder folder;
  const std::string version = RunIn(folder, VX11_BINARY, {"--version"}).out;
  for (const char* spelling : {"--version", "-V"}) {
    const Outcome run = RunIn(folder, VX11PACK_BINARY, {spelling});
    EXPECT_EQ(run.exitCode, 0) << spelling;
    // Takes the reader's output from its first space on, so both programs must print the same
    // version and the same line end; only the name before it differs.
    EXPECT_EQ(run.out, "vx11pack" + version.substr(version.find(' '))) << spelling;
    EXPECT_EQ(run.err, "");
  }
}

TEST(FirstSteps, WritingIntoAFolderThatHasTheFilesSaysSoInOneLine) {
  TempFolder folder;
  testsupport::WriteFixtureIssue(folder);
  const std::string archive = folder.File("VX11.DAT");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"extract", archive, "-o", folder.File("unpacked")}, folder.File("unpacked")},
      {{"site", archive, "-o", folder.File("site")}, folder.File("site")},
  };
  for (const Case& c : cases) {
    const Outcome first = RunIn(folder, VX11PACK_BINARY, c.args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::size_t files = 0;
    // Adds 1 for each regular file directly in the folder; subfolders and what they hold are not
    // counted. The packer's message must give the same number.
    for (const auto& entry : fs::directory_iterator(c.out)) files += entry.is_regular_file();
    const Outcome again = RunIn(folder, VX11PACK_BINARY, c.args);
    // Keeping the files ends with 1, so a calling script can tell that nothing was replaced.
    EXPECT_EQ(again.exitCode, 1) << c.args[0];
    EXPECT_EQ(again.err, "vx11pack: " + c.out + " holds " + std::to_string(files) +
                             " of the files already; they were kept (add --force to replace "
                             "them)\n")
        << c.args[0];
    // --force writes them all again.
    std::vector<std::string> forced = c.args;
    forced.push_back("--force");
    const Outcome replaced = RunIn(folder, VX11PACK_BINARY, forced);
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(replaced.err, "") << c.args[0];
  }
}
#endif

}  // namespace
