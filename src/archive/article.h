// Loading an article: read its entry in chunks, split it into lines, decode them, show them.
#pragma once

#include <cstdint>
#include <span>

#include "platform/pc.h"
#include "text/pstring.h"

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

// Opens the archive for reading; a failure stops the run with the DOS error code.
platform::FileHandle OpenArchiveFile(Program& program);

// Reads entry `entryIndex` from the open archive into the article list (FirstLine, LineCount).
// A failed position or read (an entry running past the end of the file among them) stops the
// run with the error's number. An entry without data gives one empty line.
void ReadArticleLines(Program& program, platform::FileHandle archive, int entryIndex);

// Loads the entry's lines into the program's article list (FirstLine, LineCount).
void LoadArticleLines(Program& program, int entryIndex);
void ReleaseArticle(Program& program);

// The companion picture of an article, fixed by its entry name.
text::PString<20> PictureNameFor(std::span<const std::uint8_t> name);

void OpenArticle(Program& program, std::span<const std::uint8_t> name, std::uint8_t row,
                 std::uint8_t printable, std::int32_t startLine);

}  // namespace archive
