// Writes a 320 x 200, 256-colour picture as a PCX file (version 5, one 8-bit plane, RLE rows).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace picgen {

inline constexpr int kPcxWidth = 320;
inline constexpr int kPcxHeight = 200;
inline constexpr int kPcxHeaderSize = 128;
inline constexpr std::uint8_t kPcxPaletteMarker = 12;

using PixelArray = std::array<std::uint8_t, kPcxWidth * kPcxHeight>;
using PaletteArray = std::array<std::uint8_t, 768>;

// The whole file: header, the rows run-length encoded one by one (no run crosses a row end),
// the marker byte 12 and the palette (red, green, blue of colour 0 first).
std::vector<std::uint8_t> EncodePcx(const PixelArray& pixels, const PaletteArray& palette);

// Appends one row's run-length encoding to out: runs of 1..63 equal bytes as (C0h + k, v); a
// single byte below C0h is written plain.
void EncodePcxRow(const std::uint8_t* row, int length, std::vector<std::uint8_t>& out);

}  // namespace picgen
