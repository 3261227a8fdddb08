// The site's search: folding, words, and pages found with and without accents.
#include <gtest/gtest.h>

#include "site_search.h"
#include "text/code_page.h"

namespace {

// Checks that page text and queries are folded to the same plain words and that the index then
// matches them. CodePage turns the UTF-8 literals into the code-page bytes that SearchWords and
// AddText work on, and fails the test if the conversion reports a problem. The numbers AddPage
// returns are the ones Find gives back.
std::vector<std::uint8_t> CodePage(const std::string& utf8) {
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(text::Utf8ToBytes(utf8, bytes)) << utf8;
  return bytes;
}

TEST(SiteSearch, WordsAreFoldedToPlainSmallLetters) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"Egy őrült ötlet", {"egy", "orult", "otlet"}},
      {"ŐRÜLT Ű ű", {"orult"}},  // single letters are no words
      {"Árvíztűrő tükörfúrógép", {"arvizturo", "tukorfurogep"}},
      {"386-osát, 1001(+23)", {"386", "osat", "1001", "23"}},
      {"Ça été ñandú", {"ca", "ete", "nandu"}},
      {"a═b║αß", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vx11pack::SearchWords(CodePage(c.text)), c.words) << c.text;
  }
}

TEST(SiteSearch, FindsPagesWithAndWithoutAccents) {
  vx11pack::SearchIndex index;
  const int madness = index.AddPage("kaland.html", "Kaland");
  index.AddText(madness, CodePage("Ha egy játékos őrült ötlettel áll elő"));
  const int ship = index.AddPage("hajos.html", "Hajós kalandok");
  index.AddText(ship, CodePage("A hajót a nagyapjától örökölte."));
  // A query word matches the start of an indexed word, so "otlet" finds "otlettel". All words must
  // be on one page, so "orult hajot" finds nothing, and "a" folds to no word at all.
  const struct {
    const char* query;
    std::vector<int> pages;
  } cases[] = {
      {"orult", {madness}},       {"őrült", {madness}}, {"ŐRÜLT", {madness}},
      {"oru", {madness}},         {"hajo", {ship}},     {"a", {}},
      {"orult otlet", {madness}}, {"orult hajot", {}},  {"elo", {madness}},
      {"orokolte", {ship}},       {"zzz", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(index.Find(vx11pack::SearchWords(CodePage(c.query))), c.pages) << c.query;
  }
  const std::string script = index.Script();
  // The page added first has number 0 in the script.
  EXPECT_NE(script.find("\"orult\":[0]"), std::string::npos) << script;
  EXPECT_NE(script.find("[\"hajos.html\",\"Hajós kalandok\"]"), std::string::npos) << script;
}

}  // namespace
