// A preview's way from saving an article to the reader's screen, for the sample issue's
// largest article: the whole issue built again from its project (the sample extracted, with
// its table of contents as text), then the reader's reload of the new archive and the
// article read again at its top line. The preview adds its 20 ms wait for the end of a save's
// burst of file events before it builds; the kernel's notification itself takes microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/archive.h"
#include "archive/article_loading.h"
#include "commands.h"
#include "shell/table_of_contents.h"
#include "support/bench_machine.h"

#ifdef VX11_SAMPLE_ARCHIVE

namespace {

namespace fs = std::filesystem;

constexpr const char* kLargestArticle = "JATEK.DAT";  // the sample's longest text

struct Project {
  fs::path folder =
      fs::temp_directory_path() / ("vx11-preview-bench-" + std::to_string(::getpid()));
  fs::path manifest = folder / "project" / "vx11pack.manifest";
  fs::path article = folder / "project" / (std::string(kLargestArticle) + ".txt");
  fs::path archive = folder / "scratch" / "VX11.DAT";
  Project() {
    fs::create_directories(folder / "scratch");
    std::ostringstream out, err;
    vx11pack::RunPack({"extract", VX11_SAMPLE_ARCHIVE, "-o", (folder / "project").string()}, out,
                      err);
    vx11pack::Build(manifest, archive, out, err);
  }
  ~Project() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

void BM_SaveToScreen(benchmark::State& state) {
  Project project;
  benchsupport::BenchMachine machine(project.folder / "scratch");
  Program& program = *machine.program;
  shell::ReadIssueContents(program);
  shell::FillTableOfContents(program);
  std::string text;
  {
    std::ifstream in(project.article, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  bool flip = false;
  std::ostringstream quiet;
  double wallMs = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    // The author saves: one character of the first line changed.
    flip = !flip;
    text[0] = flip ? 'x' : 'y';
    std::ofstream(project.article, std::ios::binary | std::ios::trunc) << text;
    if (vx11pack::Build(project.manifest, project.archive, quiet, quiet) != 0) {
      state.SkipWithError("the build failed");
      break;
    }
    shell::ReloadIssue(program);
    const auto name = std::span(reinterpret_cast<const std::uint8_t*>(kLargestArticle),
                                std::char_traits<char>::length(kLargestArticle));
    archive::LoadArticleLines(program, archive::FindEntry(program, name));
    benchmark::DoNotOptimize(program.archive.LineCount);
    archive::ReleaseArticle(program);
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                  .count();
  }
  // Wall time: the build writes and renames files, which the processor's time does not show.
  state.counters["wall_ms"] = wallMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveToScreen)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
