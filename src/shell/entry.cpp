// Running the reader and turning the ways a run ends into an exit code and a report.
#include "shell/entry.h"

#include <cstdio>
#include <memory>
#include <new>

#include "platform/dos_errors.h"
#include "platform/halt.h"
#include "program.h"
#include "shell/startup.h"

namespace shell {

RunOutcome RunProgram(platform::Pc& pc, const std::function<void(Program*)>& watch) {
  RunOutcome outcome;
  // Told of the end however the run ends.
  struct Watching {
    const std::function<void(Program*)>& watch;
    ~Watching() {
      if (watch) watch(nullptr);
    }
  };
  std::unique_ptr<Program> program;
  try {
    program = std::make_unique<Program>(Program{pc});
    Watching watching{watch};
    if (watch) watch(program.get());
    outcome.exitCode = RunReader(*program);
  } catch (const platform::Halt& halt) {
    switch (halt.kind) {
      case platform::HaltKind::RuntimeError:
        outcome.runtimeError = halt.code;
        outcome.exitCode = halt.code;
        break;
      case platform::HaltKind::ScriptExhausted:
        outcome.scriptExhausted = true;
        outcome.exitCode = halt.code;
        break;
      case platform::HaltKind::Exit:
      case platform::HaltKind::Close:
        outcome.exitCode = halt.code;
        break;
    }
  } catch (const std::bad_alloc&) {
    outcome.runtimeError = platform::dos::kHeapOverflow;
    outcome.exitCode = platform::dos::kHeapOverflow;
  }
  outcome.archiveMissing = program && program->shell.ArchiveMissing != 0;
  outcome.directoryRead = program && program->shell.DirectoryRead;
  outcome.notices = pc.Notices();
  return outcome;
}

void ReportOutcome(const RunOutcome& outcome) {
  if (outcome.runtimeError != 0) {
    // The code location means nothing on this machine; it is always 0000:0000.
    std::printf("Runtime error %03d at 0000:0000.\r\n", outcome.runtimeError);
    std::fflush(stdout);
  }
  for (const std::string& notice : outcome.notices) std::fprintf(stderr, "%s\n", notice.c_str());
}

}  // namespace shell
