// vx11pack build: the manifest's entries into one archive.
#include <algorithm>
#include <set>
#include <sstream>

#include "archive/picture_name.h"
#include "article_text.h"
#include "commands.h"
#include "contents_text.h"
#include "files.h"
#include "manifest.h"
#include "png_io.h"

namespace vx11pack {

namespace {

// An entry's source, or an error at its path in the manifest.
std::optional<Bytes> ReadSource(const ManifestEntry& entry, const std::string& manifestName,
                                Diagnostics& diagnostics) {
  std::string error;
  auto source = ReadWholeFile(entry.source, error);
  if (!source) {
    // The error points at the path's column in the manifest, because a source that cannot be read
    // has no line of its own to name.
    diagnostics.Error(manifestName, entry.line, entry.pathColumn,
                      "cannot read " + entry.source.generic_string() + ": " + error);
  }
  return source;
}

// Reads one entry's source and turns it into the data stored for it.
bool SourceData(const ManifestEntry& entry, const std::string& manifestName,
                Diagnostics& diagnostics, Bytes& data) {
  const std::string sourceName = entry.source.generic_string();
  const auto source = ReadSource(entry, manifestName, diagnostics);
  if (!source) return false;
  if (entry.kind == EntryKind::Article) {
    const std::string text(source->begin(), source->end());
    // The diagnostics are shared by the whole build, so the count before and after tells whether
    // this article added an error. Testing HasErrors() instead would also drop a good article that
    // follows a bad one.
    const std::size_t before = diagnostics.ErrorCount();
    data = EncodeArticle(text, sourceName, diagnostics);
    return diagnostics.ErrorCount() == before;
  }
  // The bytes decide how a picture is treated, not the file's name: a PNG is converted to PCX,
  // anything else must already be PCX.
  if (LooksLikePng(*source)) {
    auto converted = PictureFromPng(*source);
    // The conversion gives either a picture or the text of its problem; the string has to be ruled
    // out before std::get below, which throws on the wrong alternative.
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
  // A PCX file begins with the byte 10. The test for an empty source comes first, since there
  // would be no byte to look at.
  if (source->empty() || (*source)[0] != 10) {
    diagnostics.Error(sourceName, 0, 0, "not a PCX or PNG file");
    return false;
  }
  // An odd shape is only a warning: the file is stored unchanged all the same.
  if (const auto problem = PcxShapeProblem(*source)) {
    diagnostics.Warning(sourceName, 0, 0, *problem);
  }
  data = *source;
  return true;
}

// The table of contents' text, checked against the manifest, in its stored form.
bool ContentsData(const ManifestEntry& entry, const std::string& manifestName,
                  const EntryKinds& kinds, Diagnostics& diagnostics, Bytes& data,
                  std::set<Bytes, BytesLess>& named) {
  const std::string sourceName = entry.source.generic_string();
  const auto source = ReadSource(entry, manifestName, diagnostics);
  if (!source) return false;
  const auto contents = CompileContents(
      std::string_view(reinterpret_cast<const char*>(source->data()), source->size()), sourceName,
      kinds, diagnostics);
  if (!contents) return false;
  // Collects the entry names the table refers to, as stored bytes, for Build's search for entries
  // that nothing names.
  const auto name = [&](std::span<const std::uint8_t> bytes) {
    named.emplace(bytes.begin(), bytes.end());
  };
  for (const auto& row : contents->rows) {
    name(row.target.View());
    Bytes numbered(row.target.View().begin(), row.target.View().end());
    // A numbered article's first part carries a '1' after the target, so the target ABC also names
    // ABC1. This is done for each row whatever its kind; names that match no entry do no harm in
    // the set.
    numbered.push_back('1');
    name(numbered);
    // An article's companion picture is named by the article itself.
    name(archive::PictureNameFor(row.target.View()).View());
  }
  for (const auto& logo : contents->logos) name(logo.name.View());
  for (const auto& series : contents->series) {
    for (const auto& picture : series.pictures) name(picture.View());
  }
  for (const auto& row : contents->rows) {
    const bool own =
        std::any_of(contents->series.begin(), contents->series.end(),
                    [&](const auto& series) { return series.position == row.position; });
    if (row.kind != archive::kContentsPictureSeriesKind || own) continue;
    // A picture-series row without a series line shows the default pictures, so these count as
    // named too.
    for (const std::string& picture : DefaultSeriesPictures()) {
      named.emplace(picture.begin(), picture.end());
    }
  }
  data = archive::EncodeContentsEntry(*contents);
  return true;
}

}  // namespace

// Parses the manifest, turns each entry's source into stored data, and writes the archive only if
// the whole run was free of errors. An entry that fails is reported and skipped, so that one run
// shows the problems of all entries. The output file is not touched before the last step.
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
  EntryKinds kinds;
  // The kinds of all entries are gathered before any source is read, because the table of contents
  // may refer to entries listed after it.
  for (const ManifestEntry& entry : entries) kinds.emplace(entry.name, entry.kind);
  std::set<Bytes, BytesLess> named;
  std::vector<NewEntry> stored;
  // The size of the header and of one 21-byte directory record for each entry; the data sizes are
  // added as the entries are converted.
  std::size_t total = kHeaderSize + 21 * entries.size();
  bool hasContents = false;
  for (const ManifestEntry& entry : entries) {
    NewEntry item{entry.name, {}};
    if (entry.kind == EntryKind::Contents) {
      if (hasContents) {
        diagnostics.Error(manifestName, entry.line, 1, "a second table of contents");
        continue;
      }
      hasContents = true;
      if (ContentsData(entry, manifestName, kinds, diagnostics, item.data, named)) {
        // The size is taken before the move on the next line, which may leave item.data empty.
        total += item.data.size();
        stored.push_back(std::move(item));
      }
      continue;
    }
    if (SourceData(entry, manifestName, diagnostics, item.data)) {
      total += item.data.size();
      stored.push_back(std::move(item));
    }
  }
  // With a table of its own, an entry that no row, logo or series names is never shown.
  for (const ManifestEntry& entry : entries) {
    if (hasContents && entry.kind != EntryKind::Contents && !named.count(entry.name)) {
      diagnostics.Warning(manifestName, entry.line, 1,
                          "no row of the table of contents names '" + entry.nameText + "'");
    }
  }
  // 0x7FFFFFFF is the largest signed 32-bit number, 2 GiB less one byte.
  if (total > 0x7FFFFFFF) {
    diagnostics.Error(manifestName, 0, 0, "the archive would be larger than 2 GiB");
  }
  // Printed before the test for errors, so that warnings appear for a successful build as well.
  diagnostics.Print(err);
  if (diagnostics.HasErrors()) {
    err << "vx11pack: " << diagnostics.ErrorCount() << " error(s); " << output.generic_string()
        << " not written\n";
    return kExitProblem;
  }
  // Each entry that was left out of `stored` also recorded an error, so at this point `stored`
  // holds all entries of the manifest, in its order.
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
