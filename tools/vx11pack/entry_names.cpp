// Checking entry names before they become file names.
#include "entry_names.h"

#include "text/code_page.h"

namespace vx11pack {

// Checks an entry name on its code-page bytes and returns the first reason found against it, or
// nothing; FileNameOf only converts the bytes to UTF-8 and checks nothing, so callers check the
// name first.
std::optional<std::string> UnsafeNameReason(std::span<const std::uint8_t> name) {
  if (name.empty()) return "the name is empty";
  for (const std::uint8_t b : name) {
    if (b < 0x20 || b == 0x7F) return "the name holds a control byte";
    if (b == '/' || b == '\\') return "the name holds a '/' or '\\'";
  }
  // Reading name[0] relies on the empty name having returned above.
  if (name[0] == '.') return "the name begins with '.'";
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i - 1] == '.' && name[i] == '.') return "the name holds \"..\"";
  }
  return std::nullopt;
}

std::string FileNameOf(std::span<const std::uint8_t> name) { return text::BytesToUtf8(name); }

}  // namespace vx11pack
