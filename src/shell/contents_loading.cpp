// Reading the archive's own table of contents at start-up.
#include <vector>

#include "archive/archive.h"
#include "archive/contents_entry.h"
#include "program.h"
#include "shell/table_of_contents.h"

namespace shell {

namespace {

std::span<const std::uint8_t> NameBytes(const char* name) {
  return {reinterpret_cast<const std::uint8_t*>(name), std::char_traits<char>::length(name)};
}

}  // namespace

std::string ReadIssueContents(Program& program) {
  program.shell.Contents.reset();
  const int index = archive::FindEntry(program, NameBytes(archive::kContentsEntryName));
  if (index == 0) return {};
  const archive::DirEntry& entry = program.archive.Directory[index];
  if (entry.Size <= 0 || entry.Size > archive::kMaxContentsBytes) {
    return "the entry's size, " + std::to_string(entry.Size) + " bytes, is not that of a table";
  }
  platform::FileHandle handle = 0;
  if (const std::uint16_t error =
          program.pc.OpenFile(archive::kArchiveName, platform::OpenMode::ReadOnly, handle);
      error != 0) {
    program.pc.RuntimeError(error);
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(entry.Size));
  const bool read = program.pc.SeekFile(handle, static_cast<std::uint32_t>(entry.Offset)) == 0 &&
                    program.pc.ReadExact(handle, data).error == 0;
  program.pc.CloseFile(handle);
  if (!read) return "the entry runs past the end of the archive";
  archive::ContentsReading reading = archive::ParseContentsEntry(data);
  if (!reading.contents) return reading.problem;
  program.shell.Contents = std::move(reading.contents);
  return {};
}

}  // namespace shell
