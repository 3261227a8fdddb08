// `run`: a command started RUNS times; the median wall time and the peak resident memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe/probe.h"
#include "probe/stats.h"

namespace probe {

namespace {

// Runs the children strictly one after another, each reaped before the next is forked, and gathers
// every Outcome before RunCommand prints its one summary.
struct Outcome {
  double wallMs;
  double maxRssKb;
  int status;
};

Outcome RunOnce(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  argv.reserve(command.size());
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  // execvp needs the closing null; the pointers borrow from `command`, which outlives their use.
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  // If execvp fails, the child ends with 127, recorded like any other status; _exit keeps it from
  // flushing stdio buffers copied from the parent.
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this child alone, where RUSAGE_CHILDREN would keep the largest peak
  // of all runs so far.
  if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
  const auto end = std::chrono::steady_clock::now();
  // A child killed by signal 9 is recorded as 128 + 9 = 137.
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          static_cast<double>(usage.ru_maxrss),
          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

}  // namespace

int RunCommand(const Arguments& args) {
  if (args.size() < 2) throw std::invalid_argument("usage: run RUNS COMMAND...");
  const int runs = std::stoi(args[0]);
  const std::vector<std::string> command(args.begin() + 1, args.end());
  std::vector<double> wall, rss;
  std::string statuses;
  for (int i = 0; i < runs; ++i) {
    // A nonzero status does not stop the series; that run's figures still enter the medians.
    const Outcome outcome = RunOnce(command);
    wall.push_back(outcome.wallMs);
    rss.push_back(outcome.maxRssKb);
    if (i) statuses += ',';
    statuses += std::to_string(outcome.status);
  }
  std::printf(
      "runs=%d\nwall_ms_median=%.2f\nmaxrss_kb_median=%.0f\nmaxrss_kb_max=%.0f\n"
      "exit_status=%s\n",
      runs, Median(wall), Median(rss), Largest(rss), statuses.c_str());
  return 0;
}

}  // namespace probe
