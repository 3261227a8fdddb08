// The companion picture of an article, fixed by the article's entry name.
#include "archive/picture_name.h"

#include <algorithm>

#include "text/literal.h"

namespace archive {

using namespace text::literals;

text::PString<20> PictureNameFor(std::span<const std::uint8_t> name) {
  const auto is = [&](std::span<const std::uint8_t> entry) {
    return std::equal(name.begin(), name.end(), entry.begin(), entry.end());
  };
  if (is("CYBTSHOP.DAT"_cp.View())) return "AUTO2.PCX"_cp.Str<20>();
  if (is("HAJOS.DAT"_cp.View())) return "HAJOS.PCX"_cp.Str<20>();
  return {};
}

}  // namespace archive
