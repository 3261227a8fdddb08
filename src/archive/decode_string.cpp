// The decoder of the archive's scrambled text: names and article lines.
#include <algorithm>

#include "archive/archive.h"
#include "program.h"

namespace archive {

// A stored string holds at most 255 bytes; anything after that is not part of it. The text is
// read from its last byte to its first, and the result stops growing at 80 characters.
text::PString<80> DecodeString(const Program& program, std::span<const std::uint8_t> stored) {
  const auto& table = program.archive.DecodeTable;
  const std::size_t length = std::min<std::size_t>(stored.size(), 255);
  text::PString<80> result;
  for (std::size_t k = length; k >= 1 && result.size() < 80; --k) {
    result.Append(table[stored[k - 1]]);
  }
  return result;
}

}  // namespace archive
