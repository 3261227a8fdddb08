// libFuzzer target: vx11pack's readers on any bytes: archive, article text, PCX, PNG, manifest.
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive_checks.h"
#include "article_text.h"
#include "manifest.h"
#include "picture.h"
#include "png_io.h"

// Runs each reader over the same input and mostly discards the results, so a reader only has to
// return. The one checked result is the article round trip: text encoded without errors must
// decode to itself, and any difference aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  vx11pack::LoadedArchive archive{{bytes.begin(), bytes.end()}, {}};
  archive.parsed = vx11pack::ParseArchive(archive.file);
  vx11pack::ArchiveProblems(archive);
  for (const auto& entry : archive.parsed.entries) {
    if (const auto entryData = vx11pack::EntryData(archive.file, entry)) {
      vx11pack::DecodeArticle(*entryData);
      if (vx11pack::LooksLikePcx(*entryData)) vx11pack::DecodePcxAsShown(*entryData);
    }
  }
  // Unlike the entries above, the raw input gets no LooksLikePcx test first, so the decoder also
  // meets data of any shape.
  vx11pack::DecodePcxAsShown(bytes);
  vx11pack::PcxShapeProblem(bytes);
  if (vx11pack::LooksLikePng(bytes)) vx11pack::PictureFromPng(bytes);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vx11pack::Diagnostics diagnostics;
  const auto stored = vx11pack::EncodeArticle(text, "fuzz.txt", diagnostics);
  // Text that encodes without errors comes back as it was, line ends made LF.
  if (!diagnostics.HasErrors()) {
    std::string expected(text);
    if (expected.rfind("\xEF\xBB\xBF", 0) == 0) expected.erase(0, 3);
    // Each search restarts at the front, so a run of CRs before an LF goes entirely: CR CR LF
    // becomes CR LF, then LF.
    for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.erase(at, 1);
    if (vx11pack::DecodeArticle(stored).text != expected) std::abort();
  }
  vx11pack::ParseManifest(text, "fuzz.manifest", "/nonexistent", diagnostics);
  return 0;
}
