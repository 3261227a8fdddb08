// Setting 80 x 25 colour text mode on page 0 and loading one of the four built-in fonts.
#include "settings/charset.h"

#include <span>

#include "platform/page_sizes.h"
#include "platform/video_modes.h"
#include "program.h"
#include "settings/font_table.h"

namespace settings {

namespace {
constexpr std::size_t kFontSize = platform::kFontBytes;
constexpr std::uint8_t kFallbackFont = 4;  // the common PC letter forms
}  // namespace

// Only a damaged settings file gives a number outside 1..4; the common PC font is loaded then.
void LoadCharset(Program& program, std::uint8_t n) {
  const std::uint8_t font = (n >= 1 && n <= 4) ? n : kFallbackFont;
  program.pc.SelectPage(0);
  program.pc.SetVideoMode(platform::kColourTextMode);  // clears the screen every time, also when
                                                       // the font stays the same
  program.pc.LoadUserFont(
      std::span<const std::uint8_t>(FontTable).subspan((font - 1) * kFontSize, kFontSize));
}

}  // namespace settings
