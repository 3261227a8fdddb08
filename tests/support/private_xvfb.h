// Child processes and a private X server for the end-to-end tests of the window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// How long one step of an end-to-end test may take.
constexpr auto kStepLimit = std::chrono::seconds(60);

// The program of that name on PATH, if there is one.
std::optional<std::filesystem::path> FindOnPath(const std::string& name);

// Polls `done` until it holds or the limit passes.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = kStepLimit);

// A child process, killed at the end of the test if it is still running.
class Child {
 public:
  // Runs argv[0] in `cwd` with `env` added, standard output and error into `output`; only
  // `keepFd` of the test's descriptors stays open in it.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const std::filesystem::path& cwd, const std::filesystem::path& output, int keepFd = -1);
  // Asked to stop first, so an X server takes its socket and lock file with it.
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit status once the process has ended (-1 for a signal).
  std::optional<int> Ended();
  void Signal(int sig) const;
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A private X server, which any local user may reach (the tests run the reader as made-up
// users too) and nothing over the network; its display number comes back through -displayfd.
class PrivateXvfb {
 public:
  PrivateXvfb(const std::filesystem::path& xvfb, const std::filesystem::path& logFolder);
  // ":N", or empty when the server did not start.
  const std::string& Display() const { return display_; }

 private:
  std::optional<Child> server_;
  std::string display_;
};

}  // namespace testsupport
