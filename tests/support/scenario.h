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
  // The state home the folder's runs use (XDG_STATE_HOME), beside it and removed with it.
  std::filesystem::path StateHome() const;

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `vx11 --frontend=headless --script=... --dir=FOLDER ARGS...` with the script text, with
// XDG_STATE_HOME set to the folder's StateHome() and the NAME=VALUE settings of `env` (which
// may set it otherwise), as `user` when one is named (the tests run as root). Dump file names
// in the script are relative to the folder.
RunResult RunScript(const TempFolder& folder, const std::string& script,
                    const std::vector<std::string>& args = {},
                    const std::vector<std::string>& env = {}, const std::string& user = {});

std::string ReadText(const std::string& path);

// The issue folders in the folder's state home (XDG_STATE_HOME/vx11/*), and the path of `name`
// in the only one there; empty when there is not exactly one.
std::vector<std::filesystem::path> StateFolders(const TempFolder& folder);
std::filesystem::path StateCopy(const TempFolder& folder, const std::string& name);

// One row (1..25) of a `text` dump.
std::string DumpRow(const std::string& dump, int row);

// The line number the viewer's status line shows in a `text` dump ("Sor:" in columns 59..62,
// then 64..67); -1 when the dump shows no status line.
int ShownLine(const std::string& dump);

}  // namespace testsupport
