// The terminal host's output for one line of scrolling: the page composed into cells, and the
// screen writer's difference between two frames turned into bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "archive/article_loading.h"
#include "hosts/terminal/page_compose.h"
#include "hosts/terminal/screen_writer.h"
#include "support/bench_machine.h"
#include "support/fixtures.h"
#include "viewer/page.h"

namespace {

using benchsupport::BenchMachine;
using benchsupport::SharedIssue;

// The text page of an article with its top line at `top`, the status line below it.
std::vector<std::uint8_t> ArticlePage(BenchMachine& machine, std::int16_t top) {
  Program& program = *machine.program;
  viewer::DrawStatusLine(program, false);
  viewer::DrawPage(program, top);
  viewer::ShowPosition(program, top);
  const auto page = machine.pc.TextPage();
  return {page.begin(), page.end()};
}

struct ScrollFrames {
  terminal::Grid before;
  terminal::Grid after;
  std::vector<std::uint8_t> afterPage;
};

// Two frames one Down key apart, in an 80 x 25 terminal, with the mouse pointer in the middle
// of the page (where the driver puts it at start) staying where it is.
ScrollFrames MakeScrollFrames() {
  BenchMachine machine(SharedIssue().Path());
  Program& program = *machine.program;
  archive::LoadArticleLines(program, benchsupport::EntryIndex(program, benchsupport::kPageArticle));
  const std::vector<std::uint8_t> first = ArticlePage(machine, 10);
  ScrollFrames frames;
  frames.afterPage = ArticlePage(machine, 11);
  archive::ReleaseArticle(program);
  constexpr int kPointerCell = (100 / 8) * 80 + 320 / 8;
  frames.before = terminal::Grid(80, 25);
  frames.after = terminal::Grid(80, 25);
  terminal::ComposeTextPage(first, kPointerCell, {}, frames.before);
  terminal::ComposeTextPage(frames.afterPage, kPointerCell, {}, frames.after);
  return frames;
}

terminal::WriterConfig Config(terminal::ColourDepth depth) {
  terminal::WriterConfig config;
  config.depth = depth;
  config.scrollRegion = true;  // as xterm's description says
  return config;
}

// ScreenWriter::Update from the frame before the key to the frame after it.
void BM_TerminalScrollLine(benchmark::State& state) {
  const ScrollFrames frames = MakeScrollFrames();
  const auto depth = static_cast<terminal::ColourDepth>(state.range(0));
  terminal::ScreenWriter writer(Config(depth));
  terminal::Grid shown;
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    shown = frames.before;
    out.clear();
    state.ResumeTiming();
    writer.Update(shown, frames.after, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TerminalScrollLine)
    ->Arg(static_cast<int>(terminal::ColourDepth::TrueColour))
    ->Arg(static_cast<int>(terminal::ColourDepth::Xterm256))
    ->Arg(static_cast<int>(terminal::ColourDepth::Ansi16))
    ->ArgName("depth");

// The whole of one frame's work in the host: the page composed into cells, then the writer.
void BM_TerminalFrame(benchmark::State& state) {
  const ScrollFrames frames = MakeScrollFrames();
  terminal::ScreenWriter writer(Config(terminal::ColourDepth::TrueColour));
  terminal::Grid shown;
  terminal::Grid target(80, 25);
  std::string out;
  constexpr int kPointerCell = (100 / 8) * 80 + 320 / 8;
  for (auto _ : state) {
    state.PauseTiming();
    shown = frames.before;
    out.clear();
    state.ResumeTiming();
    terminal::ComposeTextPage(frames.afterPage, kPointerCell, {}, target);
    writer.Update(shown, target, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_TerminalFrame);

}  // namespace
