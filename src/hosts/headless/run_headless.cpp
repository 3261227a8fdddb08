// The headless run: parse the script, run the reader in virtual time, dump what is left.
#include "hosts/headless/run_headless.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "hosts/common/run_reader.h"
#include "hosts/headless/headless_host.h"

namespace headless {

int RunHeadless(platform::PcConfig config, const std::string& scriptPath) {
  std::ifstream file;
  if (scriptPath != "-") {
    file.open(scriptPath, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "vx11: cannot read the script %s\n", scriptPath.c_str());
      return 2;
    }
  }
  auto read = ReadScript(scriptPath == "-" ? std::cin : file);
  if (const auto* error = std::get_if<ParseError>(&read)) {
    std::fprintf(stderr, "vx11: %s:%d: %s\n", scriptPath.c_str(), error->line,
                 error->message.c_str());
    return 2;
  }
  auto parsed = ParseScript(std::get<std::string>(read));
  if (const auto* error = std::get_if<ParseError>(&parsed)) {
    std::fprintf(stderr, "vx11: %s:%d: %s\n", scriptPath.c_str(), error->line,
                 error->message.c_str());
    return 2;
  }
  HeadlessHost host(std::move(std::get<std::vector<Command>>(parsed)));
  // The virtual clock reads 12:00:00.00 at the start, so every run draws the same numbers.
  config.timeOfDayAtStart = std::chrono::hours(12);
  hosts::RunSteps steps;
  steps.afterRun = [&host](const platform::Pc& pc) {
    host.Finish(pc);
    if (pc.OutOfPageStores() != 0) {
      std::fprintf(stderr, "vx11: %llu stores outside the screen's page\n",
                   static_cast<unsigned long long>(pc.OutOfPageStores()));
    }
  };
  const shell::RunOutcome outcome = hosts::RunReaderOutcome(host, std::move(config), steps);
  shell::ReportOutcome(outcome);
  // Scripted checks must not pass on stale files: a failed dump outweighs the run's own status.
  if (host.Failed()) return kDumpFailedExitCode;
  return outcome.exitCode;
}

}  // namespace headless
