// The README's screenshots (docs/screenshots) show what the reader shows today: the headless
// reader runs their script on the sample issue and each dump matches its picture, pixel for
// pixel. `make screenshots` makes them again after a change to what the reader shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/golden_png.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

#ifdef VX11_SAMPLE_ISSUE
TEST(Screenshots, TheReadmesPicturesShowWhatTheReaderShowsToday) {
  if (!rendertest::PngSupported()) GTEST_SKIP() << "this build writes no PNG files";
  testsupport::TempFolder folder;
  fs::copy_file(fs::path(VX11_SAMPLE_ISSUE) / "VX11.DAT", folder.Path() / "VX11.DAT");
  const fs::path shots = fs::path(VX11_SOURCE_DIR) / "docs" / "screenshots";
  const testsupport::RunResult run = testsupport::RunScript(
      folder, testsupport::ReadText((shots / "screenshots.script").string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"menu", "article", "picture"}) {
    const auto shown = render::ReadPng(folder.File(std::string(name) + ".png"));
    const auto kept = render::ReadPng((shots / (std::string(name) + ".png")).string());
    ASSERT_TRUE(shown.has_value()) << name;
    ASSERT_TRUE(kept.has_value()) << "docs/screenshots/" << name << ".png is missing";
    const rendertest::FrameDifference difference = rendertest::Compare(*shown, *kept);
    EXPECT_EQ(difference.count, 0)
        << "docs/screenshots/" << name << ".png is not what the reader shows today (first at "
        << difference.firstX << ", " << difference.firstY << "): make screenshots";
  }
}
#endif

}  // namespace
