// Loading a 32767-line article (what OpenArticle does before the viewer starts): time and heap.
#include <benchmark/benchmark.h>

#include "archive/article_loading.h"
#include "support/bench_machine.h"
#include "support/fixtures.h"
#include "support/heap_counter.h"
#include "viewer/open_article.h"

namespace {

using benchsupport::BenchMachine;
using benchsupport::SharedIssue;

// Open the archive, seek, read the entry in 8096-byte chunks, split and decode every line into
// the line store, close; then release it, as leaving the viewer does. The heap counters are
// the peak of live bytes above what was live before the load, and the allocations it made.
void BM_LoadArticleLines(benchmark::State& state) {
  BenchMachine machine(SharedIssue().Path());
  Program& program = *machine.program;
  const int index = benchsupport::EntryIndex(program, benchsupport::kBigArticle);
  std::size_t peak = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    const std::size_t before = benchsupport::Heap().liveBytes;
    benchsupport::ResetHeapPeak();
    archive::LoadArticleLines(program, index);
    const benchsupport::HeapFigures heap = benchsupport::Heap();
    peak = heap.peakBytes - before;
    allocations = heap.allocations;
    benchmark::DoNotOptimize(program.archive.LineCount);
    archive::ReleaseArticle(program);
  }
  archive::LoadArticleLines(program, index);
  if (program.archive.LineCount != benchsupport::kBigArticleLines) {
    state.SkipWithError("the article did not load whole");
  }
  state.counters["lines"] = program.archive.LineCount;
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["bytes_per_line"] = static_cast<double>(peak) / program.archive.LineCount;
  state.counters["line_record_bytes"] = sizeof(archive::TextLine);
  archive::ReleaseArticle(program);
}
BENCHMARK(BM_LoadArticleLines)->Unit(benchmark::kMillisecond);

}  // namespace
