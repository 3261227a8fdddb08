// vx11pack build: the manifest's entries into one archive.
#include <sstream>

#include "article_text.h"
#include "commands.h"
#include "files.h"
#include "manifest.h"
#include "png_io.h"

namespace vx11pack {

namespace {

// Reads one entry's source and turns it into the data stored for it.
bool SourceData(const ManifestEntry& entry, const std::string& manifestName,
                Diagnostics& diagnostics, Bytes& data) {
  std::string error;
  const std::string sourceName = entry.source.generic_string();
  const auto source = ReadWholeFile(entry.source, error);
  if (!source) {
    // An unreadable source is reported at its path in the manifest, since that is the line the
    // user has to correct; faults in the content are reported against the source itself.
    diagnostics.Error(manifestName, entry.line, entry.pathColumn,
                      "cannot read " + sourceName + ": " + error);
    return false;
  }
  if (entry.kind == EntryKind::Article) {
    const std::string text(source->begin(), source->end());
    // The diagnostics are shared by all entries, so success means that this article added no
    // error, not that there are none.
    const std::size_t before = diagnostics.ErrorCount();
    data = EncodeArticle(text, sourceName, diagnostics);
    return diagnostics.ErrorCount() == before;
  }
  // PNG has to be tried first, because the first-byte test below would reject it.
  if (LooksLikePng(*source)) {
    auto converted = PictureFromPng(*source);
    if (auto* problem = std::get_if<std::string>(&converted)) {
      diagnostics.Error(sourceName, 0, 0, *problem);
      return false;
    }
    const PngPicture& picture = std::get<PngPicture>(converted);
    if (!picture.exact) {
      diagnostics.Warning(
          sourceName, 0, 0,
          std::to_string(picture.colours) + " colours reduced to 256 by median cut");
    }
    data = EncodePcx(picture.image);
    return true;
  }
  // The emptiness test guards the access to the first byte, which is 10 in a PCX file.
  if (source->empty() || (*source)[0] != 10) {
    diagnostics.Error(sourceName, 0, 0, "not a PCX or PNG file");
    return false;
  }
  if (const auto problem = PcxShapeProblem(*source)) {
    // An unusual shape is only a warning; the PCX bytes are then stored unchanged.
    diagnostics.Warning(sourceName, 0, 0, *problem);
  }
  data = *source;
  return true;
}

}  // namespace

int Build(const std::filesystem::path& manifest, const std::filesystem::path& output,
          std::ostream& out, std::ostream& err) {
  std::string error;
  const std::string manifestName = manifest.generic_string();
  const auto text = ReadWholeFile(manifest, error);
  if (!text) {
    err << "vx11pack: cannot read " << manifestName << ": " << error << '\n';
    return kExitProblem;
  }
  Diagnostics diagnostics;
  const std::vector<ManifestEntry> entries = ParseManifest(
      std::string(text->begin(), text->end()), manifestName, manifest.parent_path(), diagnostics);
  std::vector<NewEntry> stored;
  // The total starts with the header and 21 directory bytes per manifest entry, then grows by each
  // entry's data: three entries take 63 bytes of directory.
  std::size_t total = kHeaderSize + 21 * entries.size();
  for (const ManifestEntry& entry : entries) {
    NewEntry item{entry.name, {}};
    // A failed entry does not end the loop, so one run reports the problems of all sources.
    if (SourceData(entry, manifestName, diagnostics, item.data)) {
      total += item.data.size();
      stored.push_back(std::move(item));
    }
  }
  // The limit is 2147483647 bytes, the largest signed 32-bit value.
  if (total > 0x7FFFFFFF) {
    diagnostics.Error(manifestName, 0, 0, "the archive would be larger than 2 GiB");
  }
  // Printing comes before the error check so that warnings also appear when the build succeeds.
  diagnostics.Print(err);
  // Any error, from the manifest or a source, stops the build before the output is touched, so an
  // existing archive stays as it was.
  if (diagnostics.HasErrors()) {
    err << "vx11pack: " << diagnostics.ErrorCount() << " error(s); " << output.generic_string()
        << " not written\n";
    return kExitProblem;
  }
  const Bytes archive = WriteArchive(stored);
  if (!ReplaceWholeFile(output, archive, error)) {
    err << "vx11pack: cannot write " << output.generic_string() << ": " << error << '\n';
    return kExitProblem;
  }
  out << "wrote " << output.generic_string() << ": " << stored.size()
      << (stored.size() == 1 ? " entry, " : " entries, ") << archive.size() << " bytes\n";
  return kExitOk;
}

}  // namespace vx11pack
