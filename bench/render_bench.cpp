// The renderer the window host and the screenshots share: a text mode frame, a mode 13h frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "archive/article_loading.h"
#include "hosts/common/display.h"
#include "pictures/pcx_decoder.h"
#include "pictures/picture.h"
#include "support/bench_machine.h"
#include "support/fixtures.h"
#include "viewer/page.h"

namespace {

using benchsupport::BenchMachine;
using benchsupport::SharedIssue;

// An article page with its status line, rendered at 720 x 400 with the pointer, as a window
// shows it.
void BM_RenderTextFrame(benchmark::State& state) {
  BenchMachine machine(SharedIssue().Path());
  Program& program = *machine.program;
  archive::LoadArticleLines(program, benchsupport::EntryIndex(program, benchsupport::kPageArticle));
  viewer::DrawStatusLine(program, false);
  viewer::DrawPage(program, 1);
  viewer::ShowPosition(program, 1);
  for (auto _ : state) {
    render::Frame frame = render::RenderDisplay(machine.pc, render::LiveFrame(0));
    benchmark::DoNotOptimize(frame.rgb.data());
  }
  state.SetItemsProcessed(state.iterations() * 720 * 400);
}
BENCHMARK(BM_RenderTextFrame)->Unit(benchmark::kMicrosecond);

// The picture decoded into mode 13h memory with its palette, rendered at 320 x 200.
void BM_RenderGraphicsFrame(benchmark::State& state) {
  BenchMachine machine(SharedIssue().Path());
  Program& program = *machine.program;
  pictures::SetGraphicsMode(program);
  const std::vector<std::uint8_t> pcx = benchsupport::PcxPicture();
  pictures::PcxDecoder decoder;
  decoder.ReadHeader(pcx);
  decoder.Decode(std::span(pcx).subspan(128),
                 [&](int row, const std::array<std::uint8_t, 320>& px) {
                   for (int x = 0; x < 320; ++x) {
                     machine.pc.Poke(0xA000, static_cast<std::uint16_t>(row * 320 + x), px[x]);
                   }
                 });
  const std::size_t palette = pcx.size() - 768;
  for (int i = 0; i < 256; ++i) {
    pictures::SetDacColour(program, static_cast<std::uint8_t>(i), pcx[palette + i * 3] / 4,
                           pcx[palette + i * 3 + 1] / 4, pcx[palette + i * 3 + 2] / 4);
  }
  for (auto _ : state) {
    render::Frame frame = render::RenderDisplay(machine.pc, render::LiveFrame(0));
    benchmark::DoNotOptimize(frame.rgb.data());
  }
  state.SetItemsProcessed(state.iterations() * 320 * 200);
}
BENCHMARK(BM_RenderGraphicsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
