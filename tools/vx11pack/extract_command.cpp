// vx11pack extract: entries back to files (articles as UTF-8 text, pictures as PCX and PNG).
#include <map>
#include <set>

#include "archive_checks.h"
#include "article_text.h"
#include "commands.h"
#include "entry_names.h"
#include "files.h"
#include "png_io.h"
#include "text/code_page.h"

namespace vx11pack {

namespace {

struct Extracted {
  const StoredEntry* entry;
  bool picture;
};

// The manifest line that builds the entry back from the extracted file.
std::string ManifestLine(const Extracted& item) {
  const std::string name = FileNameOf(item.entry->name);
  const std::string file = item.picture ? name : name + ".txt";
  // A line that begins with '#' is a comment, so such a name is written with a '\' before it.
  const bool escaped = name.front() == '#';
  const std::size_t characters = item.entry->name.size() + (escaped ? 1 : 0);
  std::string line =
      (escaped ? "\\" : "") + name + std::string(characters < 12 ? 13 - characters : 1, ' ');
  return line + (item.picture ? "picture  " : "article  ") + file + "\n";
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
      done.push_back({entry, true});
    } else {
      const DecodedArticle article = DecodeArticle(*data);
      if (article.zeroCodes > 0) {
        err << archiveName << ": warning: " << Describe(*entry) << " holds " << article.zeroCodes
            << " character(s) of code 0, written as U+0000\n";
      }
      const std::span<const std::uint8_t> bytes(
          reinterpret_cast<const std::uint8_t*>(article.text.data()), article.text.size());
      if (!write(name + ".txt", bytes) && !folder.LastWriteKept()) continue;
      done.push_back({entry, false});
    }
    out << (done.back().picture ? "picture " : "article ") << name << '\n';
  }

  // Extracting everything also gives the manifest that builds the archive again.
  if (names.empty()) {
    std::string manifest = "# Entries of " + path.filename().string() + ", in directory order.\n";
    for (const Extracted& item : done) {
      if (FileNameOf(item.entry->name).find(' ') != std::string::npos) {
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
