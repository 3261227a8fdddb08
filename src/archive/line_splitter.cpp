// Cutting an article's stored data into lines and decoding each into the article's list.
#include "archive/line_splitter.h"

#include "archive/archive.h"
#include "program.h"

namespace archive {

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
// LineCount is a 16-bit signed number: an article keeps at most this many lines.
constexpr std::int16_t kMaxLines = 32767;

}  // namespace

void LineSplitter::Feed(std::span<const std::uint8_t> chunk) {
  for (const std::uint8_t byte : chunk) {
    if (afterBreak_ && byte == kLf) continue;  // still the line break
    afterBreak_ = false;
    if (byte == kCr) {
      EndLine();
      afterBreak_ = true;
      continue;
    }
    lineOpen_ = true;
    // Only the first 255 stored bytes of a line are kept; the rest is dropped.
    if (storedLength_ < sizeof stored_) stored_[storedLength_++] = byte;
  }
}

void LineSplitter::Finish() {
  // Data that ends with a line break has no further line after it.
  if (lineOpen_) EndLine();
  afterBreak_ = false;
}

void LineSplitter::EndLine() {
  auto& state = program_.archive;
  if (state.LineCount < kMaxLines) {
    TextLine& line = state.LineStore.emplace_back();
    line.Text = DecodeString(program_, std::span<const std::uint8_t>(stored_, storedLength_));
    line.Next = nullptr;
    // The deque never moves its records when one is added at the end, so the links hold.
    if (state.LineCount == 0) {
      state.FirstLine = &line;
    } else {
      state.LineStore[state.LineStore.size() - 2].Next = &line;
    }
    ++state.LineCount;
  }
  storedLength_ = 0;
  lineOpen_ = false;
}

}  // namespace archive
