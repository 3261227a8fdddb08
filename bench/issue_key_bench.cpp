// The state folder's key: the SHA-256 of what the reader can read of the archive. It costs what
// the issue holds, not what the file holds: the same issue padded to an 8 GiB sparse file costs
// the same.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/state_folder.h"
#include "support/fixtures.h"

namespace {

constexpr std::uintmax_t kHugeBytes = std::uintmax_t{8} << 30;

void BM_IssueKey(benchmark::State& state) {
  const bool huge = state.range(0) != 0;
  const std::filesystem::path archive = benchsupport::SharedIssue().Path() / "VX11.DAT";
  const std::uintmax_t extent = std::filesystem::file_size(archive);
  std::filesystem::path file = archive;
  if (huge) {
    file = std::filesystem::temp_directory_path() /
           ("vx11-bench-huge-" + std::to_string(::getpid()) + ".dat");
    std::filesystem::copy_file(archive, file, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(file, kHugeBytes);
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  for (auto _ : state) benchmark::DoNotOptimize(platform::IssueKey(fd, extent));
  ::close(fd);
  if (huge) std::filesystem::remove(file);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(extent));
  state.counters["file_MiB"] = static_cast<double>(huge ? kHugeBytes : extent) / (1 << 20);
}
BENCHMARK(BM_IssueKey)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
