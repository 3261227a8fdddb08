// The text page as UTF-8: 25 lines of 80 characters through the code page, code 0 as a space,
// each ended by a line feed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hosts {

// `page` is the 4000 bytes of a text page (character and attribute of each cell).
std::string PageText(std::span<const std::uint8_t> page);

}  // namespace hosts
