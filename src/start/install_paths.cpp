// The installed program's parts, found relative to the program's own folder.
#include "start/install_paths.h"

#include <system_error>

#include "hosts/common/window_module.h"
#include "platform/file_names.h"

// Both relative to the folder the program is installed in (set by the build).
#ifndef VX11_MODULE_DIR_FROM_BIN
#define VX11_MODULE_DIR_FROM_BIN "../lib/vx11"
#endif
#ifndef VX11_SAMPLE_DIR_FROM_BIN
// Must stay relative: joining an absolute path with / would discard the program's folder.
#define VX11_SAMPLE_DIR_FROM_BIN "../share/vx11/issue"
#endif

namespace start {

namespace {

bool HoldsArchive(const std::filesystem::path& folder) {
  return platform::FindNameAnyCase(folder.string(), platform::kIssueArchiveName).has_value();
}

}  // namespace

std::optional<std::filesystem::path> ProgramFolder() {
  std::error_code ec;
  // The link names the executable itself, so starting the program through a symbolic link still
  // gives its real folder. With ec, a failure gives no folder instead of an exception.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return std::nullopt;
  return self.parent_path();
}

// Existence is not checked here; LoadWindowModule skips what is not a regular file, and an empty
// list ends in its message about having no module.
std::vector<std::filesystem::path> WindowModuleCandidates(
    const std::optional<std::filesystem::path>& programFolder) {
  if (!programFolder) return {};
  return {
      *programFolder / hosts::kWindowModuleFile,
      (*programFolder / VX11_MODULE_DIR_FROM_BIN / hosts::kWindowModuleFile).lexically_normal()};
}

std::optional<std::filesystem::path> InstalledSampleIssue(
    const std::optional<std::filesystem::path>& programFolder) {
  if (!programFolder) return std::nullopt;
  // Normalising works on the text alone: /opt/bin/../share/vx11/issue becomes
  // /opt/share/vx11/issue.
  const std::filesystem::path folder =
      (*programFolder / VX11_SAMPLE_DIR_FROM_BIN).lexically_normal();
  if (!HoldsArchive(folder)) return std::nullopt;
  return folder;
}

std::filesystem::path DefaultIssueFolder(
    const std::optional<std::filesystem::path>& programFolder) {
  std::filesystem::path here = ".";
  if (HoldsArchive(here)) return here;
  // Without a sample the result is still ".", and start-up then reports the missing archive.
  return InstalledSampleIssue(programFolder).value_or(here);
}

}  // namespace start
