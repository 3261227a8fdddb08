// build → list → extract gives the sources back; the reader and the test writer agree with the
// tool.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive/article_loading.h"
#include "pack_format.h"
#include "picture.h"
#include "support/test_machine.h"
#include "text/code_page.h"
#include "vx11pack/pack_test_support.h"

namespace {

using packtest::Bytes;
using packtest::Pack;
using packtest::ReadText;
using packtest::WriteText;
namespace fs = std::filesystem;

// The third line mixes accented letters, symbols and box-drawing characters to exercise the code
// page. The row of 90 dashes goes past the 80 characters the reader keeps, and the text ends with
// a line end, unlike the second article.
const std::string kFirstArticle =
    "   A Hajós Kalandok\n"
    "\n"
    "Árvíztűrő tükörfúrógép, ŐRÜLT ŰRHAJÓ: ☺ ♥ ░▒▓ │┤╡ αß\n" +
    std::string(90, '-') +
    "\n"
    "vége\n";
// The missing final line end has to survive build and extract, which the tests check through both
// the stored size and the text.
const std::string kSecondArticle = "Egy sor.\nKét sor, újsor nélkül a végén.";

vx11pack::Bytes SamplePcx() {
  vx11pack::IndexedImage image;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // Each row consists of 32 blocks of 10 equal pixels, so there are runs to encode. Odd rows add
    // 200: pixel 325 is row 1, column 5, and gets 200. The largest value is 31 + 200 = 231, which
    // still fits a byte.
    image.pixels[i] = static_cast<std::uint8_t>((i % 320) / 10 + 200 * ((i / 320) % 2));
  }
  for (int c = 0; c < 256; ++c) {
    // Red equals the index, so no two palette entries are alike.
    image.palette[3 * c] = static_cast<std::uint8_t>(c);
    image.palette[3 * c + 1] = static_cast<std::uint8_t>(255 - c);
    image.palette[3 * c + 2] = 7;
  }
  return vx11pack::EncodePcx(image);
}

// A temporary folder with the sources of a small issue under src. The manifest has a name, a kind
// and a source on each line, the sources being relative to the manifest's own folder. Tests put
// their archives beside src and may overwrite a source before building.
struct Issue {
  testsupport::TempFolder folder;
  fs::path Path(const std::string& name) const { return folder.Path() / name; }
  Issue() {
    // WriteText creates the src folder, so it runs before the picture is written there.
    WriteText(Path("src/first.txt"), kFirstArticle);
    WriteText(Path("src/second.txt"), kSecondArticle);
    const auto pcx = SamplePcx();
    testsupport::WriteBytes(Path("src/pic.pcx").string(), pcx);
    WriteText(Path("src/manifest.txt"),
              "# test issue\n"
              "FIRST.DAT     article  first.txt\n"
              "HAJÓS.PCX     picture  pic.pcx\n"
              "SECOND.DAT    article  second.txt\n");
  }
};

// The list's rows: index, name, offset, size, kind.
std::vector<std::vector<std::string>> Rows(const std::string& listing) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(listing);
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    // Fields are split at white space, so the expected rows hold for names without spaces only.
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string field; fields >> field;) row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::uint8_t> CodePage(const std::string& utf8) {
  std::vector<std::uint8_t> out;
  // The function returns a value, so a fatal ASSERT cannot be used here. A character outside the
  // code page marks the test as failed, and the test goes on with whatever is in `out`.
  EXPECT_FALSE(text::Utf8ToBytes(utf8, out).has_value()) << utf8;
  return out;
}

// The lines of a UTF-8 text, each as code-page bytes.
std::vector<std::string> CodePageLines(const std::string& utf8) {
  std::vector<std::string> lines;
  std::istringstream in(utf8);
  // getline gives the same lines whether or not the text ends with a line end, so callers must
  // allow for a missing one themselves.
  for (std::string line; std::getline(in, line);) {
    const auto bytes = CodePage(line);
    lines.emplace_back(bytes.begin(), bytes.end());
  }
  return lines;
}

TEST(PackRoundTrip, BuildListExtractGivesTheSourcesBack) {
  Issue issue;
  const auto build = Pack({"build", issue.Path("src/manifest.txt"), "-o", issue.Path("VX11.DAT")});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  EXPECT_NE(build.err.find("first.txt:4:81: warning: line is 90 characters long"),
            std::string::npos)
      << build.err;

  // Sizes as the independent writer stores the same lines; the second has no final line end.
  const std::size_t firstSize = testsupport::ArticleData(CodePageLines(kFirstArticle)).size();
  const std::size_t pcxSize = SamplePcx().size();
  // The writer ends each line, the last one included, with two bytes, which the second article
  // does not have.
  const std::size_t secondSize = testsupport::ArticleData(CodePageLines(kSecondArticle)).size() - 2;
  // The header takes 17 bytes and each directory record 21, so with three entries the first data
  // byte is at 17 + 63 = 80. The entries follow in manifest order without gaps, so each offset is
  // the sum of the sizes before it.
  const std::size_t start = 17 + 3 * 21;
  const auto list = Pack({"list", issue.Path("VX11.DAT")});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(
      Rows(list.out),
      (std::vector<std::vector<std::string>>{
          {"1", "FIRST.DAT", std::to_string(start), std::to_string(firstSize), "text"},
          {"2", "HAJÓS.PCX", std::to_string(start + firstSize), std::to_string(pcxSize), "PCX"},
          {"3", "SECOND.DAT", std::to_string(start + firstSize + pcxSize),
           std::to_string(secondSize), "text"}}));

  const auto extract = Pack({"extract", issue.Path("VX11.DAT"), "-o", issue.Path("out")});
  ASSERT_EQ(extract.exitCode, 0) << extract.err;
  // A picture comes out twice: as the stored PCX and as a PNG for viewing. An article becomes one
  // text file, and the manifest ties the files to their entry names.
  EXPECT_EQ(packtest::FilesIn(issue.Path("out")),
            (std::vector<std::string>{"FIRST.DAT.txt", "HAJÓS.PCX", "HAJÓS.PCX.png",
                                      "SECOND.DAT.txt", "vx11pack.manifest"}));
  EXPECT_EQ(ReadText(issue.Path("out/FIRST.DAT.txt")), kFirstArticle);
  EXPECT_EQ(ReadText(issue.Path("out/SECOND.DAT.txt")), kSecondArticle);
  EXPECT_EQ(ReadText(issue.Path("out/HAJÓS.PCX")), ReadText(issue.Path("src/pic.pcx")));

  // The extracted manifest builds the same archive again.
  const auto rebuild =
      Pack({"build", issue.Path("out/vx11pack.manifest"), "-o", issue.Path("AGAIN.DAT")});
  ASSERT_EQ(rebuild.exitCode, 0) << rebuild.err;
  EXPECT_EQ(ReadText(issue.Path("AGAIN.DAT")), ReadText(issue.Path("VX11.DAT")));
}

TEST(PackRoundTrip, AFailedBuildWritesNothing) {
  Issue issue;
  WriteText(issue.Path("src/second.txt"), "jó\nrossz: €uró\n");
  const auto build = Pack({"build", issue.Path("src/manifest.txt"), "-o", issue.Path("VX11.DAT")});
  EXPECT_EQ(build.exitCode, 1);
  EXPECT_NE(build.err.find("second.txt:2:8: error: character '€' (U+20AC) is not in the code page"),
            std::string::npos)
      << build.err;
  EXPECT_NE(build.err.find("not written"), std::string::npos);
  EXPECT_FALSE(fs::exists(issue.Path("VX11.DAT")));
}

TEST(PackRoundTrip, TheReaderReadsWhatTheToolBuilt) {
  Issue issue;
  ASSERT_EQ(Pack({"build", issue.Path("src/manifest.txt"), "-o", issue.Path("VX11.DAT")}).exitCode,
            0);
  platform::PcConfig config;
  // The machine's directory is the folder the archive was built into, which is how the program
  // comes to open this VX11.DAT.
  config.directory = issue.folder.Path();
  testsupport::TestMachine machine("", config);
  Program& program = *machine.program;
  archive::InitArchive(program);
  // The checks below use entry numbers 1 to 3, so a wrong count ends the test before any article
  // is loaded.
  ASSERT_EQ(program.archive.EntryCount, 3);
  // The archive stores names in code-page bytes, so a UTF-8 name with an accent has to be
  // converted before the search. Entry numbers start at 1.
  const auto name = [](const char* utf8) { return CodePage(utf8); };
  EXPECT_EQ(archive::FindEntry(program, name("FIRST.DAT")), 1);
  EXPECT_EQ(archive::FindEntry(program, name("HAJÓS.PCX")), 2);
  EXPECT_EQ(archive::FindEntry(program, name("SECOND.DAT")), 3);

  archive::LoadArticleLines(program, 1);
  std::vector<std::string> lines;
  // The loaded article is a linked list of lines. Each text is converted into a string of its own,
  // so `lines` does not depend on the list once the article is released.
  for (const archive::TextLine* line = program.archive.FirstLine; line; line = line->Next) {
    lines.push_back(text::BytesToUtf8(line->Text.View()));
  }
  // The reader keeps 80 characters of a line.
  EXPECT_EQ(lines, (std::vector<std::string>{"   A Hajós Kalandok", "",
                                             "Árvíztűrő tükörfúrógép, ŐRÜLT ŰRHAJÓ: ☺ ♥ ░▒▓ │┤╡ αß",
                                             std::string(80, '-'), "vége"}));
  archive::ReleaseArticle(program);
  // The last line of this article has no line end and must still be counted and kept.
  archive::LoadArticleLines(program, 3);
  EXPECT_EQ(program.archive.LineCount, 2);
  EXPECT_EQ(text::BytesToUtf8(program.archive.FirstLine->Next->Text.View()),
            "Két sor, újsor nélkül a végén.");
}

TEST(PackRoundTrip, TheToolReadsWhatTheTestWriterBuilt) {
  testsupport::TempFolder folder;
  // The strings are raw code-page bytes. A hex escape takes in every hex digit that follows, and
  // here the space and the r end it in time.
  const std::vector<std::string> lines = {"Els\x93 sor", "", "Harmadik \x96r"};  // ő, ű
  const auto pcx = SamplePcx();
  // The archive comes from the test writer, so the tool's reading is checked without its own
  // writing. The third entry is empty: its offset is the end of the file, its size 0, and it is
  // listed as text.
  testsupport::WriteBytes(
      folder.File("VX11.DAT"),
      testsupport::BuildArchive(
          {{"CIKK.DAT", testsupport::ArticleData(lines)}, {"KEP.PCX", pcx}, {"URES.DAT", {}}}));
  const auto list = Pack({"list", folder.File("VX11.DAT")});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  const std::size_t articleSize = testsupport::ArticleData(lines).size();
  const std::size_t start = 17 + 3 * 21;
  EXPECT_EQ(
      Rows(list.out),
      (std::vector<std::vector<std::string>>{
          {"1", "CIKK.DAT", std::to_string(start), std::to_string(articleSize), "text"},
          {"2", "KEP.PCX", std::to_string(start + articleSize), std::to_string(pcx.size()), "PCX"},
          {"3", "URES.DAT", std::to_string(start + articleSize + pcx.size()), "0", "text"}}));
  const auto extract = Pack({"extract", folder.File("VX11.DAT"), "-o", folder.File("out")});
  ASSERT_EQ(extract.exitCode, 0) << extract.err;
  // The code-page bytes come back as UTF-8, and the two-byte line ends as a single newline.
  EXPECT_EQ(ReadText(folder.File("out/CIKK.DAT.txt")), "Első sor\n\nHarmadik űr\n");
  EXPECT_EQ(ReadText(folder.File("out/URES.DAT.txt")), "");
  EXPECT_EQ(testsupport::ReadBytes(folder.File("out/KEP.PCX")), pcx);
}

TEST(PackRoundTrip, TheSampleIssueArticlesComeBackByteForByte) {
  const fs::path articles = fs::path(VX11_SOURCE_DIR) / "issue" / "articles";
  // The articles are optional in a source tree, so their absence skips the test instead of failing
  // it.
  if (!fs::exists(articles)) GTEST_SKIP() << "no sample articles";
  testsupport::TempFolder folder;
  std::string manifest;
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(articles)) {
    if (entry.path().extension() != ".txt") continue;
    sources.push_back(entry.path());
  }
  // A directory is listed in no particular order, so sorting gives the same manifest on each
  // machine.
  std::sort(sources.begin(), sources.end());
  for (const fs::path& source : sources) {
    // An article's file stem becomes its entry name. A record has 12 name bytes and ".DAT" takes
    // four of them, which leaves eight for the stem.
    manifest += source.stem().string() + ".DAT article " + source.string() + "\n";
  }
  WriteText(folder.Path() / "manifest.txt", manifest);
  const auto build = Pack({"build", folder.File("manifest.txt"), "-o", folder.File("VX11.DAT")});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  ASSERT_EQ(Pack({"extract", folder.File("VX11.DAT"), "-o", folder.File("out")}).exitCode, 0);
  for (const fs::path& source : sources) {
    EXPECT_EQ(ReadText(folder.Path() / "out" / (source.stem().string() + ".DAT.txt")),
              ReadText(source))
        << source;
  }
  // Exit code 0 means that verify found no problem in the built archive.
  EXPECT_EQ(Pack({"verify", folder.File("VX11.DAT")}).exitCode, 0);
}

}  // namespace
