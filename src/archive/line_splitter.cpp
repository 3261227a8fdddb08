// Cutting an article's stored data into lines and decoding each into the article's list.
#include "archive/line_splitter.h"

#include "archive/archive.h"
#include "program.h"

namespace archive {

void LineSplitter::Feed(std::span<const std::uint8_t> chunk) {
  cutter_.Feed(chunk, [this](std::span<const std::uint8_t> stored) { AddLine(stored); });
}

void LineSplitter::Finish() {
  cutter_.Finish([this](std::span<const std::uint8_t> stored) { AddLine(stored); });
}

void LineSplitter::AddLine(std::span<const std::uint8_t> stored) {
  auto& state = program_.archive;
  if (state.LineCount >= kMaxArticleLines) return;
  TextLine& line = state.LineStore.emplace_back();
  line.Text = DecodeString(program_, stored);
  line.Next = nullptr;
  // The deque never moves its records when one is added at the end, so the links hold.
  if (state.LineCount == 0) {
    state.FirstLine = &line;
  } else {
    state.LineStore[state.LineStore.size() - 2].Next = &line;
  }
  ++state.LineCount;
}

}  // namespace archive
