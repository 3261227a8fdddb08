// Pictures: the PCX decoder on a 320 x 200 picture, and ShowPicture's whole run into mode 13h.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "pictures/pcx_decoder.h"
#include "pictures/picture.h"
#include "support/bench_machine.h"
#include "support/fixtures.h"

namespace {

using benchsupport::BenchMachine;
using benchsupport::SharedIssue;

// The decoder fed in the 4096-byte chunks ShowPicture reads, every row copied out.
void BM_PcxDecode(benchmark::State& state) {
  const std::vector<std::uint8_t> pcx = benchsupport::PcxPicture();
  std::vector<std::uint8_t> screen(64000);
  constexpr std::size_t kChunk = 4096;
  const pictures::PcxDecoder::RowSink sink = [&](int row, const std::array<std::uint8_t, 320>& px) {
    std::copy(px.begin(), px.end(), screen.begin() + row * 320);
  };
  for (auto _ : state) {
    pictures::PcxDecoder decoder;
    for (std::size_t at = 0; at < pcx.size() && !decoder.Done(); at += kChunk) {
      std::span<const std::uint8_t> chunk(pcx.data() + at, std::min(kChunk, pcx.size() - at));
      if (at == 0) {
        decoder.ReadHeader(chunk);
        chunk = chunk.subspan(128);
      }
      decoder.Decode(chunk, sink);
    }
    benchmark::DoNotOptimize(screen.data());
  }
  state.counters["pcx_bytes"] = static_cast<double>(pcx.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pcx.size()));
}
BENCHMARK(BM_PcxDecode)->Unit(benchmark::kMicrosecond);

// Mode 13h, a black palette, the entry read and decoded into A000h, 16 fade steps in, the key
// (answered at once), 16 steps out, text mode again; the waits take no real time here, so
// this is the processor's share of showing one picture.
void BM_ShowPicture(benchmark::State& state) {
  BenchMachine machine(SharedIssue().Path());
  machine.host.AnswerPollsWith(platform::Key{27, 1});
  const auto name = std::span(reinterpret_cast<const std::uint8_t*>(benchsupport::kPicture),
                              std::strlen(benchsupport::kPicture));
  const long waitsBefore = machine.host.RetraceWaits();
  for (auto _ : state) {
    pictures::ShowPicture(*machine.program, name, 1);
    while (machine.pc.KeyPressed()) machine.pc.ReadKey();
  }
  state.counters["retrace_waits_per_picture"] =
      static_cast<double>(machine.host.RetraceWaits() - waitsBefore) /
      static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShowPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
