// The checks behind verify, and the common opening of an archive.
#include "archive_checks.h"

#include <algorithm>
#include <map>

#include "archive/contents_entry.h"
#include "entry_names.h"
#include "files.h"

namespace vx11pack {

namespace {

// Opens an archive and lists what is wrong with it. LoadArchive gives a result only when the
// signature matched, so ArchiveProblems can start at the entry count. ArchiveProblems looks first
// at the count and the directory, then at each entry by itself, and last at the entries against
// one another for overlaps and repeated names. Its messages collect in that order, and an entry
// whose bytes cannot be located is left out of the checks that need them but still takes part in
// the search for repeated names.
bool EndsWithPcx(const Bytes& name) {
  // A name under four bytes has no room for the ending, and end() - 4 would point before its
  // start.
  if (name.size() < 4) return false;
  const std::string tail(name.end() - 4, name.end());
  // Only the two uniform spellings count: A.PCX and a.pcx match, A.Pcx does not.
  return tail == ".PCX" || tail == ".pcx";
}

}  // namespace

std::string Describe(const StoredEntry& entry) {
  return "entry " + std::to_string(entry.index) + " '" + Printable(entry.name) + "'";
}

std::optional<LoadedArchive> LoadArchive(const std::filesystem::path& path, std::ostream& err) {
  std::string error;
  auto file = ReadWholeFile(path, error);
  if (!file) {
    err << "vx11pack: cannot read " << path.generic_string() << ": " << error << '\n';
    return std::nullopt;
  }
  LoadedArchive archive{std::move(*file), {}};
  archive.parsed = ParseArchive(archive.file);
  if (!archive.parsed.signatureOk) {
    err << path.generic_string() << ": error: not an archive: it does not begin with \""
        << "Vexmorandil 11.\"\n";
    return std::nullopt;
  }
  return archive;
}

std::vector<std::string> ArchiveProblems(const LoadedArchive& archive) {
  const ParsedArchive& parsed = archive.parsed;
  std::vector<std::string> problems;
  if (!parsed.countPresent) {
    problems.push_back("the file ends before the entry count");
    // Without a count there is no directory to walk, so none of the checks below can apply.
    return problems;
  }
  if (parsed.count < 0 || parsed.count > 100) {
    problems.push_back("the entry count " + std::to_string(parsed.count) +
                       " is outside 0..100 (the reader reads " +
                       std::to_string(parsed.recordsWanted) + " entries)");
  }
  if (!parsed.directoryComplete) {
    problems.push_back(
        "the file ends inside the directory: " + std::to_string(parsed.recordsWanted) +
        " records wanted, " + std::to_string(parsed.entries.size()) + " present");
  }
  // Counts the records present, not the number wanted: a file cut after 3 of 5 records has its
  // directory end at kHeaderSize + 63.
  const std::size_t directoryEnd = kHeaderSize + parsed.entries.size() * 21;
  struct Span {
    std::size_t begin, end;
    const StoredEntry* entry;
  };
  std::vector<Span> spans;
  for (const StoredEntry& entry : parsed.entries) {
    if (entry.nameLength > kMaxNameLength) {
      problems.push_back(Describe(entry) + ": the name length " + std::to_string(entry.nameLength) +
                         " is above 12");
    }
    if (entry.size < 0 || entry.offset < 0) {
      problems.push_back(Describe(entry) + ": negative offset " + std::to_string(entry.offset) +
                         " or size " + std::to_string(entry.size));
      // Later steps convert the offset and size to std::size_t, where a negative value would
      // become a huge one.
      continue;
    }
    const auto data = EntryData(archive.file, entry);
    if (!data) {
      problems.push_back(Describe(entry) + ": bytes " + std::to_string(entry.offset) + " to " +
                         std::to_string(std::int64_t{entry.offset} + entry.size - 1) +
                         " run past the end of the file (" + std::to_string(parsed.fileSize) +
                         " bytes)");
      continue;
    }
    const auto begin = static_cast<std::size_t>(entry.offset);
    if (entry.size > 0 && begin < directoryEnd) {
      problems.push_back(Describe(entry) + ": its data begins inside the header or directory");
    }
    if (EndsWithPcx(entry.name) && !LooksLikePcx(*data)) {
      problems.push_back(Describe(entry) + ": named as a picture but not a 256-colour PCX");
    }
    // The reader refuses an issue whose own table of contents is damaged.
    if (FileNameOf(entry.name) == archive::kContentsEntryName) {
      const archive::ContentsReading reading = archive::ParseContentsEntry(*data);
      if (!reading.contents) {
        problems.push_back(Describe(entry) +
                           ": the table of contents is damaged: " + reading.problem);
      }
    }
    // An empty entry occupies no bytes, so it cannot overlap another.
    if (entry.size > 0)
      spans.push_back({begin, begin + static_cast<std::size_t>(entry.size), &entry});
  }
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.begin < b.begin; });
  for (std::size_t i = 0; i < spans.size(); ++i) {
    // With the spans sorted by start, the first one that begins at or after the end of span i ends
    // the search, since those behind it begin no earlier. Spans 100..200 and 150..250, ends
    // excluded, are reported as overlapping in bytes 150 to 199.
    for (std::size_t j = i + 1; j < spans.size() && spans[j].begin < spans[i].end; ++j) {
      const std::size_t end = std::min(spans[i].end, spans[j].end);
      problems.push_back(Describe(*spans[i].entry) + " and " + Describe(*spans[j].entry) +
                         " overlap in bytes " + std::to_string(spans[j].begin) + " to " +
                         std::to_string(end - 1));
    }
  }
  std::map<Bytes, const StoredEntry*, BytesLess> lastOf;
  for (const StoredEntry& entry : parsed.entries) {
    const auto [it, fresh] = lastOf.emplace(entry.name, &entry);
    if (!fresh) {
      problems.push_back(Describe(*it->second) + " and entry " + std::to_string(entry.index) +
                         " have the same name; the reader only finds entry " +
                         std::to_string(entry.index));
      // Moves on to the newer entry, so that entries 2, 5 and 7 of one name give the pairs 2 with
      // 5 and 5 with 7.
      it->second = &entry;
    }
  }
  return problems;
}

}  // namespace vx11pack
