// The measurement probe bench/run.sh uses: one command a run, its figures as key=value lines.
#include <cstdio>
#include <exception>
#include <string>

#include "probe/probe.h"

// Dispatches on the first argument and returns the chosen command's result as the exit status. A
// missing or unknown command exits with 2, while a std::exception that escapes a command, such as
// a usage error, is printed to stderr and exits with 1.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: vx11_probe cfg|run|terminal|fades|ticks ARGS...\n", stderr);
    return 2;
  }
  const std::string command = argv[1];
  const probe::Arguments args(argv + 2, argv + argc);
  try {
    if (command == "cfg") return probe::WriteSettings(args);
    if (command == "run") return probe::RunCommand(args);
    if (command == "terminal") return probe::ProbeTerminal(args);
    if (command == "fades") return probe::ProbeFades(args);
    if (command == "ticks") return probe::TickLoop(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vx11_probe %s: %s\n", command.c_str(), e.what());
    return 1;
  }
  std::fprintf(stderr, "vx11_probe: unknown command %s\n", command.c_str());
  return 2;
}
