// What the line below a run-time error report says: what happened and what to do about it.
#pragma once

#include <string>

namespace shell {

// When the error happened: reading the archive's directory at start-up, or an article or a
// picture later on.
enum class ErrorStage { Directory, Entry };

// One line for standard error ("vx11: ..."), for the run-time error `number` of a run whose
// issue folder is `folder`.
std::string RuntimeErrorAdvice(int number, ErrorStage stage, const std::string& folder);

}  // namespace shell
