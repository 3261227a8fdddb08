// libFuzzer target: the line splitter and decoder on any data in any chunks, against a plain
// one-piece splitting of the same data.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "archive/archive.h"
#include "archive/article_loading.h"
#include "archive/line_splitter.h"
#include "hosts/headless/headless_host.h"
#include "program.h"

namespace {

// The lines of the whole data at once: CR ends a line, LFs right after it are skipped.
std::vector<std::vector<std::uint8_t>> PlainSplit(std::span<const std::uint8_t> data) {
  std::vector<std::vector<std::uint8_t>> lines;
  std::vector<std::uint8_t> line;
  bool open = false;
  std::size_t i = 0;
  while (i < data.size()) {
    if (data[i] == 13) {
      lines.push_back(line);
      line.clear();
      open = false;
      ++i;
      while (i < data.size() && data[i] == 10) ++i;
    } else {
      line.push_back(data[i++]);
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the chunk length, the rest is the article's data.
  const std::size_t chunk = 1 + data[0] * 37u;
  const std::span<const std::uint8_t> article(data + 1, size - 1);

  static headless::HeadlessHost host({});
  static platform::Pc pc(host, {});
  static const auto program = std::make_unique<Program>(Program{pc});
  archive::LineSplitter splitter(*program);
  for (std::size_t from = 0; from < article.size(); from += chunk) {
    splitter.Feed(article.subspan(from, std::min(chunk, article.size() - from)));
  }
  splitter.Finish();

  const auto expected = PlainSplit(article);
  const auto& state = program->archive;
  const std::size_t kept = std::min<std::size_t>(expected.size(), 32767);
  if (static_cast<std::size_t>(state.LineCount) != kept) std::abort();
  const archive::TextLine* line = state.FirstLine;
  for (std::size_t n = 0; n < kept; ++n, line = line->Next) {
    if (line == nullptr) std::abort();
    // The first 255 stored bytes, read backwards, at most 80 characters.
    const auto& stored = expected[n];
    const std::size_t length = std::min<std::size_t>(stored.size(), 255);
    std::vector<std::uint8_t> text;
    for (std::size_t k = length; k >= 1 && text.size() < 80; --k) {
      text.push_back(archive::DecodeTableConstant[stored[k - 1]]);
    }
    if (!std::ranges::equal(line->Text.View(), text)) std::abort();
  }
  if (line != nullptr) std::abort();
  archive::ReleaseArticle(*program);
  return 0;
}
