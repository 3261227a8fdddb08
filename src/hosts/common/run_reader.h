// The one run sequence of every host: host, Pc, the reader, the host's teardown, the report.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/host.h"
#include "platform/pc.h"
#include "shell/entry.h"

namespace hosts {

// The line said below the report when the archive is not in `directory`: where it was
// looked for and how to name another folder.
std::string MissingArchiveNotice(const std::filesystem::path& directory);

struct RunSteps {
  // Once the Pc is made, before the reader starts (a page's calls need the run).
  std::function<void(platform::Pc&)> beforeRun;
  // Handed the program before it runs and nullptr once it is over (shell::RunProgram's watch).
  std::function<void(Program*)> watch;
  // After the reader ended, with the Pc still there (the last dumps, files to store).
  std::function<void(const platform::Pc&)> afterRun;
  // Gives the terminal or the window back; on every way out, a failure included, and always
  // before the report is written.
  std::function<void()> teardown;
};

// Runs the reader on a Pc driven by `host`, then tears the host down and writes the report
// ("Runtime error NNN at XXXX:YYYY." where there is one). Returns the exit code.
int RunReader(platform::Host& host, platform::PcConfig config, const RunSteps& steps = {});

// The same, with the outcome for a host that reports it its own way.
shell::RunOutcome RunReaderOutcome(platform::Host& host, platform::PcConfig config,
                                   const RunSteps& steps = {});

}  // namespace hosts
