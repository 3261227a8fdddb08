// Cutting an article's stored data into lines, chunk by chunk, into the article's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct Program;

namespace archive {

// LineCount is a 16-bit signed number: an article keeps at most this many lines, and the search
// looks no further into one.
inline constexpr std::int16_t kMaxArticleLines = 32767;

// The rule that cuts stored article data into lines, chunk borders unseen: a CR ends a line and
// the LFs right after it belong to the break; only a line's first 255 stored bytes are kept.
// `onLine` gets each line's stored bytes.
class LineCutter {
 public:
  template <typename OnLine>
  void Feed(std::span<const std::uint8_t> chunk, OnLine&& onLine) {
    for (const std::uint8_t byte : chunk) {
      if (afterBreak_ && byte == kLf) continue;  // still the line break
      afterBreak_ = false;
      if (byte == kCr) {
        EndLine(onLine);
        afterBreak_ = true;
        continue;
      }
      lineOpen_ = true;
      if (storedLength_ < sizeof stored_) stored_[storedLength_++] = byte;
    }
  }
  // The bytes after the last line break form the last line; data that ends with a line break
  // has no further line after it.
  template <typename OnLine>
  void Finish(OnLine&& onLine) {
    if (lineOpen_) EndLine(onLine);
    afterBreak_ = false;
  }

 private:
  static constexpr std::uint8_t kCr = 13;
  static constexpr std::uint8_t kLf = 10;

  template <typename OnLine>
  void EndLine(OnLine& onLine) {
    onLine(std::span<const std::uint8_t>(stored_, storedLength_));
    storedLength_ = 0;
    lineOpen_ = false;
  }

  std::uint8_t stored_[255]{};
  std::size_t storedLength_ = 0;
  bool afterBreak_ = false;
  bool lineOpen_ = false;  // bytes (or nothing) of a line not yet ended
};

// Splits stored article data into the program's article list, decoding each line.
class LineSplitter {
 public:
  explicit LineSplitter(Program& program) : program_(program) {}
  void Feed(std::span<const std::uint8_t> chunk);
  void Finish();

 private:
  void AddLine(std::span<const std::uint8_t> stored);
  Program& program_;
  LineCutter cutter_;
};

}  // namespace archive
