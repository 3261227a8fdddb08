// vx11pack list: the directory with each entry's place, size and kind.
#include <algorithm>
#include <iomanip>

#include "archive/contents_entry.h"
#include "archive_checks.h"
#include "commands.h"

namespace vx11pack {

namespace {

// Pads by characters, not bytes, so that names with accented letters line up.
std::string PadRight(const std::string& utf8, std::size_t width) {
  // Counts the bytes that do not continue a UTF-8 character (10xxxxxx), so the two bytes of "é"
  // count once. The comparison below keeps the unsigned subtraction from wrapping when the name is
  // wider than the column.
  std::size_t characters = 0;
  for (const unsigned char c : utf8) characters += (c & 0xC0) != 0x80;
  return utf8 + std::string(width > characters ? width - characters : 0, ' ');
}

}  // namespace

// Rows and warnings are printed even for a damaged archive. Once it is loaded, only an incomplete
// directory makes the command fail; the other problems stay warnings.
int List(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
  const auto archive = LoadArchive(path, err);
  if (!archive) return kExitProblem;
  out << "  #  " << PadRight("NAME", 12) << "      OFFSET        SIZE  KIND\n";
  for (const StoredEntry& entry : archive->parsed.entries) {
    const auto data = EntryData(archive->file, entry);
    // The size is compared first because std::equal reads as many bytes from the entry as the
    // magic has, whatever the entry's length.
    const bool contents =
        data && data->size() >= archive::kContentsMagic.size() &&
        std::equal(archive::kContentsMagic.begin(), archive::kContentsMagic.end(), data->begin());
    // The missing data must be tested first, since the PCX test dereferences it. "text" is what
    // remains when no other test fits, not something that was recognised.
    const char* kind = !data                 ? "outside the file"
                       : LooksLikePcx(*data) ? "PCX"
                       : contents            ? "contents"
                                             : "text";
    out << std::setw(3) << entry.index << "  " << PadRight(Printable(entry.name), 12) << "  "
        << std::setw(10) << entry.offset << "  " << std::setw(10) << entry.size << "  " << kind
        << '\n';
  }
  const auto problems = ArchiveProblems(*archive);
  for (const std::string& problem : problems) {
    err << path.generic_string() << ": warning: " << problem << '\n';
  }
  const ParsedArchive& parsed = archive->parsed;
  const bool unreadable = !parsed.countPresent || !parsed.directoryComplete;
  if (unreadable) err << path.generic_string() << ": error: the directory is incomplete\n";
  return unreadable ? kExitProblem : kExitOk;
}

}  // namespace vx11pack
