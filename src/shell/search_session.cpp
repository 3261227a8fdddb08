// The search's screens: the "Keresés:" prompt, the list of hits with their count, and opening
// the article of a hit at its line until the user goes back to the list and then out.
#include "shell/search_session.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "archive/article_loading.h"
#include "platform/key_codes.h"
#include "program.h"
#include "screen/help.h"
#include "screen/list_window.h"
#include "screen/popup.h"
#include "shell/dispatch.h"
#include "shell/search.h"

namespace shell {

using viewer::SearchHit;
using viewer::SearchStep;

namespace {

using text::PString;

constexpr int kLongestQuery = 40;
constexpr int kTitleWidth = 22;  // of a hit's row in the list
constexpr int kSnippetWidth = 46;
constexpr int kSnippetBefore = 12;  // characters of the line shown before the match
constexpr std::uint8_t kPromptCursor = '_';

// The prompt in a window of its own; the typed text, or nothing after Esc or an empty Enter.
std::optional<PString<kLongestQuery>> PromptQuery(Program& program) {
  const screen::Box box = screen::CentredBox(kLongestQuery + 16, 3);
  screen::DrawBox(program, box, screen::CodePage("Keresés / Search"));
  const std::vector<std::uint8_t> label = screen::CodePage("Keresés: ");
  const int row = box.top + 2;
  const int textColumn = box.left + 3 + static_cast<int>(label.size());
  screen::WriteText(program, box.left + 3, row, label, static_cast<int>(label.size()));
  PString<kLongestQuery> query;
  while (true) {
    std::vector<std::uint8_t> shown(query.View().begin(), query.View().end());
    shown.push_back(kPromptCursor);
    shown.resize(kLongestQuery + 1, ' ');
    screen::WriteText(program, textColumn, row, shown, static_cast<int>(shown.size()));
    const std::uint8_t key = program.pc.ReadKey();
    if (key == 0) {
      if (program.pc.ReadKey() == platform::kScanF1)
        screen::ShowHelp(program, screen::HelpScreen::SearchPrompt);
    } else if (key == platform::kKeyEsc) {
      return std::nullopt;
    } else if (key == platform::kKeyEnter) {
      if (query.empty()) return std::nullopt;
      return query;
    } else if (key == platform::kKeyBackspace) {
      if (!query.empty()) query = PString<kLongestQuery>(query.View().first(query.size() - 1));
    } else if (key >= ' ' && key != 127) {
      query.Append(key);
    }
  }
}

// A hit's row: the article's title, then the words around the match.
std::vector<std::uint8_t> HitRow(const Program& program, const SearchHit& hit) {
  std::vector<std::uint8_t> row;
  const auto title = program.shell.MenuTable[hit.Row].Title.View();
  row.assign(title.begin(), title.begin() + std::min<std::size_t>(title.size(), kTitleWidth));
  row.resize(kTitleWidth + 2, ' ');
  const auto line = hit.Text.View();
  std::size_t from = hit.Column > kSnippetBefore ? hit.Column - 1 - kSnippetBefore : 0;
  while (from < line.size() && from + 1 < hit.Column && line[from] == ' ') ++from;
  const std::size_t to = std::min(line.size(), from + kSnippetWidth);
  row.insert(row.end(), line.begin() + static_cast<std::ptrdiff_t>(from),
             line.begin() + static_cast<std::ptrdiff_t>(to));
  return row;
}

void OpenAtHit(Program& program, int index) {
  const SearchHit& hit = program.viewer.SearchHits[static_cast<std::size_t>(index)];
  program.viewer.SearchIndex = index;
  program.viewer.PendingStep = SearchStep::None;
  OpenRowArticle(program, hit.Row, std::max(1, hit.Line - 2));
}

void Search(Program& program, screen::KeptPage& kept) {
  const std::optional<PString<kLongestQuery>> query = PromptQuery(program);
  kept.Restore();
  if (!query) return;
  auto& hits = program.viewer.SearchHits;
  hits = SearchIssue(program, query->View());
  if (hits.empty()) {
    std::vector<std::uint8_t> first = screen::CodePage("Nincs találat: ");
    first.insert(first.end(), query->View().begin(), query->View().end());
    const std::vector<std::vector<std::uint8_t>> lines = {first, screen::CodePage("Nothing found")};
    screen::ShowMessage(program, lines, screen::CodePage("Keresés / Search"));
    return;
  }

  screen::ListRows list;
  list.title = screen::CodePage(std::to_string(hits.size()) + " találat");
  list.help = screen::HelpScreen::HitList;
  for (const SearchHit& hit : hits) list.rows.push_back(HitRow(program, hit));

  int selected = 0;
  while (true) {
    if (screen::RunList(program, list, selected) < 0) return;
    int index = selected;
    while (true) {
      OpenAtHit(program, index);
      if (program.viewer.PendingStep == SearchStep::None) break;
      index = program.viewer.SearchIndex;
    }
    selected = program.viewer.SearchIndex;
    program.viewer.SearchIndex = -1;
    kept.Restore();
  }
}

}  // namespace

void RunSearch(Program& program) {
  auto& article = program.archive;
  auto& shown = program.viewer;
  // The article on the screen, when the search began in one, is put aside until it is over,
  // with the hits of a search it was opened from.
  std::deque<archive::TextLine> lines;
  std::swap(lines, article.LineStore);  // the records stay where they are, so the links hold
  archive::TextLine* const firstLine = std::exchange(article.FirstLine, nullptr);
  const std::int16_t lineCount = std::exchange(article.LineCount, std::int16_t{0});
  const text::PString<20> pictureName = article.PictureName;
  std::vector<SearchHit> outerHits = std::exchange(shown.SearchHits, {});
  const int outerIndex = std::exchange(shown.SearchIndex, -1);
  const std::uint8_t shownRow = shown.ShownRow;
  const std::int32_t shownTopLine = shown.ShownTopLine;

  screen::KeptPage kept(program);
  Search(program, kept);
  kept.Restore();

  archive::ReleaseArticle(program);
  std::swap(lines, article.LineStore);
  article.FirstLine = firstLine;
  article.LineCount = lineCount;
  article.PictureName = pictureName;
  shown.SearchHits = std::move(outerHits);
  shown.SearchIndex = outerIndex;
  shown.PendingStep = SearchStep::None;
  shown.ShownRow = shownRow;
  shown.ShownTopLine = shownTopLine;
}

}  // namespace shell
