// Running the reader under the headless host.
#pragma once

#include <string>

#include "platform/pc.h"

namespace headless {

// The exit status of a run in which a dump could not be written (the reader's own statuses are
// its run-time error numbers, 2 is a bad script, 125 a script used up).
inline constexpr int kDumpFailedExitCode = 123;

// Reads the script (a file, or "-" for standard input) and runs the reader with it.
// Returns the process exit status.
int RunHeadless(platform::PcConfig config, const std::string& scriptPath);

}  // namespace headless
