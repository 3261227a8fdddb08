// Reading an article entry from the archive into the list of decoded lines, and releasing it.
#pragma once

#include "platform/pc.h"

struct Program;

namespace archive {

// Opens the archive for reading; a failure stops the run with the DOS error code.
platform::FileHandle OpenArchiveFile(Program& program);

// Reads entry `entryIndex` from the open archive into the article list (FirstLine, LineCount).
// A failed position or read (an entry running past the end of the file among them) stops the
// run with the error's number. An entry without data gives one empty line.
void ReadArticleLines(Program& program, platform::FileHandle archive, int entryIndex);

// Loads the entry's lines into the program's article list (FirstLine, LineCount).
void LoadArticleLines(Program& program, int entryIndex);
void ReleaseArticle(Program& program);

}  // namespace archive
