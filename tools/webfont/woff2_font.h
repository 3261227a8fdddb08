// The TrueType font compressed as WOFF2, when the build has Debian's WOFF2 encoder.
#pragma once

#include <optional>

#include "truetype_font.h"

namespace webfont {

// Nothing when the encoder is not built in or refuses the font.
std::optional<FontBytes> CompressWoff2(const FontBytes& trueType);

}  // namespace webfont
