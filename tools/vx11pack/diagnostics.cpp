// Collecting and printing the tool's errors and warnings.
#include "diagnostics.h"

namespace vx11pack {

// Keeps errors and warnings in one list, in the order they were reported, and counts the errors
// beside it so that HasErrors needs no search; Print sends each item through Format.
void Diagnostics::Error(std::string file, std::size_t line, std::size_t column,
                        std::string message) {
  items_.push_back({true, std::move(file), line, column, std::move(message)});
  ++errors_;
}

void Diagnostics::Warning(std::string file, std::size_t line, std::size_t column,
                          std::string message) {
  items_.push_back({false, std::move(file), line, column, std::move(message)});
}

std::string Format(const Diagnostic& d) {
  std::string out;
  if (!d.file.empty()) {
    out += d.file;
    if (d.line > 0) out.append(":").append(std::to_string(d.line));
    if (d.line > 0 && d.column > 0) out.append(":").append(std::to_string(d.column));
    out += ": ";
  }
  out += d.error ? "error: " : "warning: ";
  out += d.message;
  return out;
}

void Diagnostics::Print(std::ostream& out) const {
  for (const Diagnostic& d : items_) out << Format(d) << '\n';
}

}  // namespace vx11pack
