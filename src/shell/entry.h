// The program's entry: one run of the reader on a Pc, and how it ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pc.h"

struct Program;

namespace shell {

struct RunOutcome {
  int exitCode = 0;
  int runtimeError = 0;  // the number of a run-time error report, 0 for none
  bool scriptExhausted = false;
  std::vector<std::string> notices;  // lines for standard error, the Pc's notices of the run
};

// Runs the reader to its end; every platform::Halt and an exhausted heap end up here. `watch`,
// when given, is handed the program before it runs and nullptr once it is over, for a host
// that shows more of it than the screen (it reads it only while the reader waits).
RunOutcome RunProgram(platform::Pc& pc, const std::function<void(Program*)>& watch = {});

// Writes "Runtime error NNN at XXXX:YYYY." to standard output and then the notices to standard
// error, once the host has given the terminal or window back.
void ReportOutcome(const RunOutcome& outcome);

}  // namespace shell
