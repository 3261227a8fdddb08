// Host, Pc, the reader, teardown and report, in that order on every path.
#include "hosts/common/run_reader.h"

#include <filesystem>
#include <string>

#include "hosts/common/runtime_advice.h"
#include "platform/file_names.h"

namespace hosts {

namespace {

// The folder as the user would name it: absolute, without "." or ".." or a trailing slash.
std::string FolderAsShown(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  std::string shown = (ec ? folder : absolute).lexically_normal().string();
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

}  // namespace

std::string MissingArchiveNotice(const std::filesystem::path& directory) {
  return std::string("vx11: no ") + platform::kIssueArchiveName + " in " +
         FolderAsShown(directory) + "; name the issue's folder with --dir=FOLDER";
}

shell::RunOutcome RunReaderOutcome(platform::Host& host, platform::PcConfig config,
                                   const RunSteps& steps) {
  const std::filesystem::path directory = config.directory;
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
  if (outcome.archiveMissing) {
    outcome.notices.push_back(MissingArchiveNotice(directory));
  } else if (outcome.runtimeError != 0) {
    // What happened and what to do, below the report.
    const ErrorStage stage = outcome.directoryRead ? ErrorStage::Entry : ErrorStage::Directory;
    outcome.notices.push_back(
        RuntimeErrorAdvice(outcome.runtimeError, stage, FolderAsShown(directory)));
  }
  return outcome;
}

int RunReader(platform::Host& host, platform::PcConfig config, const RunSteps& steps) {
  const shell::RunOutcome outcome = RunReaderOutcome(host, std::move(config), steps);
  shell::ReportOutcome(outcome);
  return outcome.exitCode;
}

}  // namespace hosts
