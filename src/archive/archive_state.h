// The archive module's program-wide values: the decoder table, the directory, the open article.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "archive/decode_table.h"
#include "archive/text_line.h"
#include "text/pstring.h"

namespace archive {

// 21 bytes in the file: name length, 12 name bytes, offset and size (little-endian, signed).
struct DirEntry {
  text::PString<12> Name;
  std::int32_t Offset = 0;
  std::int32_t Size = 0;
};

struct ArchiveState {
  // Filled from the start, so a program decodes as soon as it is made; InitArchive fills it
  // again, as the module initialisation does.
  std::array<std::uint8_t, 256> DecodeTable = DecodeTableConstant;
  std::array<DirEntry, 101> Directory{};  // indexed 1..100
  std::int16_t EntryCount = 0;

  // The article being shown: its lines live in LineStore from loading until release.
  TextLine* FirstLine = nullptr;
  std::int16_t LineCount = 0;
  std::deque<TextLine> LineStore;
  std::array<std::uint8_t, 8096> ChunkBuffer{};
  text::PString<20> PictureName;
};

}  // namespace archive
