// Running the real binary in a temporary issue folder and collecting what it wrote.
#include "support/scenario.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Runs in this process keep their state folders in a folder of the test run's own, never in
// the user's.
const bool kStateHomeSet = [] {
  // Runs during static initialisation, so the variable is in place before main starts. The process
  // id keeps test programs running side by side apart.
  const auto home =
      std::filesystem::temp_directory_path() / ("vx11-test-state-" + std::to_string(::getpid()));
  ::setenv("XDG_STATE_HOME", home.c_str(), 1);
  // atexit takes a plain function, so the lambda can't capture `home` and reads the variable
  // again.
  std::atexit([] {
    std::error_code ec;
    if (const char* home = std::getenv("XDG_STATE_HOME")) std::filesystem::remove_all(home, ec);
  });
  return true;
}();

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}
}  // namespace

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  // The process id separates test programs, the counter the folders within one, as in
  // vx11-test-4321-0.
  path_ = base / ("vx11-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids come round again, so a folder of the same name may be left from an earlier run.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Restore write bits a test may have taken away, so the folder can be removed.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  // The error code form keeps a failed removal from throwing out of the destructor. The state home
  // lies beside the folder, not in it, and needs a removal of its own.
  std::filesystem::remove_all(path_, ec);
  std::filesystem::remove_all(StateHome(), ec);
}

std::filesystem::path TempFolder::StateHome() const {
  return path_.parent_path() / (path_.filename().string() + ".state");
}

std::string ReadText(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

RunResult RunScript(const TempFolder& folder, const std::string& script,
                    const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& user) {
  static std::atomic<int> counter{0};
  const std::string tag = std::to_string(counter++);
  // The script and the captured output lie beside the folder, so they never show up among the
  // files a test finds in it.
  const auto scratch =
      folder.Path().parent_path() / (folder.Path().filename().string() + ".run" + tag);
  std::filesystem::create_directories(scratch);
  const std::string scriptPath = (scratch / "script.txt").string();
  const std::string outPath = (scratch / "out.txt").string();
  const std::string errPath = (scratch / "err.txt").string();
  {
    // The inner block closes the file, so the whole script is on disk before the program starts.
    std::ofstream file(scriptPath, std::ios::binary);
    file << script;
  }
  std::string command = "cd " + Quote(folder.Path().string()) +
                        " && env XDG_STATE_HOME=" + Quote(folder.StateHome().string());
  // These come after XDG_STATE_HOME on the env command line, where a later setting of the same
  // name wins.
  for (const std::string& setting : env) command += " " + Quote(setting);
  if (!user.empty()) {
    // A user by name, or a made-up uid (all digits) whose group is the same number.
    command += " setpriv --reuid=" + Quote(user) + " --regid=$(id -g " + Quote(user) +
               " 2>/dev/null || echo " + Quote(user) + ") --clear-groups";
  }
  command += " " + Quote(VX11_BINARY) + " --frontend=headless --script=" + Quote(scriptPath) +
             " --dir=" + Quote(folder.Path().string());
  for (const std::string& arg : args) command += " " + Quote(arg);
  // The shell opens these files before setpriv changes the user, so a made-up user needs no right
  // to write in the scratch folder.
  command += " </dev/null >" + Quote(outPath) + " 2>" + Quote(errPath);
  const int status = std::system(command.c_str());
  RunResult result;
  // -1 also covers a shell that could not be started.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return result;
}

std::vector<std::filesystem::path> StateFolders(const TempFolder& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception, so a run
  // that kept no state yields an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder.StateHome() / "vx11", ec)) {
    found.push_back(entry.path());
  }
  return found;
}

std::filesystem::path StateCopy(const TempFolder& folder, const std::string& name) {
  const std::vector<std::filesystem::path> found = StateFolders(folder);
  // Only the folder count is checked; whether `name` exists in it is left to the caller.
  return found.size() == 1 ? found[0] / name : std::filesystem::path();
}

std::string DumpRow(const std::string& dump, int row) {
  std::istringstream in(dump);
  std::string line;
  // Rows count from 1. A row below 1 or past the end of the dump gives an empty string.
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
    if (r == row) return line;
  }
  return {};
}

int ShownLine(const std::string& dump) {
  const std::string row = DumpRow(dump, 25);
  const std::size_t at = row.find("Sor:");
  if (at == std::string::npos) return -1;
  // Takes the five characters after the label, a blank and four places for the number; stoi skips
  // leading blanks, so "   42" gives 42. It throws if no digits stand there.
  return std::stoi(row.substr(at + 4, 5));
}

}  // namespace testsupport
