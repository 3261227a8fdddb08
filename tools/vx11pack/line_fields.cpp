// Words between blanks, and columns counted in characters.
#include "line_fields.h"

#include "text/code_page.h"

namespace vx11pack {

// At the end of the line the text is empty, which callers take as a missing field. From 0, "  AB
// c" gives "AB" at offset 2 and leaves `pos` at 4.
Field NextField(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !IsBlank(line[pos])) ++pos;
  return {line.substr(start, pos - start), start};
}

// In "é x" the x is at byte 3 but in column 3.
std::size_t ColumnAt(std::string_view line, std::size_t offset) {
  std::size_t column = 1;
  std::size_t pos = 0;
  while (pos < offset && pos < line.size()) {
    text::DecodeUtf8(line, pos);
    ++column;
  }
  return column;
}

}  // namespace vx11pack
