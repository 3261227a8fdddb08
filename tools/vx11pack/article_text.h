// Articles between UTF-8 text files and their stored form (scrambled lines ended by CR LF).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "diagnostics.h"
#include "pack_format.h"

namespace vx11pack {

// The reader's limits, for the warnings.
inline constexpr std::size_t kShownCharacters = 80;
inline constexpr std::size_t kKeptStoredBytes = 255;
inline constexpr std::size_t kMaxLines = 32767;

// UTF-8 text to the stored form. Every line that ends with LF (or CR LF) in the text is stored
// followed by CR LF; a last line without a line end is stored without one, so that extracting
// gives the text back. Problems are reported against `file` with line and column.
Bytes EncodeArticle(std::string_view utf8, const std::string& file, Diagnostics& diagnostics);

// The stored form back to UTF-8 text, with LF line ends. The lines are split as the reader splits
// them, but decoded whole (the reader shows at most 80 characters of each).
struct DecodedArticle {
  std::string text;
  std::size_t lines = 0;
  std::size_t zeroCodes = 0;  // characters of code 0, written as U+0000
};
DecodedArticle DecodeArticle(std::span<const std::uint8_t> stored);

}  // namespace vx11pack
