// The viewer's drawing: one page of an article, and the position on the status line.
#include <benchmark/benchmark.h>

#include "archive/article_loading.h"
#include "support/bench_machine.h"
#include "support/fixtures.h"
#include "viewer/page.h"

namespace {

using benchsupport::BenchMachine;
using benchsupport::SharedIssue;

// One Down key's drawing: the page from a top line one below the last one drawn, so every row
// changes. The argument is the top line: DrawPage walks the line list from the first line to
// it, so a page deep in a long article costs more than the first.
void BM_DrawPage(benchmark::State& state) {
  BenchMachine machine(SharedIssue().Path());
  Program& program = *machine.program;
  const bool big = state.range(0) > 400;
  archive::LoadArticleLines(
      program, benchsupport::EntryIndex(
                   program, big ? benchsupport::kBigArticle : benchsupport::kPageArticle));
  auto top = static_cast<std::int16_t>(state.range(0));
  viewer::DrawPage(program, top);
  bool down = true;
  for (auto _ : state) {
    top = static_cast<std::int16_t>(top + (down ? 1 : -1));
    down = !down;
    viewer::DrawPage(program, top);
  }
  benchmark::DoNotOptimize(machine.pc.Version());
  archive::ReleaseArticle(program);
}
BENCHMARK(BM_DrawPage)->Arg(1)->Arg(300)->Arg(16000)->Arg(32744);

void BM_ShowPosition(benchmark::State& state) {
  BenchMachine machine(SharedIssue().Path());
  Program& program = *machine.program;
  archive::LoadArticleLines(program, benchsupport::EntryIndex(program, benchsupport::kPageArticle));
  std::int16_t top = 1;
  for (auto _ : state) {
    top = static_cast<std::int16_t>(top % 378 + 1);
    viewer::ShowPosition(program, top);
  }
  benchmark::DoNotOptimize(machine.pc.Version());
  archive::ReleaseArticle(program);
}
BENCHMARK(BM_ShowPosition);

}  // namespace
