// Host, Pc, the reader, teardown and report, in that order on every path.
#include "hosts/common/run_reader.h"

namespace hosts {

shell::RunOutcome RunReaderOutcome(platform::Host& host, platform::PcConfig config,
                                   const RunSteps& steps) {
  shell::RunOutcome outcome;
  try {
    platform::Pc pc(host, std::move(config));
    if (steps.beforeRun) steps.beforeRun(pc);
    outcome = shell::RunProgram(pc, steps.watch);
    if (steps.afterRun) steps.afterRun(pc);
  } catch (...) {
    if (steps.teardown) steps.teardown();  // the terminal back before the failure is told
    throw;
  }
  if (steps.teardown) steps.teardown();
  return outcome;
}

int RunReader(platform::Host& host, platform::PcConfig config, const RunSteps& steps) {
  const shell::RunOutcome outcome = RunReaderOutcome(host, std::move(config), steps);
  shell::ReportOutcome(outcome);
  return outcome.exitCode;
}

}  // namespace hosts
