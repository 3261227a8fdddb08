// The fields of a line of the tool's text files (the manifest, the table of contents): words
// between blanks, and the column a byte of the line stands in.
#pragma once

#include <cstddef>
#include <string_view>

namespace vx11pack {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

struct Field {
  std::string_view text;
  std::size_t offset = 0;  // of its first byte in the line
};

// The next blank-separated field at or after `pos`, which moves past it.
Field NextField(std::string_view line, std::size_t& pos);

// Column of byte `offset` in `line`, counted in characters from 1.
std::size_t ColumnAt(std::string_view line, std::size_t offset);

}  // namespace vx11pack
