// Finding text across the issue's articles: each read in turn, cut into lines, decoded, folded.
#include "shell/search.h"

#include <algorithm>
#include <array>

#include "archive/archive.h"
#include "archive/line_splitter.h"
#include "program.h"
#include "shell/dispatch.h"
#include "text/folding.h"

namespace shell {

namespace {

// The first place in `line` where the folded query starts, from 0; -1 when none.
int FindFolded(std::span<const std::uint8_t> line, std::span<const std::uint8_t> folded) {
  if (folded.empty() || folded.size() > line.size()) return -1;
  const std::size_t last = line.size() - folded.size();
  for (std::size_t at = 0; at <= last; ++at) {
    std::size_t k = 0;
    while (k < folded.size() && text::Folded(line[at + k]) == folded[k]) ++k;
    if (k == folded.size()) return static_cast<int>(at);
  }
  return -1;
}

struct IssueReader {
  Program& program;
  platform::FileHandle handle = 0;
  std::uint32_t fileSize = 0;
  std::vector<std::uint8_t> data;  // one article's stored bytes at a time

  // The entry's stored bytes; false when the archive cannot give them all. An entry that
  // claims more than the file holds is never read (nor its size allocated).
  bool Read(int entryIndex) {
    const archive::DirEntry& entry = program.archive.Directory[entryIndex];
    if (entry.Size <= 0) {
      data.clear();
      return true;
    }
    if (entry.Offset < 0 || static_cast<std::uint64_t>(entry.Offset) + entry.Size > fileSize)
      return false;
    if (program.pc.SeekFile(handle, static_cast<std::uint32_t>(entry.Offset)) != 0) return false;
    data.resize(static_cast<std::size_t>(entry.Size));
    return program.pc.ReadExact(handle, data).error == 0;
  }
};

}  // namespace

std::vector<viewer::SearchHit> SearchIssue(Program& program, std::span<const std::uint8_t> query) {
  std::vector<viewer::SearchHit> hits;
  std::vector<std::uint8_t> folded(query.begin(), query.end());
  for (std::uint8_t& ch : folded) ch = text::Folded(ch);
  if (folded.empty()) return hits;

  IssueReader reader{program, 0, 0, {}};
  if (program.pc.OpenFile(archive::kArchiveName, platform::OpenMode::ReadOnly, reader.handle) != 0)
    return hits;
  const platform::FileResult size = program.pc.FileSize(reader.handle);
  reader.fileSize = size.error == 0 ? size.count : 0;
  std::vector<int> searched;  // directory entries already searched
  const auto& table = program.shell.MenuTable;
  for (int row = 1; row < static_cast<int>(table.size()) && hits.size() < kMaxSearchHits; ++row) {
    if (table[row].MenuNo == 0) continue;
    const std::optional<RowArticle> article = ArticleOfRow(program, row);
    if (!article) continue;
    const int index = archive::FindEntry(program, article->name.View());
    if (index == 0 || std::find(searched.begin(), searched.end(), index) != searched.end())
      continue;
    searched.push_back(index);
    if (!reader.Read(index)) continue;

    archive::LineCutter cutter;
    std::int16_t lineNo = 0;
    const auto onLine = [&](std::span<const std::uint8_t> stored) {
      if (lineNo >= archive::kMaxArticleLines || hits.size() >= kMaxSearchHits) return;
      ++lineNo;
      const text::PString<80> line = archive::DecodeString(program, stored);
      const int at = FindFolded(line.View(), folded);
      if (at < 0) return;
      hits.push_back({static_cast<std::uint8_t>(row), lineNo, static_cast<std::uint8_t>(at + 1),
                      static_cast<std::uint8_t>(folded.size()), line});
    };
    cutter.Feed(reader.data, onLine);
    cutter.Finish(onLine);
  }
  program.pc.CloseFile(reader.handle);
  return hits;
}

}  // namespace shell
