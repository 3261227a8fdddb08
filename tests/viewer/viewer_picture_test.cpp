// Tests of the picture key with a real picture in the archive: shown, then the viewer's screen
// rebuilt on the same top line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive.h"
#include "settings/charset.h"
#include "support/archive_builder.h"
#include "support/pcx_fixture.h"
#include "support/scenario.h"
#include "viewer/viewer_fixture.h"

namespace viewer {
namespace {

using testsupport::NumberedLine;
using testsupport::PrepareViewer;
using testsupport::ReadBytes;
using testsupport::RowText;
using testsupport::RunViewer;
using testsupport::ShownTopLine;
using testsupport::TempFolder;
using testsupport::TestMachine;
using testsupport::ViewerCall;

// A 320 x 200 picture whose row y is colour y + 1, with colour c = (4c, 2c, c) in the palette.
std::vector<std::uint8_t> StripedPicture() {
  // Colour 0 is left out on purpose of the sum: row 0 becomes 1 and row 199 becomes 200, so a
  // blank screen cannot pass for the picture.
  return testsupport::MakePcx([](int, int y) { return static_cast<std::uint8_t>(y + 1); },
                              [](int c) {
                                // The three parts differ, so colour and grey can be told apart in
                                // the dump. The cast wraps at 256: colour 40 gives 160, 80, 40,
                                // but colour 64 gives 0, 128, 64.
                                return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(4 * c),
                                                                   static_cast<std::uint8_t>(2 * c),
                                                                   static_cast<std::uint8_t>(c)};
                              });
}

TEST(ViewerPicture, TheKKeyShowsThePictureAndRebuildsTheViewer) {
  for (const std::uint8_t displayMode : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "DisplayMode " << int(displayMode));
    TempFolder folder;
    testsupport::WriteBytes(folder.File("VX11.DAT"),
                            testsupport::BuildArchive({{"AUTO2.PCX", StripedPicture()}}));
    platform::PcConfig config;
    config.directory = folder.Path();
    const std::string vga = folder.File("shown.vga");
    // PgDn first moves the top line off 1, so the rebuilt screen has a position to lose. The dump
    // must come before Space, which ends the picture; Esc then leaves the viewer.
    TestMachine m(
        "key PgDn\nkey K\nwait 50\nvga " + vga + "\nkey Space\nwait 100\nkey Esc\nwait 100\n",
        config);
    Program& p = *m.program;
    archive::InitArchive(p);
    PrepareViewer(p, 100);
    p.settings.VgaFlag = 1;
    p.settings.DisplayMode = displayMode;
    // The same number is loaded into the reference machine below, which makes the two fonts
    // comparable.
    p.settings.CharsetNo = 3;
    ViewerCall call;
    call.title = "A kiberbolt";
    call.pictureName = "AUTO2.PCX";
    ASSERT_TRUE(RunViewer(p, call).returned);

    // While it was shown: the rows in mode 13h memory, the palette faded in, grey in monochrome.
    const auto shown = ReadBytes(vga);
    // One byte for each of the 320 * 200 pixels, then 256 palette entries of three bytes.
    ASSERT_EQ(shown.size(), 64000u + 768u);
    EXPECT_EQ(shown[0], 1);
    // A pixel lies at row * 320 + column, so this is the middle of row 100, colour 101.
    EXPECT_EQ(shown[100 * 320 + 160], 101);
    EXPECT_EQ(shown[199 * 320 + 319], 200);
    const std::size_t dac = 64000 + 3 * 40;  // colour 40 = (160, 80, 40)
    if (displayMode == 0) {
      // Only the order of the three parts is compared, so the check holds whatever scale the
      // palette is stored in.
      EXPECT_GT(shown[dac], shown[dac + 1]);
      EXPECT_GT(shown[dac + 1], shown[dac + 2]);
    } else {
      EXPECT_EQ(shown[dac], shown[dac + 1]);
      EXPECT_EQ(shown[dac + 1], shown[dac + 2]);
      // Three equal zeros would pass as grey too, so black has to be ruled out.
      EXPECT_GT(shown[dac], 0);
    }

    // Afterwards: text mode with the font, pointer shown, cursor hidden, the screen rebuilt.
    EXPECT_EQ(p.pc.VideoMode(), 3);
    // A second machine that has done nothing but load the charset gives the font to expect.
    TestMachine reference;
    settings::LoadCharset(*reference.program, 3);
    EXPECT_EQ(p.pc.Font(), reference.pc.Font());
    EXPECT_TRUE(p.pc.MousePointerVisible());
    EXPECT_FALSE(p.pc.CursorVisible());
    const std::string bar = RowText(p, 1);
    // Index 68 leaves the last 12 of 80 columns: the 11 characters of the title and a blank.
    EXPECT_EQ(bar.substr(68), "A kiberbolt ");
    EXPECT_EQ(bar.substr(0, 16), " Vexmorandil XI.");
    EXPECT_EQ(RowText(p, 25, 50, 54), "\xAEK\x82p\xAF");
    EXPECT_EQ(RowText(p, 25, 40, 45), "Vissza");
    EXPECT_EQ(ShownTopLine(p), 21);
    EXPECT_EQ(RowText(p, 2, 1, 9), NumberedLine(21));
    EXPECT_EQ(RowText(p, 24, 1, 9), NumberedLine(43));
    EXPECT_EQ(screen::AttrAt(p, 1, 2), p.settings.Scheme.CharColours['L']);
  }
}

TEST(ViewerPicture, WithoutAMouseThePictureStillShows) {
  TempFolder folder;
  testsupport::WriteBytes(folder.File("VX11.DAT"),
                          testsupport::BuildArchive({{"HAJOS.PCX", StripedPicture()}}));
  platform::PcConfig config;
  config.directory = folder.Path();
  config.mousePresent = false;
  const std::string vga = folder.File("shown.vga");
  // Here the key is a small k and Enter ends the picture. The Down after it shows that the viewer
  // reads keys again: the top line goes from 1 to 2.
  TestMachine m(
      "key k\nwait 50\nvga " + vga + "\nkey Enter\nwait 100\nkey Down\nkey Esc\nwait 100\n",
      config);
  Program& p = *m.program;
  archive::InitArchive(p);
  PrepareViewer(p, 40, false);
  p.settings.VgaFlag = 1;
  p.settings.CharsetNo = 1;
  ViewerCall call;
  call.pictureName = "HAJOS.PCX";
  ASSERT_TRUE(RunViewer(p, call).returned);
  // at() throws on a dump that is missing or too short, so the test fails instead of reading past
  // the end.
  EXPECT_EQ(ReadBytes(vga).at(50 * 320), 51);
  EXPECT_EQ(ShownTopLine(p), 2);
  EXPECT_EQ(p.pc.VideoMode(), 3);
}

}  // namespace
}  // namespace viewer
