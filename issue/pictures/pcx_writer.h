// The generator's pictures as PCX files: 320 x 200 pixels and a 256-colour palette, written by
// the shared PCX writer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imaging/pcx_file.h"

namespace picgen {

inline constexpr int kPcxWidth = 320;
inline constexpr int kPcxHeight = 200;
inline constexpr int kPcxHeaderSize = static_cast<int>(imaging::kPcxHeaderBytes);
inline constexpr std::uint8_t kPcxPaletteMarker = imaging::kPcxPaletteMarker;

using PixelArray = std::array<std::uint8_t, kPcxWidth * kPcxHeight>;
using PaletteArray = std::array<std::uint8_t, imaging::kPcxPaletteBytes>;

// The whole file: header, the rows run-length encoded one by one (no run crosses a row end),
// the marker byte 12 and the palette (red, green, blue of colour 0 first).
inline std::vector<std::uint8_t> EncodePcx(const PixelArray& pixels, const PaletteArray& palette) {
  return imaging::EncodePcx(pixels, kPcxWidth, palette);
}

// Appends one row's run-length encoding to out: runs of 1..63 equal bytes as (C0h + k, v); a
// single byte below C0h is written plain.
inline void EncodePcxRow(const std::uint8_t* row, int length, std::vector<std::uint8_t>& out) {
  imaging::EncodePcxRow({row, static_cast<std::size_t>(length)}, out);
}

}  // namespace picgen
