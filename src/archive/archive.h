// The archive file: its layout and constants, the name decoder, the directory and the lookup.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "archive/decode_table.h"
#include "platform/file_names.h"
#include "text/literal.h"
#include "text/pstring.h"

struct Program;

namespace archive {

inline constexpr std::array<std::uint8_t, 15> ArchiveMagic = {
    'V', 'e', 'x', 'm', 'o', 'r', 'a', 'n', 'd', 'i', 'l', ' ', '1', '1', '.'};
inline constexpr std::uint16_t CountKey = 0x3C5A;
inline constexpr std::size_t kDirEntrySize = 21;
inline constexpr int kMaxEntries = 100;
inline constexpr const char* kArchiveName = platform::kIssueArchiveName;

// Stored (scrambled) bytes to text: read from the last byte to the first, at most 80 characters.
text::PString<80> DecodeString(const Program& program, std::span<const std::uint8_t> stored);

void InitArchive(Program& program);  // the module initialisation
void ReadDirectory(Program& program);
int FindEntry(const Program& program, std::span<const std::uint8_t> name);
// Whether the archive was rebuilt since its directory was read; always false unless the run
// was told to look for a rebuilt archive.
bool ArchiveRebuilt(Program& program);

}  // namespace archive
