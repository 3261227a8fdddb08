// Reading an article entry through the chunk buffer into the list of decoded lines.
#include "archive/article_loading.h"

#include <algorithm>

#include "archive/archive.h"
#include "archive/line_splitter.h"
#include "program.h"

namespace archive {

namespace {

// The archive was readable at start; if it no longer is, the run stops with the error's
// number rather than showing whatever an earlier read left in the buffer.
void StopOnError(Program& program, platform::FileHandle handle, std::uint16_t error) {
  if (error == 0) return;
  program.pc.CloseFile(handle);
  program.pc.RuntimeError(error);
}

}  // namespace

platform::FileHandle OpenArchiveFile(Program& program) {
  platform::FileHandle handle = 0;
  const std::uint16_t error =
      program.pc.OpenFile(kArchiveName, platform::OpenMode::ReadOnly, handle);
  if (error != 0) program.pc.RuntimeError(error);
  return handle;
}

void ReadArticleLines(Program& program, platform::FileHandle archive, int entryIndex) {
  auto& state = program.archive;
  const DirEntry& entry = state.Directory[entryIndex];
  // A negative offset is taken as DOS takes it, unsigned: far past the end, so the read is short.
  StopOnError(program, archive,
              program.pc.SeekFile(archive, static_cast<std::uint32_t>(entry.Offset)));
  LineSplitter splitter(program);
  const std::int32_t size = entry.Size;
  const auto chunkSize = static_cast<std::int32_t>(state.ChunkBuffer.size());
  std::int32_t done = 0;
  while (done < size) {
    const std::int32_t want = std::min(chunkSize, size - done);
    const std::span<std::uint8_t> chunk(state.ChunkBuffer.data(), static_cast<std::size_t>(want));
    StopOnError(program, archive, program.pc.ReadExact(archive, chunk).error);
    splitter.Feed(chunk);
    done += want;
  }
  splitter.Finish();
  // The viewer is built for at least one line; a lone line break is exactly one empty line.
  if (state.LineCount == 0) {
    constexpr std::uint8_t kLineBreak[] = {13};
    splitter.Feed(kLineBreak);
  }
}

void LoadArticleLines(Program& program, int entryIndex) {
  const platform::FileHandle handle = OpenArchiveFile(program);
  ReadArticleLines(program, handle, entryIndex);
  StopOnError(program, handle, program.pc.CloseFile(handle));
}

void ReleaseArticle(Program& program) {
  auto& state = program.archive;
  state.LineStore.clear();
  state.FirstLine = nullptr;
  state.LineCount = 0;
}

}  // namespace archive
