// Finding a word across the sample issue (what F3 and Enter at the prompt do): time, heap at its
// peak and what is left on the heap afterwards.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "archive/archive.h"
#include "shell/search.h"
#include "shell/table_of_contents.h"
#include "support/bench_machine.h"
#include "support/heap_counter.h"

namespace {

using benchsupport::BenchMachine;

// The packed sample issue of the build; the benchmark is skipped without it.
std::filesystem::path SampleIssue() {
#ifdef VX11_SAMPLE_ISSUE
  return VX11_SAMPLE_ISSUE;
#else
  return {};
#endif
}

// A word of many articles ("hogy", 1), one of a few ("orult", 2) and one of none ("qqqq", 3).
void BM_SearchSampleIssue(benchmark::State& state) {
  const std::filesystem::path folder = SampleIssue();
  if (folder.empty() || !std::filesystem::exists(folder / "VX11.DAT")) {
    state.SkipWithError("no sample issue (build the issue target)");
    return;
  }
  static const char* const kWords[] = {"", "hogy", "orult", "qqqq"};
  const std::string word = kWords[state.range(0)];
  BenchMachine machine(folder);
  Program& program = *machine.program;
  shell::FillTableOfContents(program);
  const auto query = std::span(reinterpret_cast<const std::uint8_t*>(word.data()), word.size());
  std::size_t hits = 0;
  std::size_t peak = 0;
  std::size_t left = 0;
  for (auto _ : state) {
    const std::size_t before = benchsupport::Heap().liveBytes;
    benchsupport::ResetHeapPeak();
    {
      const auto found = shell::SearchIssue(program, query);
      hits = found.size();
      benchmark::DoNotOptimize(found.data());
    }
    peak = benchsupport::Heap().peakBytes - before;
    left = benchsupport::Heap().liveBytes - before;
  }
  std::uintmax_t issueBytes = std::filesystem::file_size(folder / "VX11.DAT");
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["heap_left_bytes"] = static_cast<double>(left);
  state.counters["issue_bytes"] = static_cast<double>(issueBytes);
}
BENCHMARK(BM_SearchSampleIssue)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
