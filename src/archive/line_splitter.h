// Cutting an article's stored data into lines, chunk by chunk, into the article's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct Program;

namespace archive {

// Splits stored article data into lines as they arrive chunk by chunk, chunk borders unseen.
class LineSplitter {
 public:
  explicit LineSplitter(Program& program) : program_(program) {}
  void Feed(std::span<const std::uint8_t> chunk);
  void Finish();  // the bytes after the last line break form the last line

 private:
  void EndLine();
  Program& program_;
  std::uint8_t stored_[255]{};
  std::size_t storedLength_ = 0;
  bool afterBreak_ = false;  // LFs right after a CR belong to the break
  bool lineOpen_ = false;    // bytes (or nothing) of a line not yet ended
};

}  // namespace archive
