// vx11pack verify: every problem of an archive, and the names it must hold.
#include "archive_checks.h"
#include "commands.h"
#include "diagnostics.h"
#include "files.h"
#include "text/code_page.h"

namespace vx11pack {

namespace {

// The names of a names file: one a line, blank lines and '#' comments skipped.
std::vector<std::pair<Bytes, std::string>> RequiredNames(const std::filesystem::path& path,
                                                         Diagnostics& diagnostics) {
  std::vector<std::pair<Bytes, std::string>> names;
  std::string error;
  const std::string file = path.generic_string();
  const auto bytes = ReadWholeFile(path, error);
  if (!bytes) {
    diagnostics.Error(file, 0, 0, "cannot read: " + error);
    // The recorded error makes Verify fail even though this file then yields no names to miss.
    return names;
  }
  const std::string text(bytes->begin(), bytes->end());
  std::size_t start = 0;
  std::size_t lineNo = 0;
  while (start < text.size()) {
    ++lineNo;
    const std::size_t end = text.find('\n', start);
    // A last line with no newline still counts: with end at npos, substr takes the rest of the
    // text and start moves to its end, which stops the loop.
    std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.pop_back();
    }
    std::size_t first = line.find_first_not_of(" \t");
    // Only a '#' that comes first, after blanks, marks a comment; later in the line it belongs to
    // the name. Skipped lines are already in lineNo, so reported numbers match the file.
    if (first == std::string::npos || line[first] == '#') continue;
    line.erase(0, first);
    Bytes name;
    if (const auto bad = text::Utf8ToBytes(line, name)) {
      std::size_t column = 1;
      // Columns count characters, not bytes, so UTF-8 continuation bytes are passed over. With two
      // leading blanks and a bad character after a two-byte one, offset is 2, column becomes 2,
      // and the report says 4.
      for (std::size_t i = 0; i < bad->offset; ++i) column += (line[i] & 0xC0) != 0x80;
      diagnostics.Error(file, lineNo, first + column,
                        "the name has a character not in the code page");
      continue;
    }
    names.emplace_back(std::move(name), line);
  }
  return names;
}

}  // namespace

int Verify(const std::filesystem::path& path, const std::vector<std::filesystem::path>& required,
           std::ostream& out, std::ostream& err) {
  const auto archive = LoadArchive(path, err);
  if (!archive) return kExitProblem;
  const std::string name = path.generic_string();
  std::vector<std::string> problems = ArchiveProblems(*archive);
  Diagnostics diagnostics;
  for (const auto& namesFile : required) {
    for (const auto& [wanted, shown] : RequiredNames(namesFile, diagnostics)) {
      // A result of 0 counts as absent. A name that two files require is reported once for each,
      // with the file that asked for it.
      if (FindEntry(archive->parsed, wanted) == 0) {
        problems.push_back("'" + shown + "' (required by " + namesFile.generic_string() +
                           ") is not in the archive");
      }
    }
  }
  diagnostics.Print(err);
  for (const std::string& problem : problems) out << name << ": " << problem << '\n';
  // Both lists must be clean: an unreadable names file leaves problems empty but still has to
  // fail.
  if (problems.empty() && !diagnostics.HasErrors()) {
    out << name << ": ok, " << archive->parsed.entries.size()
        << (archive->parsed.entries.size() == 1 ? " entry\n" : " entries\n");
    return kExitOk;
  }
  return kExitProblem;
}

}  // namespace vx11pack
