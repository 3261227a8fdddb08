// DOS file names found in any letter case, and the rule between spellings that differ in case.
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

using testsupport::TempFolder;
using testsupport::WriteBytes;

TEST(FileNames, FoundInAnyCaseWithTheUpperCaseSpellingFirst) {
  struct Case {
    std::vector<std::string> present;
    const char* asked;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {{"VX11.DAT"}, "VX11.DAT", "VX11.DAT"},
      {{"vx11.dat"}, "VX11.DAT", "vx11.dat"},
      {{"Vx11.Cfg"}, "VX11.CFG", "Vx11.Cfg"},
      {{"vx11.kjl", "VX11.KJL"}, "VX11.KJL", "VX11.KJL"},
      {{"vx11.prn", "Vx11.prn"}, "vx11.prn", "vx11.prn"},  // no upper case: the one asked for
      {{"vX11.dat", "Vx11.dat"}, "VX11.DAT", "Vx11.dat"},  // then the first in byte order
      {{"VX11.DA"}, "VX11.DAT", std::nullopt},
      {{"VX11.DATA"}, "VX11.DAT", std::nullopt},
      {{}, "VX11.DAT", std::nullopt},
      {{"VX11.DAT"}, "", std::nullopt},
      {{"VX11.DAT"}, ".", std::nullopt},
      {{"VX11.DAT"}, "..", std::nullopt},
      {{"VX11.DAT"}, "../VX11.DAT", std::nullopt},
      {{"\xC3\xA9.DAT"}, "\xC3\x89.DAT", std::nullopt},  // only ASCII letters fold
  };
  for (const Case& c : cases) {
    TempFolder folder;
    for (const std::string& name : c.present) WriteBytes(folder.File(name), {1});
    EXPECT_EQ(platform::FindNameAnyCase(folder.Path().string(), c.asked), c.found)
        << c.asked << " among " << c.present.size();
  }
}

TEST(FileNames, FoldersAndLinksMatchTooAndAMissingFolderFindsNothing) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("vx11.cfg"));
  std::filesystem::create_symlink("/nonexistent", folder.File("Vx11.Kjl"));
  // The caller decides what a folder or a link in a file's place means; the name is found.
  EXPECT_EQ(platform::FindNameAnyCase(folder.Path().string(), "VX11.CFG"), "vx11.cfg");
  EXPECT_EQ(platform::FindNameAnyCase(folder.Path().string(), "VX11.KJL"), "Vx11.Kjl");
  EXPECT_EQ(platform::FindNameAnyCase(folder.File("missing"), "VX11.DAT"), std::nullopt);
}

TEST(FileNames, UpperCaseNameFoldsOnlyAsciiLetters) {
  EXPECT_EQ(platform::UpperCaseName("vx11.kjl"), "VX11.KJL");
  EXPECT_EQ(platform::UpperCaseName("a\xC3\xA9z-1"), "A\xC3\xA9Z-1");
}

}  // namespace
