// What the line below a run-time error report says: what happened and what to do about it.
#pragma once

#include <string>

namespace hosts {

// When the error happened: reading the archive's directory at start-up, or an article or a
// picture later on.
enum class ErrorStage { Directory, Entry };

// One line for standard error ("vx11: ..."), for the run-time error `number` of a run whose
// issue folder is `folder` (as shown to the user). A missing archive at the start has its own
// line (MissingArchiveNotice).
std::string RuntimeErrorAdvice(int number, ErrorStage stage, const std::string& folder);

}  // namespace hosts
