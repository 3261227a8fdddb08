// Text to keys through the code page.
#include "hosts/common/text_keys.h"

#include "platform/pc_keys.h"
#include "text/code_page.h"

namespace hosts {

// Decodes the text one character at a time and collects keys in typing order. The loop ends only
// because DecodeUtf8 moves `pos` past what it read.
std::vector<platform::Key> TranslateText(std::string_view utf8) {
  std::vector<platform::Key> keys;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t ch = text::DecodeUtf8(utf8, pos);
    if (ch == '\n' || ch == '\r') {
      keys.push_back(platform::PcKey(platform::NamedKey::Enter, {}));
    } else if (const auto byte = text::FromUnicode(ch)) {
      keys.push_back(platform::CharacterKey(*byte));
    }
  }
  return keys;
}

}  // namespace hosts
