// vx11pack extract: entries back to files (articles as UTF-8 text, pictures as PCX and PNG).
#include <algorithm>
#include <map>
#include <set>

#include "archive_checks.h"
#include "article_text.h"
#include "commands.h"
#include "contents_text.h"
#include "entry_names.h"
#include "files.h"
#include "png_io.h"
#include "shell/row_kinds.h"
#include "shell/table_of_contents.h"
#include "text/code_page.h"

namespace vx11pack {

namespace {

enum class Written { Article, Picture, Contents };

struct Extracted {
  const StoredEntry* entry;  // none: the built-in table of contents
  Written kind;
};

// The file the table of contents goes to, as text, and the manifest line that builds it.
const std::string kContentsFile = std::string(archive::kContentsEntryName) + ".txt";

std::string ContentsManifestLine() {
  return std::string(archive::kContentsEntryName) + "  contents  " + kContentsFile + "\n";
}

// The manifest line that builds the entry back from the extracted file.
std::string ManifestLine(const Extracted& item) {
  if (item.kind == Written::Contents) return ContentsManifestLine();
  const bool picture = item.kind == Written::Picture;
  const std::string name = FileNameOf(item.entry->name);
  const std::string file = picture ? name : name + ".txt";
  // A line that begins with '#' is a comment, so such a name is written with a '\' before it.
  const bool escaped = name.front() == '#';
  const std::size_t characters = item.entry->name.size() + (escaped ? 1 : 0);
  std::string line =
      (escaped ? "\\" : "") + name + std::string(characters < 12 ? 13 - characters : 1, ' ');
  return line + (picture ? "picture  " : "article  ") + file + "\n";
}

// Whether every article and picture the built-in table shows is an entry of the archive.
bool HoldsAllTheBuiltInTableNames(const ParsedArchive& parsed) {
  const archive::IssueContents& contents = shell::BuiltInContents();
  const auto has = [&](std::span<const std::uint8_t> name) {
    return FindEntry(parsed, Bytes(name.begin(), name.end())) != 0;
  };
  for (const archive::ContentsLogo& logo : contents.logos) {
    if (!has(logo.name.View())) return false;
  }
  for (const archive::ContentsRow& row : contents.rows) {
    const bool names = row.kind == shell::KindArticle || row.kind == shell::KindPicture ||
                       row.kind == shell::KindArticleNoPrint ||
                       row.kind == shell::KindPictureSeries;
    if (names && !has(row.target.View())) return false;
    if (row.kind == shell::KindPictureSeries) {
      for (const std::string& name : DefaultSeriesPictures()) {
        if (!has(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()))) {
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace

int Extract(const std::filesystem::path& path, const std::vector<std::string>& names,
            const std::filesystem::path& folderPath, bool overwrite, std::ostream& out,
            std::ostream& err) {
  const auto archive = LoadArchive(path, err);
  if (!archive) return kExitProblem;
  const std::string archiveName = path.generic_string();
  const ParsedArchive& parsed = archive->parsed;
  bool failed = false;
  if (!parsed.countPresent || !parsed.directoryComplete) {
    err << archiveName << ": error: the directory is incomplete; extracting what is there\n";
    failed = true;
  }

  // Which entries: the ones the reader would find, so of equal names only the last.
  std::vector<const StoredEntry*> chosen;
  if (names.empty()) {
    std::map<Bytes, int, BytesLess> last;
    for (const StoredEntry& entry : parsed.entries) last[entry.name] = entry.index;
    for (const StoredEntry& entry : parsed.entries) {
      if (last[entry.name] == entry.index) {
        chosen.push_back(&entry);
      } else {
        err << archiveName << ": warning: " << Describe(entry) << " is hidden by entry "
            << last[entry.name] << " of the same name; not extracted\n";
      }
    }
  } else {
    std::set<int> seen;
    for (const std::string& name : names) {
      Bytes wanted;
      const int index = text::Utf8ToBytes(name, wanted) ? 0 : FindEntry(parsed, wanted);
      if (index == 0) {
        err << archiveName << ": error: no entry named '" << name << "'\n";
        failed = true;
      } else if (seen.insert(index).second) {
        chosen.push_back(&parsed.entries[static_cast<std::size_t>(index - 1)]);
      }
    }
  }

  OutputFolder folder;
  std::string error;
  if (!folder.Open(folderPath, error)) {
    err << "vx11pack: cannot use " << folderPath.generic_string() << ": " << error << '\n';
    return kExitProblem;
  }
  const auto write = [&](const std::string& name, std::span<const std::uint8_t> data) {
    if (folder.Write(name, data, overwrite, error)) return true;
    if (!folder.LastWriteKept()) {
      err << "vx11pack: cannot write " << (folderPath / name).generic_string() << ": " << error
          << '\n';
    }
    failed = true;
    return false;
  };

  const auto writeText = [&](const std::string& name, const std::string& text) {
    return write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  };

  std::vector<Extracted> done;
  for (const StoredEntry* entry : chosen) {
    if (const auto reason = UnsafeNameReason(entry->name)) {
      err << archiveName << ": error: " << Describe(*entry) << " not extracted: " << *reason
          << '\n';
      failed = true;
      continue;
    }
    const auto data = EntryData(archive->file, *entry);
    if (!data) {
      err << archiveName << ": error: " << Describe(*entry)
          << " not extracted: its data lies outside the file\n";
      failed = true;
      continue;
    }
    const std::string name = FileNameOf(entry->name);
    if (name == archive::kContentsEntryName) {
      const archive::ContentsReading reading = archive::ParseContentsEntry(*data);
      if (!reading.contents) {
        err << archiveName << ": error: " << Describe(*entry)
            << " not extracted: the table of contents is damaged: " << reading.problem << '\n';
        failed = true;
        continue;
      }
      if (!writeText(kContentsFile, ContentsText(*reading.contents)) && !folder.LastWriteKept()) {
        continue;
      }
      done.push_back({entry, Written::Contents});
      out << "contents " << kContentsFile << '\n';
      continue;
    }
    if (LooksLikePcx(*data)) {
      const auto png = PngFromPicture(DecodePcxAsShown(*data));
      // A file kept from an earlier run still belongs to the entry: its PNG and its line in
      // the manifest are written as for one written now.
      if (!write(name, *data) && !folder.LastWriteKept()) continue;
      if (const auto* bytes = std::get_if<Bytes>(&png)) {
        write(name + ".png", *bytes);
      } else {
        err << "vx11pack: " << name << ".png: " << std::get<std::string>(png) << '\n';
        failed = true;
      }
      done.push_back({entry, Written::Picture});
    } else {
      const DecodedArticle article = DecodeArticle(*data);
      if (article.zeroCodes > 0) {
        err << archiveName << ": warning: " << Describe(*entry) << " holds " << article.zeroCodes
            << " character(s) of code 0, written as U+0000\n";
      }
      const std::span<const std::uint8_t> bytes(
          reinterpret_cast<const std::uint8_t*>(article.text.data()), article.text.size());
      if (!write(name + ".txt", bytes) && !folder.LastWriteKept()) continue;
      done.push_back({entry, Written::Article});
    }
    out << (done.back().kind == Written::Picture ? "picture " : "article ") << name << '\n';
  }

  // An archive without a table of its own shows the built-in one. When it holds everything that
  // table names (the sample issue does), the table is written as text too, so that the
  // extracted folder builds an issue that reads the same and can be edited; for any other
  // archive it would name entries the folder lacks, and the folder would no longer build.
  const bool ownTable =
      std::any_of(parsed.entries.begin(), parsed.entries.end(), [](const StoredEntry& entry) {
        return FileNameOf(entry.name) == archive::kContentsEntryName;
      });
  if (names.empty() && !ownTable && HoldsAllTheBuiltInTableNames(parsed) &&
      (writeText(kContentsFile, ContentsText(shell::BuiltInContents())) ||
       folder.LastWriteKept())) {
    done.push_back({nullptr, Written::Contents});
    out << "contents " << kContentsFile << '\n';
  }

  // Extracting everything also gives the manifest that builds the archive again.
  if (names.empty()) {
    std::string manifest = "# Entries of " + path.filename().string() + ", in directory order.\n";
    for (const Extracted& item : done) {
      if (item.entry && FileNameOf(item.entry->name).find(' ') != std::string::npos) {
        manifest += "# " + Describe(*item.entry) + " has a space in its name; not listed\n";
      } else {
        manifest += ManifestLine(item);
      }
    }
    write(kExtractedManifest,
          std::span(reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()));
  }
  if (folder.KeptCount() > 0) err << KeptFilesLine(folderPath, folder.KeptCount()) << '\n';
  return failed ? kExitProblem : kExitOk;
}

}  // namespace vx11pack
