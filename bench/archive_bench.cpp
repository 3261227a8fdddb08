// The archive's hot paths: decoding one stored line, and reading the 100-entry directory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "archive/archive.h"
#include "support/bench_machine.h"
#include "support/fixtures.h"

namespace {

using benchsupport::BenchMachine;
using benchsupport::SharedIssue;

// A stored line of `length` bytes; 80 is a full article line, 255 the most a line keeps.
void BM_DecodeString(benchmark::State& state) {
  BenchMachine machine(SharedIssue().Path());
  std::vector<std::uint8_t> plain(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>('a' + i % 26);
  const std::vector<std::uint8_t> stored = benchsupport::ScrambleLine(plain);
  for (auto _ : state) {
    auto text = archive::DecodeString(*machine.program, stored);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeString)->Arg(12)->Arg(80)->Arg(255);

// Open, signature, count, 100 records of 21 bytes, close: what the reader does at start-up.
void BM_ReadDirectory(benchmark::State& state) {
  BenchMachine machine(SharedIssue().Path());
  for (auto _ : state) {
    archive::ReadDirectory(*machine.program);
    benchmark::DoNotOptimize(machine.program->archive.EntryCount);
  }
  if (machine.program->archive.EntryCount != benchsupport::kEntries) {
    state.SkipWithError("the directory does not hold 100 entries");
  }
  state.counters["entries"] = machine.program->archive.EntryCount;
}
BENCHMARK(BM_ReadDirectory);

// The lookup OpenArticle and ShowPicture make: every entry compared, the last match wins.
void BM_FindEntry(benchmark::State& state) {
  BenchMachine machine(SharedIssue().Path());
  const auto name = std::span(reinterpret_cast<const std::uint8_t*>(benchsupport::kPicture),
                              std::strlen(benchsupport::kPicture));
  for (auto _ : state) benchmark::DoNotOptimize(archive::FindEntry(*machine.program, name));
}
BENCHMARK(BM_FindEntry);

}  // namespace
