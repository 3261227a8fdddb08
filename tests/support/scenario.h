// Test support: a temporary issue folder, and runs of the real binary under the headless host.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_builder.h"

namespace testsupport {

// A fresh folder under the system's temporary directory, removed again at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `vx11 --frontend=headless --script=... --dir=FOLDER ARGS...` with the script text.
// Dump file names in the script are relative to the folder.
RunResult RunScript(const TempFolder& folder, const std::string& script,
                    const std::vector<std::string>& args = {});

std::string ReadText(const std::string& path);

// One row (1..25) of a `text` dump.
std::string DumpRow(const std::string& dump, int row);

}  // namespace testsupport
