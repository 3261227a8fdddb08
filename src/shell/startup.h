// The program's entry and exit: initialisation, options and prompts, loading, shutdown.
#pragma once

#include <cstdint>

struct Program;

namespace shell {

// Runs the reader from initialisation to the shutdown. Returns the exit code; a platform::Halt
// thrown by the Pc ends the run early and is left to the caller, except the host's request to
// close, which ends the run as "LOGOUT" does.
int RunReader(Program& program);

// Option handling: the command-line letters, then the prompts for what is still not given.
void HandleOptions(Program& program);

// A random whole number from 1 to 100.
int RandomPercent(Program& program);

// The logo for a random number N from 1 to 100.
const char* LogoName(int n);

// Which text memory is live: 1 colour, 2 monochrome.
void DetectVideoMemory(Program& program);

void Shutdown(Program& program);

}  // namespace shell
