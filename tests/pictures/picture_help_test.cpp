// The help box over a picture on a Pc: its letters can be told from the box on any palette, and
// the picture and its palette are back as they were once the help has closed.
#include "pictures/picture_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pictures/picture.h"
#include "platform/page_sizes.h"
#include "platform/pc.h"
#include "platform/pc_keys.h"
#include "program.h"

namespace {

using Palette = std::array<std::uint8_t, platform::kDacBytes>;

// Keeps what the screen shows while the help waits for its key, then gives the key.
class SnapshotHost : public platform::Host {
 public:
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc& pc, platform::Deadline deadline) override {
    if (pc.CurrentWait() != platform::WaitKind::None && !keyGiven) {
      shownPixels.assign(pc.GraphicsMemory().begin(), pc.GraphicsMemory().end());
      shownPalette = pc.Dac();
      pc.PushKey(platform::CharacterKey('x'));
      keyGiven = true;
    }
    if (deadline > now) now = deadline;
  }
  platform::Clock::time_point Now() const override { return now; }

  std::vector<std::uint8_t> shownPixels;
  Palette shownPalette{};
  bool keyGiven = false;
  platform::Clock::time_point now{};
};

// How light a DAC colour looks, 0..63: the components weighted as the eye weighs them.
double Luminance(const Palette& dac, std::uint8_t index) {
  return (299.0 * dac[index * 3] + 587.0 * dac[index * 3 + 1] + 114.0 * dac[index * 3 + 2]) /
         1000.0;
}

struct PaletteCase {
  const char* name;
  std::function<std::array<std::uint8_t, 3>(int)> colour;  // DAC values 0..63 of entry i
  bool hasContrast;  // the palette itself holds a dark and a light colour
};

void PrintTo(const PaletteCase& paletteCase, std::ostream* out) { *out << paletteCase.name; }

class PictureHelpOnPalette : public testing::TestWithParam<PaletteCase> {};

TEST_P(PictureHelpOnPalette, LettersStandOutFromTheBoxAndThePictureComesBackWhole) {
  const PaletteCase& param = GetParam();
  SnapshotHost host;
  platform::Pc pc(host, platform::PcConfig{});
  Program program{pc};
  pictures::SetGraphicsMode(program);
  for (int i = 0; i < 256; ++i) {
    const auto rgb = param.colour(i);
    pictures::SetDacColour(program, static_cast<std::uint8_t>(i), rgb[0], rgb[1], rgb[2]);
  }
  // The picture: colour 7, with a band of every colour along its top rows.
  for (int i = 0; i < platform::kGraphicsBytes; ++i) {
    const std::uint8_t colour = i < 256 * 4 ? static_cast<std::uint8_t>(i % 256) : 7;
    pc.Poke(platform::kGraphicsSegment, static_cast<std::uint16_t>(i), colour);
  }
  const std::vector<std::uint8_t> picture(pc.GraphicsMemory().begin(), pc.GraphicsMemory().end());
  const Palette palette = pc.Dac();

  pictures::ShowHelpOverPicture(program);

  ASSERT_TRUE(host.keyGiven);
  // The box and its letters are the pixels the help changed; as shown, the lightest of them
  // must stand well apart from the darkest.
  double darkest = 64, lightest = -1;
  int changed = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (host.shownPixels[i] == picture[i]) continue;
    ++changed;
    const double light = Luminance(host.shownPalette, host.shownPixels[i]);
    darkest = std::min(darkest, light);
    lightest = std::max(lightest, light);
  }
  EXPECT_GT(changed, 1000);
  EXPECT_GE(lightest - darkest, 32.0) << "the letters look like the box";
  // A palette with contrast of its own is left as it is while the help shows.
  if (param.hasContrast) {
    EXPECT_EQ(host.shownPalette, palette);
  }

  EXPECT_EQ(std::vector<std::uint8_t>(pc.GraphicsMemory().begin(), pc.GraphicsMemory().end()),
            picture);
  EXPECT_EQ(pc.Dac(), palette);
}

std::array<std::uint8_t, 3> Grey(int level) {
  const auto v = static_cast<std::uint8_t>(level);
  return {v, v, v};
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, PictureHelpOnPalette,
    testing::Values(
        PaletteCase{"GreyRamp", [](int i) { return Grey(i / 4); }, true},
        PaletteCase{"AllTheSameGrey", [](int) { return Grey(32); }, false},
        PaletteCase{"AllBlack", [](int) { return Grey(0); }, false},
        PaletteCase{"AllWhite", [](int) { return Grey(63); }, false},
        // Light only from blue: the darkest and brightest entries are black and full blue,
        // which the eye can hardly tell apart.
        PaletteCase{"BlueRamp",
                    [](int i) {
                      return std::array<std::uint8_t, 3>{0, 0, static_cast<std::uint8_t>(i / 4)};
                    },
                    false}),
    [](const testing::TestParamInfo<PaletteCase>& info) { return std::string(info.param.name); });

}  // namespace
