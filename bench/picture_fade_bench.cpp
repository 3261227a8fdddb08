// What one picture's fade costs a terminal: the sixel or kitty images of its 16 steps in and
// 16 steps out, as the terminal host writes them for an 80 x 25 terminal of 8 x 16 cells.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/graphics_mode.h"
#include "hosts/terminal/picture_image.h"
#include "pictures/pcx_decoder.h"
#include "pictures/picture.h"
#include "support/fixtures.h"

namespace {

constexpr int kFadeSteps = 16;  // as ShowPicture fades
constexpr int kTerminalColumns = 80;
constexpr int kTerminalRows = 25;
constexpr terminal::CellPixels kCell{8, 16};
constexpr std::size_t kPaletteBytes = 768;

struct DecodedPicture {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(320 * 200);
  std::vector<std::uint8_t> palette;  // 8 bits a component, as the file holds it
};

DecodedPicture DecodeBenchPicture() {
  const std::vector<std::uint8_t> pcx = benchsupport::PcxPicture();
  DecodedPicture picture;
  pictures::PcxDecoder decoder;
  decoder.ReadHeader(pcx);
  decoder.Decode(std::span(pcx).subspan(128),
                 [&](int row, const std::array<std::uint8_t, 320>& px) {
                   std::copy(px.begin(), px.end(), picture.pixels.begin() + row * 320);
                 });
  picture.palette.assign(pcx.end() - kPaletteBytes, pcx.end());
  return picture;
}

// The DAC at one step of the fade (six bits a component).
std::vector<std::uint8_t> DacAt(const std::vector<std::uint8_t>& palette, int step) {
  std::vector<std::uint8_t> dac(kPaletteBytes);
  for (std::size_t i = 0; i < kPaletteBytes; ++i) dac[i] = pictures::FadeValue(palette[i], step);
  return dac;
}

// Every step's image in `mode`, in and out; the counters are the fade's bytes in all and its
// largest image.
void BM_PictureFadeBytes(benchmark::State& state) {
  const auto mode = static_cast<terminal::GraphicsMode>(state.range(0));
  const DecodedPicture picture = DecodeBenchPicture();
  const terminal::PictureArea area =
      terminal::ImageArea(mode, kTerminalColumns, kTerminalRows, 2.0);
  std::vector<int> steps;
  for (int step = 1; step <= kFadeSteps; ++step) steps.push_back(step);
  for (int step = kFadeSteps - 1; step >= 0; --step) steps.push_back(step);
  std::size_t fadeBytes = 0;
  std::size_t largest = 0;
  for (auto _ : state) {
    fadeBytes = 0;
    largest = 0;
    for (int step : steps) {
      const std::vector<std::uint8_t> rgb =
          terminal::PictureRgb(picture.pixels, DacAt(picture.palette, step));
      const std::string image = terminal::EncodeImage(mode, rgb, area.width, area.rows, kCell);
      fadeBytes += image.size();
      largest = std::max(largest, image.size());
    }
  }
  state.counters["fade_bytes"] = static_cast<double>(fadeBytes);
  state.counters["largest_image_bytes"] = static_cast<double>(largest);
  state.counters["images"] = static_cast<double>(steps.size());
}
BENCHMARK(BM_PictureFadeBytes)
    ->ArgName("mode")
    ->Arg(static_cast<int>(terminal::GraphicsMode::Sixel))
    ->Arg(static_cast<int>(terminal::GraphicsMode::Kitty))
    ->Unit(benchmark::kMillisecond);

}  // namespace
