// Reading the build manifest.
#include "manifest.h"

#include <map>

#include "archive/contents_entry.h"
#include "entry_names.h"
#include "line_fields.h"
#include "text/code_page.h"

namespace vx11pack {

// The limits stand here as words and are not built from kMaxNameLength and kMaxEntries, so a
// change to those must be made in this text as well.
const char* const kManifestHelp =
    "The manifest lists the archive's entries in directory order, one a line:\n"
    "\n"
    "  NAME  KIND  PATH\n"
    "\n"
    "  NAME  the entry name: 1 to 12 characters of the reader's code page (CP437\n"
    "        with the Hungarian letters), no spaces, '/', '\\', \"..\", leading '.'\n"
    "        or control characters; capital and small letters differ. Each name at\n"
    "        most once.\n"
    "  KIND  'article': PATH is UTF-8 text, stored scrambled line by line with CR LF;\n"
    "        'picture': PATH is a PCX file (stored as it is) or a 320x200 PNG\n"
    "        (converted to a 256-colour PCX: exact with at most 256 colours, else\n"
    "        median cut);\n"
    "        'contents': PATH is the table of contents as text, for the name\n"
    "        TARTALOM.TOC only (see 'vx11pack build --help').\n"
    "  PATH  the rest of the line (it may hold spaces); a relative path starts at the\n"
    "        manifest's folder, an absolute one is taken as it is.\n"
    "\n"
    "Fields are separated by spaces or tabs. Blank lines and lines whose first\n"
    "non-blank character is '#' are skipped; a name that begins with '#' is written\n"
    "with a '\\' before it (\\#NOTE). At most 100 entries. Sources must be plain\n"
    "files.\n";

namespace {

// Converts the name to code-page bytes one character at a time and stops at the first fault.
// `name` may then hold the part before it, so the caller uses it only when the result is true.
bool ParseName(std::string_view line, Field field, std::size_t lineNo, const std::string& file,
               Diagnostics& diagnostics, Bytes& name) {
  std::size_t pos = 0;
  std::size_t characters = 0;
  while (pos < field.text.size()) {
    // Decoding moves `pos` on, so the start is kept for the column to point at the character
    // itself and not behind it.
    const std::size_t start = pos;
    const char32_t ch = text::DecodeUtf8(field.text, pos);
    ++characters;
    const std::size_t column = ColumnAt(line, field.offset + start);
    const auto byte = text::FromUnicode(ch);
    // Invalid UTF-8 and a character without a code-page byte both end here; the decoder's
    // 0xFFFFFFFF tells them apart and is not a character that could be shown.
    if (!byte) {
      std::string shown;
      if (ch != 0xFFFFFFFF) text::AppendUtf8(shown, ch);
      diagnostics.Error(file, lineNo, column,
                        ch == 0xFFFFFFFF
                            ? "invalid UTF-8 in the name"
                            : "the name's character '" + shown + "' is not in the code page");
      return false;
    }
    // Tested for equality at the first character too many, so that its own column is reported: a
    // 20-character name that starts in column 1 is reported at column 13.
    if (characters == kMaxNameLength + 1) {
      diagnostics.Error(file, lineNo, column, "the name is longer than 12 characters");
      return false;
    }
    name.push_back(*byte);
  }
  // These rules look at the name as a whole, so the problem is placed at its first character.
  if (const auto reason = UnsafeNameReason(name)) {
    diagnostics.Error(file, lineNo, ColumnAt(line, field.offset), *reason);
    return false;
  }
  return true;
}

}  // namespace

// A faulty line is reported and left out, and reading goes on, so one run shows the problems of
// all lines. The result may therefore be incomplete, and the caller has to look at the diagnostics
// before building from it.
std::vector<ManifestEntry> ParseManifest(std::string_view text, const std::string& file,
                                         const std::filesystem::path& folder,
                                         Diagnostics& diagnostics) {
  std::vector<ManifestEntry> entries;
  // Keyed by the code-page bytes, the form in which names are stored, with the line that first
  // used each one.
  std::map<Bytes, std::size_t, BytesLess> firstLine;
  std::size_t lineNo = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    ++lineNo;
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    // A final line feed ends the loop here and does not produce one more empty line.
    start = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::size_t pos = 0;
    Field nameField = NextField(line, pos);
    if (nameField.text.empty() || nameField.text.front() == '#') continue;
    // "\#NAME" is the name "#NAME"; no name holds a '\', so older manifests read as before.
    if (nameField.text.size() > 1 && nameField.text[0] == '\\' && nameField.text[1] == '#') {
      nameField.text.remove_prefix(1);
      // The offset moves with the text, so columns stay true to the line as written: for \#NOTE at
      // the start of a line the name is #NOTE in column 2.
      ++nameField.offset;
    }
    const Field kindField = NextField(line, pos);
    if (kindField.text.empty()) {
      diagnostics.Error(file, lineNo, ColumnAt(line, line.size()),
                        "expected the kind ('article' or 'picture') after the name");
      continue;
    }
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    // Blanks are cut from both ends of the path but kept inside it, so "A.DAT article my text.txt
    // " gives "my text.txt".
    std::size_t pathEnd = line.size();
    while (pathEnd > pos && IsBlank(line[pathEnd - 1])) --pathEnd;
    const std::string_view path = line.substr(pos, pathEnd - pos);

    ManifestEntry entry;
    entry.line = lineNo;
    entry.nameText = std::string(nameField.text);
    // A bad name does not end the line's checks: the kind and the path are still looked at, so
    // their faults are reported in the same run. Checks that need a good name ask `ok` first.
    bool ok = ParseName(line, nameField, lineNo, file, diagnostics, entry.name);
    if (kindField.text == "article") {
      entry.kind = EntryKind::Article;
    } else if (kindField.text == "picture") {
      entry.kind = EntryKind::Picture;
    } else if (kindField.text == "contents") {
      entry.kind = EntryKind::Contents;
      if (ok && entry.nameText != archive::kContentsEntryName) {
        diagnostics.Error(file, lineNo, ColumnAt(line, nameField.offset),
                          std::string("the table of contents is stored as ") +
                              archive::kContentsEntryName + ", not '" + entry.nameText + "'");
        ok = false;
      }
    } else {
      // The table of contents is the exception, so the message names the two common kinds.
      diagnostics.Error(
          file, lineNo, ColumnAt(line, kindField.offset),
          "unknown kind '" + std::string(kindField.text) + "'; expected 'article' or 'picture'");
      ok = false;
    }
    // The other half of the rule above: the reserved name demands the kind 'contents' just as that
    // kind demands the name.
    if (ok && entry.kind != EntryKind::Contents && entry.nameText == archive::kContentsEntryName) {
      diagnostics.Error(file, lineNo, ColumnAt(line, nameField.offset),
                        std::string("the name ") + archive::kContentsEntryName +
                            " is the table of contents'; its kind is 'contents'");
      ok = false;
    }
    if (path.empty()) {
      diagnostics.Error(file, lineNo, ColumnAt(line, line.size()),
                        "expected the path of the entry's source after the kind");
      ok = false;
    }
    entry.pathColumn = ColumnAt(line, pos);
    // Joining with an absolute path yields that path alone, which is how absolute sources escape
    // the manifest's folder.
    entry.source = folder / std::filesystem::path(std::string(path));
    if (ok) {
      // Only lines without a fault so far claim a name, so a rejected line does not make a later
      // good one a duplicate. emplace keeps the first line number, and a third use is reported
      // against it too.
      const auto [it, fresh] = firstLine.emplace(entry.name, lineNo);
      if (!fresh) {
        diagnostics.Error(file, lineNo, ColumnAt(line, nameField.offset),
                          "the name '" + entry.nameText + "' is already used on line " +
                              std::to_string(it->second) +
                              " (the reader would only ever find the later one)");
        ok = false;
      }
    }
    // Counts accepted entries only; rejected lines take no place. With 100 in the list, each
    // further good line gets this error.
    if (ok && entries.size() == kMaxEntries) {
      diagnostics.Error(file, lineNo, ColumnAt(line, nameField.offset),
                        "more than 100 entries; the archive holds at most 100");
      ok = false;
    }
    if (ok) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace vx11pack
