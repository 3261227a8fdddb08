// The companion picture of an article, fixed by the article's entry name.
#pragma once

#include <cstdint>
#include <span>

#include "text/pstring.h"

namespace archive {

// "AUTO2.PCX" for "CYBTSHOP.DAT", "HAJOS.PCX" for "HAJOS.DAT", otherwise empty.
text::PString<20> PictureNameFor(std::span<const std::uint8_t> name);

}  // namespace archive
