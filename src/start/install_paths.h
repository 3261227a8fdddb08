// Where the parts installed with the program are: the window module and the sample issue,
// found from the program's own folder, so an installation can be moved as a whole.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace start {

// The folder of the running program, or nothing when the system does not tell.
std::optional<std::filesystem::path> ProgramFolder();

// The places the window module may be, best first: beside the program (a build folder), then
// the installed module folder.
std::vector<std::filesystem::path> WindowModuleCandidates(
    const std::optional<std::filesystem::path>& programFolder);

// The installed sample issue's folder, when it holds an archive.
std::optional<std::filesystem::path> InstalledSampleIssue(
    const std::optional<std::filesystem::path>& programFolder);

// The issue folder when none is given: the current folder when it holds an archive (or when
// there is no sample issue), otherwise the installed sample issue.
std::filesystem::path DefaultIssueFolder(const std::optional<std::filesystem::path>& programFolder);

}  // namespace start
