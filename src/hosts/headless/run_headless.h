// Running the reader under the headless host.
#pragma once

#include <string>

#include "platform/pc.h"

namespace headless {

// Reads the script (a file, or "-" for standard input) and runs the reader with it.
// Returns the process exit status.
int RunHeadless(platform::PcConfig config, const std::string& scriptPath);

}  // namespace headless
