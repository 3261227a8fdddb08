// Test fixtures for tables of contents: ASCII texts as the table's fixed-size strings.
#pragma once

#include <span>
#include <string>

#include "text/pstring.h"

namespace testsupport {

template <std::size_t Max>
text::PString<Max> Field(const std::string& ascii) {
  return text::PString<Max>(
      std::span(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size()));
}

inline text::PString<20> Name(const std::string& ascii) { return Field<20>(ascii); }
inline text::PString<60> Title(const std::string& ascii) { return Field<60>(ascii); }

}  // namespace testsupport
