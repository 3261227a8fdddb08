// extract writes only inside its folder: unsafe names refused, links never followed, files kept.
#include <gtest/gtest.h>

#include "support/pcx_fixture.h"
#include "vx11pack/pack_test_support.h"

namespace {

using packtest::Bytes;
using packtest::FilesIn;
using packtest::Pack;
using packtest::ReadText;
using testsupport::ArticleData;
using testsupport::BuildArchive;
namespace fs = std::filesystem;

// Each archive pairs one bad name with GOOD.DAT: the bad entry is refused with its reason, the
// good one is still extracted, and the run ends with 1.
TEST(PackExtract, RefusesNamesThatAreNoPlainFileName) {
  struct Case {
    std::string name;
    const char* reason;
  };
  // The reason that follows 'not extracted: ' shows which rule is met first. A slash goes before
  // dots, as 'A/../../X' shows, and '..' is caught for its first character, so it takes 'X..' to
  // reach the rule on two dots.
  const Case cases[] = {
      {"../ESCAPE", "the name holds a '/' or '\\'"},
      {"A/../../X", "the name holds a '/' or '\\'"},
      {"SUB/FILE", "the name holds a '/' or '\\'"},
      {"A\\B", "the name holds a '/' or '\\'"},
      {"..", "the name begins with '.'"},
      {"X..", "the name holds \"..\""},
      {".PROFILE", "the name begins with '.'"},
      {"BELL\x07", "the name holds a control byte"},
      {"NEW\nLINE", "the name holds a control byte"},
      {"", "the name is empty"},
  };
  for (const Case& c : cases) {
    testsupport::TempFolder folder;
    testsupport::WriteBytes(
        folder.File("VX11.DAT"),
        BuildArchive({{c.name, ArticleData({"bad"})}, {"GOOD.DAT", ArticleData({"good"})}}));
    // The output folder lies two levels deep and does not exist yet, so extract has to make both.
    // The depth serves the checks below: from a/b, both '../ESCAPE' and 'A/../../X' would land in
    // a, where the last check would find them.
    const auto run = Pack({"extract", folder.File("VX11.DAT"), "-o", folder.File("a/b")});
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_NE(run.err.find(std::string("not extracted: ") + c.reason), std::string::npos)
        << c.name << "\n"
        << run.err;
    // Only the good entry and the manifest, and nothing beside the folder.
    EXPECT_EQ(FilesIn(folder.File("a/b")),
              (std::vector<std::string>{"GOOD.DAT.txt", "vx11pack.manifest"}))
        << c.name;
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"VX11.DAT", "a"})) << c.name;
    EXPECT_EQ(FilesIn(folder.File("a")), std::vector<std::string>{"b"}) << c.name;
  }
}

TEST(PackExtract, NeverWritesThroughALinkOrOverAFile) {
  testsupport::TempFolder folder;
  testsupport::WriteBytes(folder.File("VX11.DAT"),
                          BuildArchive({{"ART.DAT", ArticleData({"new"})}}));
  fs::create_directories(folder.File("out"));
  packtest::WriteText(folder.File("outside.txt"), "precious\n");
  // The link has the very name extract would write, so a tool that simply opened it for writing
  // would overwrite outside.txt.
  fs::create_symlink(folder.File("outside.txt"), folder.File("out/ART.DAT.txt"));

  const auto run = Pack({"extract", folder.File("VX11.DAT"), "ART.DAT", "-o", folder.File("out")});
  EXPECT_EQ(run.exitCode, 1);
  // The link counts as a file that is already there. The message is compared whole, so it must
  // give the folder and the count of 1.
  EXPECT_EQ(run.err,
            "vx11pack: " + folder.File("out") +
                " holds 1 of the files already; it was kept (add --force to replace it)\n");
  EXPECT_EQ(ReadText(folder.File("outside.txt")), "precious\n");

  // --force replaces the link itself, never the file it points to.
  const auto forced =
      Pack({"extract", folder.File("VX11.DAT"), "ART.DAT", "-o", folder.File("out"), "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_FALSE(fs::is_symlink(folder.File("out/ART.DAT.txt")));
  EXPECT_EQ(ReadText(folder.File("out/ART.DAT.txt")), "new\n");
  EXPECT_EQ(ReadText(folder.File("outside.txt")), "precious\n");

  // An ordinary file is kept too, unless --force.
  packtest::WriteText(folder.File("out/ART.DAT.txt"), "mine\n");
  EXPECT_EQ(
      Pack({"extract", folder.File("VX11.DAT"), "ART.DAT", "-o", folder.File("out")}).exitCode, 1);
  EXPECT_EQ(ReadText(folder.File("out/ART.DAT.txt")), "mine\n");
}

TEST(PackExtract, NamedEntriesOnlyAndTheLastOfEqualNames) {
  testsupport::TempFolder folder;
  // A hex escape takes in every hex digit that follows it; this one stops after A7 because S is
  // not one.
  testsupport::WriteBytes(folder.File("VX11.DAT"),
                          BuildArchive({{"SAME.DAT", ArticleData({"first"})},
                                        {"OTHER.DAT", ArticleData({"other"})},
                                        {"SAME.DAT", ArticleData({"second"})},
                                        {"\xA7SZ.DAT", ArticleData({"autumn"})}}));  // Ő
  const auto some =
      Pack({"extract", folder.File("VX11.DAT"), "SAME.DAT", "-o", folder.File("some")});
  EXPECT_EQ(some.exitCode, 0) << some.err;
  // Asking for entries by name writes no manifest. Of the two SAME.DAT entries the later one is
  // taken.
  EXPECT_EQ(FilesIn(folder.File("some")), std::vector<std::string>{"SAME.DAT.txt"});
  EXPECT_EQ(ReadText(folder.File("some/SAME.DAT.txt")), "second\n");

  // Names are matched exactly, so lower case finds nothing, and that is a problem with exit status
  // 1.
  const auto unknown =
      Pack({"extract", folder.File("VX11.DAT"), "same.dat", "-o", folder.File("none")});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("no entry named 'same.dat'"), std::string::npos);

  // The hidden first SAME.DAT is mentioned on standard error but is no failure: the status stays
  // 0.
  const auto all = Pack({"extract", folder.File("VX11.DAT"), "-o", folder.File("all")});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_NE(all.err.find("entry 1 'SAME.DAT' is hidden by entry 3 of the same name"),
            std::string::npos)
      << all.err;
  EXPECT_EQ(ReadText(folder.File("all/SAME.DAT.txt")), "second\n");
  // SAME.DAT comes after OTHER.DAT because the copy that counts is entry 3, not entry 1. Names are
  // padded to 12 characters and a space follows; ŐSZ.DAT has 7 characters and gets 6 blanks,
  // although Ő takes two bytes in UTF-8.
  EXPECT_EQ(ReadText(folder.File("all/vx11pack.manifest")),
            "# Entries of VX11.DAT, in directory order.\n"
            "OTHER.DAT    article  OTHER.DAT.txt\n"
            "SAME.DAT     article  SAME.DAT.txt\n"
            "ŐSZ.DAT      article  ŐSZ.DAT.txt\n");
}

TEST(PackExtract, ReportsEntriesOutsideTheFile) {
  testsupport::TempFolder folder;
  testsupport::ArchiveEntry broken{"BROKEN.DAT", ArticleData({"x"})};
  // The size recorded for the entry becomes 1000 while its data is far shorter, so its end lies
  // past the end of the file.
  broken.sizeOverride = 1000;
  testsupport::WriteBytes(folder.File("VX11.DAT"), BuildArchive({broken}));
  const auto run = Pack({"extract", folder.File("VX11.DAT"), "-o", folder.File("out")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("entry 1 'BROKEN.DAT' not extracted: its data lies outside the file"),
            std::string::npos)
      << run.err;
}

// One run never writes a file twice: an entry whose file an earlier entry of the same run wrote
// is refused, with or without --force, and the manifest lists only what was extracted, so it
// still builds.
TEST(PackExtract, AnEntryNeverReplacesAFileTheSameRunWrote) {
  // A readable picture, since the rebuild at the end has to accept it: each pixel's value is its
  // column, and the palette is a grey ramp.
  const auto picture = testsupport::MakePcx([](int x, int) { return static_cast<std::uint8_t>(x); },
                                            [](int c) {
                                              const auto v = static_cast<std::uint8_t>(c);
                                              return std::array<std::uint8_t, 3>{v, v, v};
                                            });
  struct Case {
    const char* what;
    std::vector<testsupport::ArchiveEntry> entries;
    std::string clash;     // the file the later entry wanted
    std::string kept;      // what the first writer left in it
    std::string manifest;  // the lines of the extracted manifest after its comment
  };
  // An article goes to its name with '.txt' added. A picture takes two files, one under its own
  // name, which the manifest lists, and one with '.png' added. So picture P occupies P and P.png,
  // and the later entry P.png finds its file taken.
  const Case cases[] = {
      {"article A, then picture A.txt",
       {{"A", ArticleData({"first"})}, {"A.txt", picture}},
       "A.txt",
       "first\n",
       "A            article  A.txt\n"},
      {"picture P, then picture P.png",
       {{"P", picture}, {"P.png", picture}},
       "P.png",
       "",
       "P            picture  P\n"},
      {"picture Q.txt, then article Q",
       {{"Q.txt", picture}, {"Q", ArticleData({"second"})}},
       "Q.txt",
       "",
       "Q.txt        picture  Q.txt\n"},
  };
  for (const Case& c : cases) {
    // --force replaces files from before the run, not those the run itself wrote, so both rounds
    // must end the same way.
    for (const bool force : {false, true}) {
      testsupport::TempFolder folder;
      testsupport::WriteBytes(folder.File("VX11.DAT"), BuildArchive(c.entries));
      std::vector<std::string> args = {"extract", folder.File("VX11.DAT"), "-o",
                                       folder.File("out")};
      if (force) args.push_back("--force");
      const auto run = Pack(args);
      EXPECT_EQ(run.exitCode, 1) << c.what;
      EXPECT_NE(run.err.find(c.clash + ": written already for an earlier entry"), std::string::npos)
          << c.what << "\n"
          << run.err;
      // An empty text means the content is not compared, as where a picture came first; the
      // message checked above still shows that the earlier entry kept the file.
      if (!c.kept.empty()) {
        EXPECT_EQ(ReadText(folder.File("out/" + c.clash)), c.kept) << c.what;
      }
      const std::string manifest = ReadText(folder.File("out/vx11pack.manifest"));
      // The first line, a comment, is cut off; what remains must be the earlier entry alone.
      EXPECT_EQ(manifest.substr(manifest.find('\n') + 1), c.manifest) << c.what;
      // The manifest's paths are relative to its own folder, so the build finds the extracted
      // sources in out.
      const auto rebuild =
          Pack({"build", folder.File("out/vx11pack.manifest"), "-o", folder.File("AGAIN.DAT")});
      EXPECT_EQ(rebuild.exitCode, 0) << c.what << "\n" << rebuild.err;
    }
  }
}

// A name that begins with '#' would make its manifest line a comment: it is written "\#...".
TEST(PackExtract, ANameThatBeginsWithAHashSurvivesTheManifest) {
  testsupport::TempFolder folder;
  testsupport::WriteBytes(folder.File("VX11.DAT"), BuildArchive({{"#NOTE", ArticleData({"note"})},
                                                                 {"B#", ArticleData({"b"})}}));
  const auto run = Pack({"extract", folder.File("VX11.DAT"), "-o", folder.File("out")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string manifest = ReadText(folder.File("out/vx11pack.manifest"));
  // The newline at the start of the search pins the name to the beginning of a line. The backslash
  // counts in the padding: '\#NOTE' has 6 characters, so 7 blanks follow it. 'B#' needs no
  // backslash, as its # is not first.
  EXPECT_NE(manifest.find("\n\\#NOTE       article  #NOTE.txt\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("\nB#           article  B#.txt\n"), std::string::npos) << manifest;
  const auto rebuild =
      Pack({"build", folder.File("out/vx11pack.manifest"), "-o", folder.File("AGAIN.DAT")});
  // Asserted, because without the new archive there would be nothing to compare.
  ASSERT_EQ(rebuild.exitCode, 0) << rebuild.err;
  // Equal bytes show that the build took the backslash off again and kept the order and the text
  // of both entries.
  EXPECT_EQ(testsupport::ReadBytes(folder.File("AGAIN.DAT")),
            BuildArchive({{"#NOTE", ArticleData({"note"})}, {"B#", ArticleData({"b"})}}));
}

}  // namespace
