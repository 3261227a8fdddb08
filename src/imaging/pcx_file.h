// The 256-colour PCX file: its header's layout, its palette block, and writing one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace imaging {

inline constexpr std::size_t kPcxHeaderBytes = 128;
inline constexpr std::size_t kPcxBytesPerLineAt = 66;  // the 16-bit row length in bytes
inline constexpr std::uint8_t kPcxManufacturer = 10;
inline constexpr std::uint8_t kPcxPaletteMarker = 12;  // the byte before the 256-colour palette
inline constexpr std::size_t kPcxPaletteBytes = 768;   // 8-bit red, green, blue of each colour
inline constexpr std::size_t kPcxPaletteBlock = 1 + kPcxPaletteBytes;
inline constexpr int kPcxLongestRun = 63;

// The header of a run-length coded, one-plane, 8-bit PCX (version 5, the one with a 256-colour
// palette at the end) of width x height pixels, each row `bytesPerLine` bytes long.
std::vector<std::uint8_t> PcxHeader(int width, int height, int bytesPerLine);

// Appends one row's run-length coding to `out`: runs of 1..63 equal bytes as (C0h + k, v), a
// single byte below C0h plain. No run crosses the row's end.
void EncodePcxRow(std::span<const std::uint8_t> row, std::vector<std::uint8_t>& out);

// The whole file of a picture `width` pixels wide (one byte each, row after row): header,
// rows, the marker and the 768-byte palette.
std::vector<std::uint8_t> EncodePcx(std::span<const std::uint8_t> pixels, int width,
                                    std::span<const std::uint8_t, kPcxPaletteBytes> palette);

}  // namespace imaging
