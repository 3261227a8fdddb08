// The run-length decoder of 256-colour PCX pixel rows, fed chunk by chunk.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/page_sizes.h"

namespace pictures {

inline constexpr int kPictureRows = platform::kGraphicsHeight;
inline constexpr int kRowWidth = platform::kGraphicsWidth;

class PcxDecoder {
 public:
  using RowSink =
      std::function<void(int rowIndex, const std::array<std::uint8_t, kRowWidth>& pixels)>;

  // Takes L, the pixels of one decoded row, from header bytes 66..67 (0 when the chunk is shorter).
  void ReadHeader(std::span<const std::uint8_t> firstChunk);
  void SetBytesPerLine(std::uint16_t bytesPerLine) { bytesPerLine_ = bytesPerLine; }

  // Decodes bytes until they are used up or row 200 is complete; returns how many were used.
  // Each completed row goes to `sink` with its index 0..199, padded with colour 0 past L.
  std::size_t Decode(std::span<const std::uint8_t> bytes, const RowSink& sink);

  bool Done() const { return row_ > kPictureRows; }
  std::uint16_t BytesPerLine() const { return bytesPerLine_; }

 private:
  bool EndRowIfFull(const RowSink& sink);
  bool Store(std::uint8_t pixel, const RowSink& sink);

  std::uint16_t bytesPerLine_ = 0;
  int row_ = 1;
  std::uint32_t place_ =
      1;  // the next place in the row, from 1; rows longer than 320 drop the rest
  int run_ = 0;
  std::array<std::uint8_t, kRowWidth> line_{};
};

}  // namespace pictures
