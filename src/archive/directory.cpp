// The archive's directory: the module initialisation, reading the directory, finding a name.
#include <algorithm>
#include <array>
#include <vector>

#include "archive/archive.h"
#include "program.h"

namespace archive {

namespace {

constexpr std::size_t kNameBytes = 12;

std::int32_t Signed32(const std::uint8_t* p) {
  const std::uint32_t v =
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

// A failed read ends the run with the error's number; the archive is closed first.
void ReadOrStop(Program& program, platform::FileHandle handle, std::span<std::uint8_t> buffer) {
  const platform::FileResult result = program.pc.ReadExact(handle, buffer);
  if (result.error != 0) {
    program.pc.CloseFile(handle);
    program.pc.RuntimeError(result.error);
  }
}

// The stored count as the reader uses it: the directory has room for 100 entries, so a larger
// count reads only the first 100 records and a negative one means no entries at all.
std::int16_t UsableCount(std::int16_t storedCount) {
  return static_cast<std::int16_t>(std::clamp<int>(storedCount, 0, kMaxEntries));
}

}  // namespace

void InitArchive(Program& program) {
  program.archive.DecodeTable = DecodeTableConstant;
  ReadDirectory(program);
}

void ReadDirectory(Program& program) {
  auto& state = program.archive;
  // Noted before the read: an archive replaced while it is read is then read again.
  program.pc.NoteFileVersion(kArchiveName);
  platform::FileHandle handle = 0;
  // The archive is only read, so it also opens from a read-only medium or installation.
  if (const std::uint16_t error =
          program.pc.OpenFile(kArchiveName, platform::OpenMode::ReadOnly, handle);
      error != 0) {
    program.pc.RuntimeError(error);
  }

  std::array<std::uint8_t, ArchiveMagic.size()> magic{};
  ReadOrStop(program, handle, magic);
  if (magic != ArchiveMagic) {
    program.pc.CloseFile(handle);
    program.pc.Exit(0);
  }

  std::array<std::uint8_t, 2> countBytes{};
  ReadOrStop(program, handle, countBytes);
  const auto stored = static_cast<std::uint16_t>(countBytes[0] | (countBytes[1] << 8));
  const std::int16_t count = UsableCount(static_cast<std::int16_t>(stored ^ CountKey));

  std::vector<std::uint8_t> records(static_cast<std::size_t>(count) * kDirEntrySize);
  ReadOrStop(program, handle, records);

  state.Directory = {};
  state.EntryCount = count;
  for (int i = 1; i <= count; ++i) {
    const std::uint8_t* record = records.data() + static_cast<std::size_t>(i - 1) * kDirEntrySize;
    // A length above 12 would run into the offset field: the name is the 12 bytes it has room for.
    const std::size_t length = std::min<std::size_t>(record[0], kNameBytes);
    DirEntry& entry = state.Directory[i];
    entry.Name = DecodeString(program, std::span(record + 1, length));
    entry.Offset = Signed32(record + 1 + kNameBytes);
    entry.Size = Signed32(record + 1 + kNameBytes + 4);
  }
  // What of the archive the reader can ever read (an entry is read from its offset taken as
  // unsigned): the key is made from that part.
  std::uint64_t extent = ArchiveMagic.size() + countBytes.size() + records.size();
  for (int i = 1; i <= count; ++i) {
    const DirEntry& entry = state.Directory[i];
    if (entry.Size <= 0) continue;
    extent =
        std::max<std::uint64_t>(extent, std::uint64_t{static_cast<std::uint32_t>(entry.Offset)} +
                                            static_cast<std::uint64_t>(entry.Size));
  }
  program.pc.SetArchiveExtent(extent);

  if (const std::uint16_t error = program.pc.CloseFile(handle); error != 0) {
    program.pc.RuntimeError(error);
  }
}

bool ArchiveRebuilt(Program& program) { return program.pc.FileReplaced(); }

int FindEntry(const Program& program, std::span<const std::uint8_t> name) {
  const auto& state = program.archive;
  const int count = UsableCount(state.EntryCount);
  int found = 0;
  for (int i = 1; i <= count; ++i) {
    if (text::Equal(state.Directory[i].Name, name)) found = i;  // the last match wins
  }
  return found;
}

}  // namespace archive
