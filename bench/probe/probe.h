// The probe's commands, each run by `vx11_probe COMMAND ...`; each prints `key=value` lines.
#pragma once

#include <string>
#include <vector>

namespace probe {

using Arguments = std::vector<std::string>;

// cfg FOLDER vga|novga: a complete VX11.CFG (colour, font 1, default colours) in FOLDER.
int WriteSettings(const Arguments& args);
// run RUNS COMMAND...: runs the command RUNS times; the median wall time and the peak RSS.
int RunCommand(const Arguments& args);
// terminal RUNS VX11 NOLOGO_FOLDER VGA_FOLDER: the terminal host in a pty of the probe's own.
int ProbeTerminal(const Arguments& args);
// fades FOLDER: the start-up logo's fades, counted at the retraces, in virtual and real time.
int ProbeFades(const Arguments& args);
// ticks MILLISECONDS: sleeps and wakes every MILLISECONDS until killed.
int TickLoop(const Arguments& args);

}  // namespace probe
