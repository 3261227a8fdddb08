// Reading the archive's own table of contents at start-up.
#include <filesystem>
#include <vector>

#include "archive/archive.h"
#include "archive/contents_entry.h"
#include "program.h"
#include "screen/build_error.h"
#include "shell/table_of_contents.h"

namespace shell {

namespace {

// Reads the table of contents stored as an entry of the archive and ends the run when it is
// damaged. ReadIssueContents reports a problem as text; an empty text means either a table in
// shell.Contents or an archive that has no such entry. ReadContentsOrRefuse turns a problem into
// two notices and the exit status, and ReloadIssue goes through the same check before it fills the
// menus again.
std::span<const std::uint8_t> NameBytes(const char* name) {
  return {reinterpret_cast<const std::uint8_t*>(name), std::char_traits<char>::length(name)};
}

// A short read of the archive's directory ends the run with error 100; a damaged table of
// contents ends it with the same status.
constexpr int kDamagedArchiveStatus = 100;

// The issue folder as the messages name it: absolute, without a trailing slash.
std::string ShownFolder(const Program& program) {
  std::error_code ec;
  const std::filesystem::path folder = program.pc.Config().directory;
  // With an error code passed in, a failure here does not throw; the folder is then shown as
  // configured.
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  std::string shown = (ec ? folder : absolute).lexically_normal().string();
  // The length test keeps the root folder "/" from becoming empty.
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

}  // namespace

void ReadContentsOrRefuse(Program& program) {
  const std::string problem = ReadIssueContents(program);
  if (problem.empty()) return;
  std::string archivePath = ShownFolder(program);
  if (archivePath.back() != '/') archivePath += '/';
  archivePath += archive::kArchiveName;
  program.pc.AddNotice("vx11: the table of contents in " + archivePath +
                       " is damaged; the issue cannot be shown");
  program.pc.AddNotice(std::string("vx11: ") + archive::kContentsEntryName + ": " + problem);
  program.pc.Exit(kDamagedArchiveStatus);
}

bool IssueRebuilt(Program& program) { return archive::ArchiveRebuilt(program); }

void ReloadIssue(Program& program) {
  ShellState& shell = program.shell;
  // Taken before FillTableOfContents, so that the old rows can be put back afterwards.
  const auto lastRow = shell.LastRow;
  // The directory comes first, because the contents entry is looked up in it.
  archive::ReadDirectory(program);
  ReadContentsOrRefuse(program);
  screen::NoteBuildError(program);
  FillTableOfContents(program);
  // A menu keeps its lit row while it still has that many rows.
  for (int menu = 1; menu <= 100; ++menu) {
    int rows = 0;
    for (int i = 1; i <= 100; ++i) rows += shell.MenuTable[i].MenuNo == menu ? 1 : 0;
    // With row 5 lit before and four rows now, the old value is not put back.
    if (lastRow[menu] <= rows) shell.LastRow[menu] = lastRow[menu];
  }
}

std::string ReadIssueContents(Program& program) {
  // Dropped first, so that a missing or damaged entry does not leave an earlier table in place.
  program.shell.Contents.reset();
  const int index = archive::FindEntry(program, NameBytes(archive::kContentsEntryName));
  if (index == 0) return {};
  const archive::DirEntry& entry = program.archive.Directory[index];
  // Checked before the buffer is made, since the size comes from the archive and sets how much is
  // allocated.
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
  // A failed seek skips the read, and the file is closed in either case before the result is
  // judged.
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
