// Helpers for the vx11pack tests: running the tool's command line in-process, files as text.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "support/archive_builder.h"
#include "support/scenario.h"

namespace packtest {

struct PackRun {
  // The tests expect 0 or 1 from the tool, so the initial -1 cannot pass for a result.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The arguments begin with the command, such as "build", without a program name. Both output
// streams are captured separately, so tests can tell results from messages.
inline PackRun Pack(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  PackRun run;
  run.exitCode = vx11pack::RunPack(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps line ends exactly as given, which the byte comparisons rely on, and an
  // existing file is replaced.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  return testsupport::ReadText(path.string());
}

inline std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The names of the files in a folder, sorted.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so sorting allows comparison with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace packtest
