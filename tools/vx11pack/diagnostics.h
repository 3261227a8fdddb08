// Errors and warnings with the place they refer to, printed as "file:line:column: kind: text".
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace vx11pack {

struct Diagnostic {
  bool error = true;
  std::string file;        // empty: not about a file's text
  std::size_t line = 0;    // 0: the whole file
  std::size_t column = 0;  // 0: the whole line
  std::string message;
};

class Diagnostics {
 public:
  void Error(std::string file, std::size_t line, std::size_t column, std::string message);
  void Warning(std::string file, std::size_t line, std::size_t column, std::string message);
  bool HasErrors() const { return errors_ > 0; }
  std::size_t ErrorCount() const { return errors_; }
  const std::vector<Diagnostic>& Items() const { return items_; }
  void Print(std::ostream& out) const;

 private:
  std::vector<Diagnostic> items_;
  std::size_t errors_ = 0;
};

std::string Format(const Diagnostic& diagnostic);

}  // namespace vx11pack
