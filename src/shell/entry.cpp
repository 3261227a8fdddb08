// Running the reader and turning the ways a run ends into an exit code and a report.
#include "shell/entry.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "platform/halt.h"
#include "program.h"
#include "shell/runtime_errors.h"
#include "shell/startup.h"

namespace shell {

namespace {

// The issue folder as the user would type it: absolute, without a trailing slash.
std::string FolderShown(const platform::Pc& pc) {
  std::error_code ec;
  const std::filesystem::path folder = pc.Config().directory;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  std::string shown = (ec ? folder : absolute).lexically_normal().string();
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

}  // namespace

RunOutcome RunProgram(platform::Pc& pc, const std::function<void(Program*)>& watch) {
  RunOutcome outcome;
  std::unique_ptr<Program> program;
  // Told of the end however the run ends.
  struct Watching {
    const std::function<void(Program*)>& watch;
    ~Watching() {
      if (watch) watch(nullptr);
    }
  };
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
    outcome.runtimeError = 203;  // heap overflow
    outcome.exitCode = 203;
  }
  outcome.notices = pc.Notices();
  if (outcome.runtimeError != 0) {
    // What happened and what to do, first of the lines below the report.
    const ErrorStage stage =
        program && program->shell.DirectoryRead ? ErrorStage::Entry : ErrorStage::Directory;
    outcome.notices.insert(outcome.notices.begin(),
                           RuntimeErrorAdvice(outcome.runtimeError, stage, FolderShown(pc)));
  }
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
