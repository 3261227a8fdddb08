// Decoding PCX runs into rows: runs go on across chunks and across rows; row 200 ends it.
#include "pictures/pcx_decoder.h"

namespace pictures {

void PcxDecoder::ReadHeader(std::span<const std::uint8_t> firstChunk) {
  bytesPerLine_ = firstChunk.size() >= 68
                      ? static_cast<std::uint16_t>(firstChunk[66] | (firstChunk[67] << 8))
                      : 0;
}

// The row-end step: once the place is past L the row is complete. It runs after every pixel
// stored and after every count byte, so with L = 0 each byte of the data ends a row.
bool PcxDecoder::EndRowIfFull(const RowSink& sink) {
  if (place_ > bytesPerLine_) {
    sink(row_ - 1, line_);
    ++row_;
    place_ = 1;
    line_.fill(0);
  }
  return Done();
}

// Stores one pixel; true when that pixel completed row 200.
bool PcxDecoder::Store(std::uint8_t pixel, const RowSink& sink) {
  if (place_ <= kRowWidth) line_[place_ - 1] = pixel;
  ++place_;
  return EndRowIfFull(sink);
}

std::size_t PcxDecoder::Decode(std::span<const std::uint8_t> bytes, const RowSink& sink) {
  std::size_t used = 0;
  for (std::uint8_t b : bytes) {
    if (Done()) break;
    ++used;
    if (run_ > 0) {
      bool finished = false;
      while (run_ > 0 && !finished) {
        --run_;
        finished = Store(b, sink);
      }
      if (finished) run_ = 0;  // a run still pending after row 200 is dropped
    } else if (b > 0xC0) {
      run_ = b - 0xC0;
      if (EndRowIfFull(sink)) run_ = 0;
    } else {
      Store(b, sink);
    }
  }
  return used;
}

}  // namespace pictures
