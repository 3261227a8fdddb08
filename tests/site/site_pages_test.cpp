// vx11pack site on the sample issue and on small fixtures: the pages' text and colours, the
// contents, the links, the validator, the options and the damaged cases.
#include "site_pages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <regex>
#include <set>

#include "archive_checks.h"
#include "article_text.h"
#include "files.h"
#include "platform/vga_palette.h"
#include "settings/colour_scheme.h"
#include "settings/line_html.h"
#include "site/site_support.h"
#include "support/pcx_fixture.h"
#include "support/test_machine.h"
#include "text/code_page.h"

namespace {

using sitetest::BuiltSite;

#ifdef VX11_SAMPLE_ISSUE
// The macro has to expand to a string literal naming the folder of the sample issue. Tests that
// use this path sit inside the same #ifdef, so without the sample they are not compiled and the
// fixture tests still run.
const std::string kSampleArchive = std::string(VX11_SAMPLE_ISSUE) + "/VX11.DAT";

// The sample issue's site, built once for the tests that only read it.
const BuiltSite& SampleSite() {
  static BuiltSite site;  // its folder goes when the test program ends
  // The comma expression runs BuildSite for its effect and yields true, so the static initialiser
  // performs the build exactly once, on the first call. Nothing is checked here: a failed build
  // shows only where a test looks at site.run or at the pages.
  static const bool built = (sitetest::BuildSite(site, kSampleArchive), true);
  (void)built;
  return site;
}
#endif

// The first 80 characters of a UTF-8 line, as the reader keeps them.
std::string First80(const std::string& line) {
  std::string out;
  int characters = 0;
  for (std::size_t i = 0; i < line.size() && characters <= 80; ++i) {
    // Only a byte that does not have the form 10xxxxxx starts a character and is counted. The loop
    // breaks at the first byte of character 81, not after counting 80, so that an 80th character
    // of two bytes, such as "ő", keeps its second byte and the result stays valid UTF-8.
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && ++characters > 80) break;
    out += line[i];
  }
  return out;
}

// A final newline ends the last line and opens no further one: "a\n\nb\n" gives "a", "" and "b",
// while "a\nb" gives "a" and "b". Empty text gives no lines at all, which is what an empty article
// has to compare equal to.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

// The name is taken up to the first dot and lowered, so HAJOS.DAT becomes hajos.html. Each byte is
// unsigned, which keeps the argument of tolower within the range it accepts.
std::string PageNameOf(const std::vector<std::uint8_t>& entry) {
  std::string name;
  for (const std::uint8_t c : entry) {
    if (c == '.') break;
    name += static_cast<char>(std::tolower(c));
  }
  return name + ".html";
}

const settings::ColourScheme& DefaultColourScheme() {
  // The machine is made on the first call and deliberately lives on the heap until the program
  // ends, because the function returns a reference into its settings. Callers may therefore keep
  // that reference for as long as they like.
  static testsupport::TestMachine* machine = [] {
    auto* m = new testsupport::TestMachine;
    m->program->settings.DisplayMode = 0;
    settings::DefaultSettings(*m->program);
    return m;
  }();
  return machine->program->settings.Scheme;
}

#ifdef VX11_SAMPLE_ISSUE
// The expected lines come straight from the archive through the packer's own parser and decoder,
// and are then compared with the lines read back out of the built HTML. An article whose page is
// missing, cut differently or out of order fails under its own entry name.
TEST(SitePages, EveryArticlePageHoldsTheArticlesLines) {
  const BuiltSite& site = SampleSite();
  ASSERT_EQ(site.run.exitCode, 0) << site.run.err;
  EXPECT_EQ(site.run.err, "");
  std::string error;
  const auto file = vx11pack::ReadWholeFile(kSampleArchive, error);
  ASSERT_TRUE(file) << error;
  const vx11pack::ParsedArchive archive = vx11pack::ParseArchive(*file);
  int articles = 0;
  for (const vx11pack::StoredEntry& entry : archive.entries) {
    const auto data = vx11pack::EntryData(*file, entry);
    ASSERT_TRUE(data);
    // Pictures are told from articles by their data, not by the extension of the entry's name.
    if (vx11pack::LooksLikePcx(*data)) continue;
    SCOPED_TRACE(vx11pack::Printable(entry.name));
    std::vector<std::string> expected;
    // The page shows what the reader would show, so each decoded line is cut to 80 characters
    // before the comparison. Comparing with the full text would fail on any longer line.
    for (const std::string& line : SplitLines(vx11pack::DecodeArticle(*data).text)) {
      expected.push_back(First80(line));
    }
    ASSERT_TRUE(std::filesystem::exists(site.Dir() / PageNameOf(entry.name)));
    EXPECT_EQ(sitetest::PageLines(site.Page(PageNameOf(entry.name))), expected);
    ++articles;
  }
  // The exact count keeps the loop honest: if the archive parsed to nothing, or every entry were
  // taken for a picture, no comparison would run and the test would otherwise pass.
  EXPECT_EQ(articles, 37);
}

// Each character goes from UTF-8 to its code-page byte, from the byte to an attribute in the
// scheme, and from the attribute to a class name. The page must use that class for the character,
// and the stylesheet must give the class the attribute's two colours.
TEST(SitePages, EveryCharacterHasItsCodesClassAndTheClassTheSchemesColours) {
  const BuiltSite& site = SampleSite();
  const settings::ColourScheme& scheme = DefaultColourScheme();
  const std::string css = site.Page("vx11.css");
  // The characters of a table, in the pages that hold them: each in the class of its code.
  const struct {
    const char* page;
    const char* character;
  } table[] = {
      {"hajos.html", "a"}, {"hajos.html", "H"}, {"hajos.html", "!"},    {"hajos.html", "3"},
      {"hajos.html", "─"}, {"hajos.html", "│"}, {"hajos.html", "«"},    {"hajos.html", "ő"},
      {"hajos.html", " "}, {"hajos.html", "~"}, {"bevezeto.html", "═"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.page) + " '" + row.character + "'");
    std::vector<std::uint8_t> code;
    // Utf8ToBytes gives a false value when it succeeds. The check has to be an ASSERT, since
    // code[0] is read right after it and would not exist if the conversion had left the vector
    // empty.
    ASSERT_FALSE(text::Utf8ToBytes(row.character, code));
    const std::uint8_t attribute = scheme.CharColours[code[0]];
    const std::string cls = settings::AttributeClass(attribute);
    const std::string html = site.Page(row.page);
    // The text part may stop at the first "<" because the page escapes that character in its text.
    // The class is the letter a followed by two capital hexadecimal digits.
    static const std::regex kSpan("<span class=\"(a[0-9A-F]{2})\">([^<]*)</span>");
    bool seen = false;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kSpan);
         it != std::sregex_iterator(); ++it) {
      // A run is unescaped before the search, so that the letters inside an entity such as &amp;
      // are not mistaken for characters of the article.
      const std::string run = sitetest::Unescape((*it)[2].str());
      if (run.find(row.character) == std::string::npos) continue;
      seen = true;
      // A span may hold several neighbouring characters, so every span that contains the wanted
      // one is checked, not just the first.
      EXPECT_EQ((*it)[1].str(), cls) << run;
    }
    // A character that no longer occurs on its page would leave the loop above without a single
    // comparison; this turns that into a failure.
    EXPECT_TRUE(seen);
    const auto colour = [](std::uint8_t index) {
      const platform::Rgb rgb = platform::kTextColours[index];
      // Eight bytes are exactly enough: the "#", six hexadecimal digits and the terminating zero.
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
      return std::string(hex);
    };
    // The low four bits of the attribute choose the text colour and bits 4 to 6 the background;
    // the top bit is masked away. Attribute 0x1E, for example, gives text colour 14 on background
    // 1, and 0x9E gives the same pair of colours under another class name.
    const std::string rule = "." + cls + "{color:" + colour(attribute & 15) +
                             ";background:" + colour((attribute >> 4) & 7);
    EXPECT_NE(css.find(rule), std::string::npos) << rule;
  }
  // The page's own ground, past the end of short lines, is the space's.
  EXPECT_NE(
      site.Page("hajos.html")
          .find("<pre class=\"page " + settings::AttributeClass(scheme.CharColours[' ']) + "\">"),
      std::string::npos);
}

TEST(SitePages, TheContentsFollowTheReadersMenus) {
  const BuiltSite& site = SampleSite();
  const std::string index = site.Page("index.html");
  testsupport::TestMachine machine;
  // The main menu's sections in their order, each a heading of a nested list; the settings
  // menu, the way out and the "Vissza" rows are the reader's own and not part of the issue.
  std::vector<std::size_t> places;
  for (const char* title :
       {"LOGIN", "Eredményhirdetés", "Az 1001(+23) karakter meséi", "Az új mázolmányok",
        "Mentünk, láttunk, jöttünk", "Lapszemle (fanti newsok)", "Stoberpunk rovat (kübermánia!)",
        "AUD&amp;D-rovat (Advanced Upgraded...)", "Vegyes savanyúság"}) {
    // The first position of each title is kept, and the check after the loop that the positions
    // ascend is what proves the order. The titles are searched in raw HTML, which is why the
    // ampersand in the table is written as an entity.
    places.push_back(index.find(title));
    EXPECT_NE(places.back(), std::string::npos) << title;
  }
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
  for (const char* absent : {"LOGOUT", "Vissza", "beállítások", "Karakterkészlet"}) {
    EXPECT_EQ(index.find(absent), std::string::npos) << absent;
  }
  // The heading and the opening of the list are matched as one string, so a heading that is not
  // directly followed by its nested list fails.
  EXPECT_NE(index.find("<li id=\"menu-2\"><h2>Az 1001(+23) karakter meséi</h2>\n<ul>"),
            std::string::npos);
  // An article links its neighbours in its menu, and the last of a menu the first of the next.
  EXPECT_NE(site.Page("kodolo.html").find("rel=\"next\" href=\"modem.html\""), std::string::npos);
  EXPECT_NE(site.Page("modem.html").find("rel=\"prev\" href=\"kodolo.html\""), std::string::npos);
  // Only the presence of a next link is asked for here. Where it leads is compared page by page in
  // the test of the previous and next links.
  for (const char* last : {"640kb.html", "credits.html"}) {
    EXPECT_NE(site.Page(last).find("rel=\"next\""), std::string::npos) << last;
  }
  // The companion pictures.
  EXPECT_NE(site.Page("hajos.html").find("<img src=\"hajos.png\" width=\"640\" height=\"480\""),
            std::string::npos);
  // This picture has another name than its article, so the pairing cannot be derived from the page
  // name alone.
  EXPECT_NE(site.Page("cybtshop.html").find("<img src=\"auto2.png\""), std::string::npos);
  EXPECT_EQ(site.Page("modem.html").find("<img"), std::string::npos);
  // The series row shows its five pictures in order.
  const std::string series = site.Page("add1.html");
  std::size_t at = 0;
  for (const char* png : {"add1.png", "add2.png", "add3.png", "add4.png", "add5.png"}) {
    // Each search starts where the last name was found, so a picture that comes too early is not
    // found any more. After a miss the position is npos and the remaining names fail as well.
    at = series.find(png, at);
    EXPECT_NE(at, std::string::npos) << png;
  }
}

// The article and picture pages in the order the contents list them.
std::vector<std::string> ContentsOrder(const std::string& index) {
  std::vector<std::string> pages;
  // Only rows that begin with a link match. Headings carry an id on their list item, and a row
  // whose entry is missing from the archive is plain text, so neither gets into the order.
  static const std::regex kRow("<li><a href=\"([^\"]+)\">");
  for (auto it = std::sregex_iterator(index.begin(), index.end(), kRow);
       it != std::sregex_iterator(); ++it) {
    pages.push_back((*it)[1].str());
  }
  return pages;
}

// The rel attribute must stand directly before href, and only the first such link is returned. A
// page without one gives an empty string, which callers use as the expected value at both ends of
// the issue. The name goes into the pattern as it is, so it must not contain regex characters.
std::string LinkOf(const std::string& html, const std::string& rel) {
  const std::regex link("rel=\"" + rel + "\" href=\"([^\"]+)\"");
  std::smatch found;
  return std::regex_search(html, found, link) ? found[1].str() : std::string();
}

TEST(SitePages, PreviousAndNextGoThroughTheWholeIssueInTheContentsOrder) {
  const BuiltSite& site = SampleSite();
  const std::vector<std::string> order = ContentsOrder(site.Page("index.html"));
  // This is an ASSERT because an empty or nearly empty order would let the loop below pass while
  // checking next to nothing.
  ASSERT_GT(order.size(), 40u);
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    const std::string html = site.Page(order[i]);
    // With pages A, B, C in the contents, A must have no previous page, B must have A before and C
    // after it, and C must have no next page. The empty string stands for a link that is absent.
    EXPECT_EQ(LinkOf(html, "prev"), i == 0 ? "" : order[i - 1]);
    EXPECT_EQ(LinkOf(html, "next"), i + 1 == order.size() ? "" : order[i + 1]);
  }
}

TEST(SitePages, DescriptionsPreviewsCanonicalAddressesTheSitemapAndTheReaderLinks) {
  BuiltSite site;
  // The options change the pages themselves, so this test builds a site of its own and leaves the
  // shared one as it is for the comparison at the end. The address is given without a final slash,
  // and the links expected below show that exactly one is put between it and the file name.
  sitetest::BuildSite(site, kSampleArchive,
                      {"--base-url=https://example.org/vx11", "--reader=olvaso/index.html"});
  ASSERT_EQ(site.run.exitCode, 0) << site.run.err;
  const std::string article = site.Page("cybtshop.html");
  EXPECT_NE(
      article.find("<link rel=\"canonical\" href=\"https://example.org/vx11/cybtshop.html\">"),
      std::string::npos);
  EXPECT_NE(
      article.find("<meta property=\"og:image\" content=\"https://example.org/vx11/auto2.png\">"),
      std::string::npos);
  EXPECT_NE(article.find("<meta property=\"og:type\" content=\"article\">"), std::string::npos);
  EXPECT_NE(article.find("<link rel=\"icon\" href=\"icon.svg\""), std::string::npos);
  // The reader at the article's own row, from its first line.
  EXPECT_NE(article.find("href=\"olvaso/index.html#cikk="), std::string::npos);
  // The description holds the article's words, without its frames, and stays short.
  std::smatch found;
  // The attribute value may be read up to the next quote because quotes inside it have to be
  // escaped.
  const std::regex description("<meta name=\"description\" content=\"([^\"]*)\">");
  for (const std::string& page : ContentsOrder(site.Page("index.html"))) {
    SCOPED_TRACE(page);
    const std::string html = site.Page(page);
    ASSERT_TRUE(std::regex_search(html, found, description));
    const std::string words = found[1].str();
    EXPECT_FALSE(words.empty());
    // The last item of this list is two spaces: gaps and indentation of the article must have been
    // closed up to single spaces as well.
    for (const char* frame : {"═", "║", "─", "│", "░", "█", "  "}) {
      EXPECT_EQ(words.find(frame), std::string::npos) << frame << " in " << words;
    }
    // The size is in bytes, and a UTF-8 character takes at most four of them. The bound is
    // therefore 161 characters at their longest, 644 bytes, and not an exact character count.
    EXPECT_LE(words.size(), 4u * 161) << words;
  }
  // The contents page is addressed by its folder, with the slash and without index.html, unlike
  // the other pages, which are addressed by file name.
  EXPECT_NE(
      site.Page("index.html").find("<link rel=\"canonical\" href=\"https://example.org/vx11/\">"),
      std::string::npos);
  // The index's preview is the cover's logo.
  EXPECT_NE(site.Page("index.html")
                .find("<meta property=\"og:image\" content=\"https://example.org/vx11/t8.png\">"),
            std::string::npos);
  const std::string sitemap = site.Page("sitemap.xml");
  for (const std::string& page : ContentsOrder(site.Page("index.html"))) {
    EXPECT_NE(sitemap.find("<loc>https://example.org/vx11/" + page + "</loc>"), std::string::npos)
        << page;
  }
  EXPECT_NE(site.Page("robots.txt").find("Sitemap: https://example.org/vx11/sitemap.xml"),
            std::string::npos);
  // Without an address of its own, no absolute addresses and no sitemap.
  const BuiltSite& plain = SampleSite();
  EXPECT_EQ(plain.Page("cybtshop.html").find("canonical"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(plain.Dir() / "sitemap.xml"));
  EXPECT_EQ(plain.Page("robots.txt"), "User-agent: *\nAllow: /\n");
}

// The map the reader page links back by: each article row with the page that shows it, the
// same row the page's own link to the reader opens; only a site with a reader has it.
TEST(SitePages, TheReaderMapNamesThePageOfEveryArticleRow) {
  // The same relation is collected twice, once from the JSON map and once from the reader links on
  // the pages, and the two must be equal. A row missing on either side, or one that points to
  // another page, fails.
  BuiltSite site;
  sitetest::BuildSite(site, kSampleArchive, {"--reader=olvaso/index.html"});
  ASSERT_EQ(site.run.exitCode, 0) << site.run.err;
  const std::string map = site.Page("oldalak.json");
  // The whole file has to match, and since the dot does not match a newline, the map must be one
  // line with a newline at its end.
  static const std::regex kShape(R"re(^\{"index":"index\.html","rows":\{(.*)\}\}\n$)re");
  std::smatch whole;
  ASSERT_TRUE(std::regex_match(map, whole, kShape)) << map;
  std::map<int, std::string> rows;
  const std::string entries = whole[1].str();
  // The raw string needs its own delimiter, because the pattern contains a closing bracket
  // followed by a quote, which would end a raw string without one.
  static const std::regex kEntry(R"re("(\d+)":"([a-z0-9-]+\.html)"(,|$))re");
  std::size_t covered = 0;
  for (auto it = std::sregex_iterator(entries.begin(), entries.end(), kEntry);
       it != std::sregex_iterator(); ++it) {
    // The insertion fails for a row number that is already there, so a duplicate key in the map is
    // reported instead of being silently dropped.
    EXPECT_TRUE(rows.emplace(std::stoi((*it)[1].str()), (*it)[2].str()).second) << (*it)[0];
    covered += static_cast<std::size_t>((*it)[0].length());
  }
  // The iterator skips whatever does not match, so a malformed entry would go unnoticed. Adding up
  // the matched lengths shows that nothing lies between them: the entry "1":"bevezeto.html" with
  // its comma, for example, accounts for 20 characters.
  EXPECT_EQ(covered, entries.size()) << "every entry is a row and a page: " << entries;
  std::map<int, std::string> linked;
  static const std::regex kReaderLink(R"re(href="olvaso/index\.html#cikk=(\d+):1")re");
  for (const std::string& page : ContentsOrder(site.Page("index.html"))) {
    std::smatch found;
    // The page is kept in a named string because the match results point into it and are read
    // after the search.
    const std::string html = site.Page(page);
    if (std::regex_search(html, found, kReaderLink)) linked[std::stoi(found[1].str())] = page;
  }
  // Two empty maps would be equal too, so a fair number of links is required before the comparison
  // means anything.
  EXPECT_GT(linked.size(), 20u);
  EXPECT_EQ(rows, linked);
  EXPECT_EQ(rows.at(1), "bevezeto.html");  // the main menu's first row, "LOGIN"
  EXPECT_FALSE(std::filesystem::exists(SampleSite().Dir() / "oldalak.json"));
}

// The walk starts at index.html and follows links until no new page turns up. It checks that every
// target exists, and afterwards compares the folder with what was reached, so that both a broken
// link and an orphaned file are found.
TEST(SitePages, EveryLinkResolvesAndEveryFileIsReached) {
  const BuiltSite& site = SampleSite();
  std::set<std::string> reached = {"index.html"};
  std::vector<std::string> queue = {"index.html"};
  while (!queue.empty()) {
    // Pages are taken from the back, so the walk goes deep first. The order does not matter,
    // because only the final set is used.
    const std::string page = queue.back();
    queue.pop_back();
    const std::string html = site.Page(page);
    for (const std::string& link : sitetest::LinksOf(html)) {
      SCOPED_TRACE(page + " -> " + link);
      // A colon would mark an address with a scheme, such as https: or mailto:, so its absence
      // means the link is relative to the site.
      EXPECT_EQ(link.find(':'), std::string::npos) << "no link leaves the site";
      const std::string file = link.substr(0, link.find('#'));
      // A link within the same page must name the page too: hajos.html#kep splits into the file
      // hajos.html and the id kep, while a bare #kep would leave no file name and stop the test
      // here.
      ASSERT_FALSE(file.empty());
      ASSERT_TRUE(std::filesystem::is_regular_file(site.Dir() / file));
      if (link.find('#') != std::string::npos) {
        const std::string id = link.substr(link.find('#') + 1);
        EXPECT_NE(site.Page(file).find("id=\"" + id + "\""), std::string::npos);
      }
      // The set also serves as the record of visited pages. The insertion succeeds only the first
      // time, so each page is queued once and the circles formed by previous and next links come
      // to an end.
      if (reached.insert(file).second && file.ends_with(".html")) queue.push_back(file);
    }
  }
  // The loop above reads HTML pages only, so files that are named just in the stylesheet, through
  // url(), have to be collected separately before the folder is compared.
  const std::string css = site.Page("vx11.css");
  static const std::regex kUrl("url\\(\"([^\"]+)\"\\)");
  for (auto it = std::sregex_iterator(css.begin(), css.end(), kUrl); it != std::sregex_iterator();
       ++it) {
    EXPECT_TRUE(std::filesystem::is_regular_file(site.Dir() / (*it)[1].str())) << (*it)[1];
    reached.insert((*it)[1].str());
  }
  // robots.txt is found by its name.
  reached.insert("robots.txt");
  for (const std::string& file : packtest::FilesIn(site.Dir())) {
    EXPECT_TRUE(reached.contains(file)) << file << " is reached from no page";
  }
}

TEST(SitePages, EveryPagePassesTheValidator) {
  const BuiltSite& site = SampleSite();
  int pages = 0;
  for (const std::string& file : packtest::FilesIn(site.Dir())) {
    if (!file.ends_with(".html")) continue;
    ++pages;
    // The shell runs this command, and the single quotes keep a path with spaces in one piece; the
    // path itself must not contain one. Standard error is joined to the output, since popen hands
    // over only the latter and the validator's messages belong in the failure text.
    const std::string command =
        "tidy -q -e --show-warnings yes '" + (site.Dir() / file).string() + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // The output has been read to its end by now, so the validator could finish writing. Only
    // after this call is its status known, and a value of -1 could not be decoded below.
    const int status = pclose(pipe);
    ASSERT_NE(status, -1);
    // tidy exits with 0 only when it has neither warnings nor errors. A shell that cannot find
    // tidy gives 127, so a machine without the validator fails here and does not skip the check.
    EXPECT_EQ(WEXITSTATUS(status), 0) << file << ":\n" << output;
    const std::string html = site.Page(file);
    EXPECT_NE(html.find("<html lang=\"hu\">"), std::string::npos) << file;
    EXPECT_NE(html.find("<h1>"), std::string::npos) << file;
    EXPECT_NE(html.find("<title>"), std::string::npos) << file;
  }
  EXPECT_GT(pages, 40);
}

TEST(SitePages, ALineThatTellsToPressKLeadsToThePicture) {
  const struct {
    const char* line;
    bool tells;
  } cases[] = {
      {"│ Szárnyas Bájtot a viharban. Nyomd meg a K billentyűt, vagy kattints  │", true},
      {"│ az állapotsor «Kép» mezőjére!                                        │", true},
      {"  Ha kíváncsi vagy rá, nyomd meg a K-t!", true},
      {"  press K for the picture", true},
      {"  A MemóriaPlusz 640K-t csak annak", false},  // a K that is no key
      {"  Ehhez a történethez kép is tartozik:", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::uint8_t> bytes;
    ASSERT_FALSE(text::Utf8ToBytes(c.line, bytes));
    // The function judges one line at a time and works on code-page bytes, so the first two rows,
    // which form one framed notice in two lines, must each be recognised separately.
    EXPECT_EQ(vx11pack::TellsToPressK(bytes), c.tells);
  }
  const BuiltSite& site = SampleSite();
  // The article with a picture: its two lines telling to press K lead to the picture below.
  const std::string story = site.Page("hajos.html");
  static const std::regex kKeyLink("<a class=\"picture-key\" href=\"hajos\\.html#kep\">");
  const auto links = std::distance(std::sregex_iterator(story.begin(), story.end(), kKeyLink),
                                   std::sregex_iterator());
  EXPECT_GE(links, 2);
  // The first key link has to come before the figure, because it is meant to lead down to the
  // picture below the text.
  EXPECT_LT(story.find("picture-key"), story.find("<figure id=\"kep\">"));
  // An article without a picture links nothing, whatever its lines say.
  EXPECT_EQ(site.Page("implant.html").find("picture-key"), std::string::npos);
  EXPECT_EQ(site.Page("billenty.html").find("picture-key"), std::string::npos);
}

// Lines of UTF-8 text as the reader's code-page bytes.
std::vector<std::vector<std::uint8_t>> CodePageLines(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::uint8_t>> out;
  for (const std::string& line : lines) {
    std::vector<std::uint8_t> bytes;
    // An EXPECT is used because gtest's fatal assertions return without a value and cannot stand
    // in a function that returns one. A failed line is still reported, and the vector keeps its
    // place in the list.
    EXPECT_FALSE(text::Utf8ToBytes(line, bytes)) << line;
    out.push_back(std::move(bytes));
  }
  return out;
}

TEST(SitePages, APicturesTextIsTheArticlesOwnWordsAboutIt) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    const char* words;
  } cases[] = {
      {"the sentence before the one telling to press K, in a frame, after its colon's lead-in",
       {" ┌────────────────────────────────────────────┐",
        " │ Ehhez a történethez kép is tartozik: Mázoló │",
        " │ Margit festette meg a Szárnyas Bájtot a     │",
        " │ viharban. Nyomd meg a K billentyűt!         │",
        " └────────────────────────────────────────────┘"},
       "Mázoló Margit festette meg a Szárnyas Bájtot a viharban."},
      {"an exclamation only announces: the next paragraph that tells to press K describes",
       {"│ Ehhez a cikkhez kép is tartozik! Nyomd meg a K billentyűt. │", "",
        " A pult mögött áll a gép. Margit lerajzolta a helyszínen. Nézzétek meg a",
        " képet a K billentyűvel!"},
       "Margit lerajzolta a helyszínen."},
      {"a colon with only a word or two after it keeps the whole sentence",
       {"Margit rajza a boltról: a gép. Nyomd meg a K billentyűt."},
       "Margit rajza a boltról: a gép."},
      {"the sentence telling to press K opens its paragraph: nothing before it",
       {"  Szép volt.", "", "  (Ha még nem láttad: K billentyű vagy a «Kép» mező.)"},
       ""},
      {"no line tells to press K", {"A kép a Balatont mutatja naplementekor."}, ""},
      {"a K of a number is no key", {"Az első gépem 640K-t tudott. A 640K-t nyomd."}, ""},
      {"the sentence ends in closing brackets and quotes",
       {"(Margit \"a viharban\" festette meg.) Press K for the picture."},
       "(Margit \"a viharban\" festette meg.)"},
      {"an empty article", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines are joined before sentences are looked for. In the first case the frame falls
    // away, the sentence before "Nyomd meg a K" runs over three lines, and its lead-in up to the
    // colon is dropped, which leaves "Mázoló Margit festette meg a Szárnyas Bájtot a viharban."
    // Where nothing suitable is found, the result is an empty string.
    EXPECT_EQ(vx11pack::PictureWordsOf(CodePageLines(c.lines)), c.words);
  }
  // Long words are cut at a word, within the limit.
  const std::string cut = vx11pack::PictureWordsOf(
      CodePageLines({"Margit festette meg a hajót a nagy viharban. Nyomd meg a K billentyűt."}),
      20);
  // "Margit festette meg" has 19 characters and the ellipsis makes it 20, the limit given. One
  // more word, "a", would bring the text to 21 before any ellipsis.
  EXPECT_EQ(cut, "Margit festette meg…");
}

TEST(SitePages, TheCoverOpensTheIntroductionWithoutCuttingAParagraph) {
  const auto numbered = [](int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("sor " + std::to_string(i));
    return lines;
  };
  // The list comes to 42 lines: the art at index 1, the greeting at 3, six numbered lines at 5 to
  // 10, an empty line at 11 and thirty more from 12. Twenty lines counted from index 1 reach index
  // 20, the last empty line among them is 11, and so the opening is the ten lines from 1 to 10.
  std::vector<std::string> longParagraphs = {"", "  ░▒▓████▓▒░", "", "  Kedves Olvasó!", ""};
  for (const std::string& line : numbered(6)) longParagraphs.push_back(line);
  longParagraphs.push_back("");
  for (const std::string& line : numbered(30)) longParagraphs.push_back(line);
  std::vector<std::string> oneParagraph = numbered(30);
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::size_t first, count;  // of `lines`, the opening
  } cases[] = {
      {"a short article whole, without its empty lines around it",
       {"", "  Helló!", "", "  Második.", "", ""},
       1,
       3},
      {"a long one up to the last empty line among its first lines, a frame's line no word",
       longParagraphs, 1, 10},
      {"a paragraph longer than the opening: the opening's lines", oneParagraph, 0, 20},
      {"nothing", {}, 0, 0},
      {"empty lines only", {"", "   "}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = CodePageLines(c.lines);
    // The expected opening is a slice of the converted input, so first plus count must stay within
    // the lines of the case. Empty results are written as 0 and 0.
    const std::vector<std::vector<std::uint8_t>> expected(
        lines.begin() + static_cast<std::ptrdiff_t>(c.first),
        lines.begin() + static_cast<std::ptrdiff_t>(c.first + c.count));
    EXPECT_EQ(vx11pack::OpeningOf(lines), expected);
  }
}

TEST(SitePages, TheCoverHoldsTheLogoTheIntroductionTheDateAndTheColophon) {
  testsupport::TempFolder work;
  // The fixture mixes line ends, trailing spaces, several empty lines in a row and a leading
  // space. The expected footer below shows what becomes of them: the carriage return and the
  // trailing spaces go, the run of empty lines makes one paragraph break, and the space before
  // "Ködfal" stays.
  packtest::WriteText(work.Path() / "colophon.txt",
                      "Főszerkesztő: Zorbló\r\nKisbitvár <Postafiók 386>  \n\n\n Ködfal BBS\n");
  BuiltSite site;
  sitetest::BuildSite(site, kSampleArchive,
                      {"--date=1996 kora nyara", "--colophon=" + work.File("colophon.txt")});
  ASSERT_EQ(site.run.exitCode, 0) << site.run.err;
  const std::string index = site.Page("index.html");
  // The logo the reader shows most often (T8.PCX, 40 of 100), as the index's preview too.
  EXPECT_NE(index.find("<figure class=\"logo\"><img src=\"t8.png\" width=\"640\" height=\"480\" "
                       "alt=\"Vexmorandil XI. logója\"></figure>"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::is_regular_file(site.Dir() / "t8.png"));
  EXPECT_NE(index.find("<p class=\"note date\">1996 kora nyara</p>"), std::string::npos);
  // The main menu's first article opens the cover in its colours, up to its first paragraph's
  // end, and leads on to its page.
  const std::vector<std::string> opening = sitetest::PageLines(index);
  // This must stop the test on failure, since the third line is read by index right after it.
  ASSERT_EQ(opening.size(), 12u);
  EXPECT_NE(opening[2].find("LOGIN  ·  Üdvözöl a Vexmorandil XI.!"), std::string::npos);
  EXPECT_EQ(opening.back(), "  Vexmorandil tizenegyedik számában!");
  const std::vector<std::string> article = sitetest::PageLines(site.Page("bevezeto.html"));
  // The opening begins at the article's second line, hence the offset of one. The article must
  // have at least one line more than the opening, as std::equal is given no end for it.
  EXPECT_TRUE(std::equal(opening.begin(), opening.end(), article.begin() + 1));
  EXPECT_NE(index.find("<pre class=\"page " +
                       settings::AttributeClass(DefaultColourScheme().CharColours[' ']) + "\">"),
            std::string::npos);
  EXPECT_NE(index.find("<a href=\"bevezeto.html\">Tovább: LOGIN »</a>"), std::string::npos);
  EXPECT_NE(index.find("<script src=\"cikk.js\"></script>"), std::string::npos);
  // The colophon's paragraphs and lines as written, made safe.
  EXPECT_NE(
      index.find("<footer class=\"colophon\" aria-label=\"Impresszum\">\n<h2>Impresszum</h2>\n"
                 "<p>Főszerkesztő: Zorbló<br>\nKisbitvár &lt;Postafiók 386&gt;</p>\n"
                 "<p> Ködfal BBS</p>\n</footer>"),
      std::string::npos);
  // Without them, the cover says nothing of a date or a colophon.
  const std::string plain = SampleSite().Page("index.html");
  EXPECT_NE(plain.find("alt=\"Vexmorandil XI. logója\""), std::string::npos);
  EXPECT_NE(plain.find("Tovább: LOGIN »"), std::string::npos);
  for (const char* absent : {"class=\"note date\"", "colophon", "1996"}) {
    EXPECT_EQ(plain.find(absent), std::string::npos) << absent;
  }
  // The article's picture is told in the article's words, a picture row by its title.
  EXPECT_NE(SampleSite()
                .Page("hajos.html")
                .find("alt=\"Mázoló Margit festette meg a Szárnyas Bájtot a viharban.\""),
            std::string::npos);
  EXPECT_NE(SampleSite().Page("add1.html").find("alt=\"Képsorozat: a nagy ADD-kiállítás (1/5)\""),
            std::string::npos);
}

TEST(SitePages, TheCoversDateAndColophonMustBeText) {
  testsupport::TempFolder work;
  // The bytes FF and FE never occur in UTF-8. The space after them also ends the escape: without
  // it the b would be read as another hexadecimal digit of the same character.
  packtest::WriteText(work.Path() / "binary.txt", std::string("a\xff\xfe b"));
  packtest::WriteText(work.Path() / "huge.txt", std::string(20000, 'x'));
  // The bell is valid UTF-8 but a control character, and it is refused with the same message as
  // bytes that cannot be decoded.
  packtest::WriteText(work.Path() / "bell.txt", "Zorbló\a\n");
  // A bad value on the command line ends with exit code 2, a colophon file that cannot be used
  // with 1. The lone C3 byte begins a two-byte character that never follows, and the 101
  // characters are one byte past the limit of 100.
  const struct {
    std::vector<std::string> extra;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"--date="}, 2, "--date takes one line of UTF-8 text"},
      {{"--date=1996\nnyár"}, 2, "--date takes one line"},
      {{"--date=\xc3"}, 2, "--date takes one line"},
      {{"--date=" + std::string(101, 'x')}, 2, "at most 100 bytes"},
      {{"--colophon=" + work.File("missing.txt")}, 1, "missing.txt"},
      {{"--colophon=" + work.File("binary.txt")}, 1, "binary.txt: not UTF-8 text"},
      {{"--colophon=" + work.File("bell.txt")}, 1, "bell.txt: not UTF-8 text"},
      {{"--colophon=" + work.Path().string()}, 1, "is a folder"},
      {{"--colophon=" + work.File("huge.txt")}, 1, "huge.txt: longer than 16384 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra.front());
    BuiltSite site;
    sitetest::BuildSite(site, kSampleArchive, c.extra);
    EXPECT_EQ(site.run.exitCode, c.exitCode) << site.run.err;
    EXPECT_NE(site.run.err.find(c.message), std::string::npos) << site.run.err;
    // Each case has a site folder of its own, so its absence shows that the options and the
    // colophon are examined before any output is made.
    EXPECT_FALSE(std::filesystem::exists(site.Dir())) << "nothing written";
  }
}

TEST(SitePages, TheFontOptionAndTheReaderLink) {
  BuiltSite second;
  sitetest::BuildSite(second, kSampleArchive, {"--font=2", "--reader=olvaso/index.html"});
  ASSERT_EQ(second.run.exitCode, 0) << second.run.err;
  const BuiltSite& fourth = SampleSite();
  // The shared site was built without a font option, so this also fixes font 4 as the default.
  EXPECT_NE(fourth.Page("vx11.css").find("font-family:\"VX11 Font 4\""), std::string::npos);
  EXPECT_NE(second.Page("vx11.css").find("font-family:\"VX11 Font 2\""), std::string::npos);
  EXPECT_NE(second.Page("vx11.ttf"), fourth.Page("vx11.ttf"));
  EXPECT_NE(second.Page("index.html").find("<a href=\"olvaso/index.html\">"), std::string::npos);
  EXPECT_EQ(fourth.Page("index.html").find("olvaso/"), std::string::npos);
  // Monospace is the fallback wherever the web font is asked for.
  EXPECT_NE(fourth.Page("vx11.css").find("\"VX11 Font 4\",monospace"), std::string::npos);
}
#endif

TEST(SitePages, AFixtureArticleWithMarkupCharactersALongLineAndDamagedOrMissingEntries) {
  testsupport::TempFolder issue;
  const std::string longLine(90, 'x');
  // The entry is listed in the archive but its data cannot be read. That differs from an entry
  // that is absent: this one still gets a page, with no lines on it, while an absent one is only
  // listed in the contents.
  testsupport::ArchiveEntry damaged{"CREDITS.DAT", testsupport::ArticleData({"never read"})};
  damaged.sizeOverride = 1'000'000;  // runs past the end of the file
  testsupport::WriteBytes(
      issue.File("VX11.DAT"),
      testsupport::BuildArchive({{"BEVEZETO.DAT", testsupport::ArticleData({
                                                      "a & b < c > d \"e\"",
                                                      longLine,
                                                      std::string("zero\0code", 9),
                                                      "",
                                                  })},
                                 damaged}));
  BuiltSite site;
  sitetest::BuildSite(site, issue.File("VX11.DAT"));
  // Every other row of the contents names an entry this archive lacks.
  EXPECT_EQ(site.run.exitCode, 1);
  for (const char* warning :
       {"warning: article 'KODOLO.DAT' of row 14 is not in the archive; listed without a page",
        "warning: article 'CREDITS.DAT' cannot be read: the reader stops with run-time error 100",
        "warning: picture 'BALATON.PCX' of row 24 is not in the archive; listed without a page"}) {
    EXPECT_NE(site.run.err.find(warning), std::string::npos) << warning << "\n" << site.run.err;
  }
  // The 90 characters are cut to 80, and the zero byte inside "zero code" appears as a space. That
  // fixture line is built with an explicit length of 9, because a plain literal would end at the
  // zero byte. The empty last line is kept.
  const std::vector<std::string> expected = {"a & b < c > d \"e\"", std::string(80, 'x'),
                                             "zero code", ""};
  EXPECT_EQ(sitetest::PageLines(site.Page("bevezeto.html")), expected);
  EXPECT_EQ(sitetest::PageLines(site.Page("credits.html")), std::vector<std::string>{});
  const std::string index = site.Page("index.html");
  EXPECT_NE(index.find("<li><a href=\"bevezeto.html\">LOGIN</a></li>"), std::string::npos);
  EXPECT_NE(index.find("<li>A kódoló, aki sosem aludt</li>"), std::string::npos)
      << "listed, no link";
  EXPECT_NE(index.find("<li>Naplemente a Balaton felett</li>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(site.Dir() / "balaton.html"));
  // The first row's article opens the cover; none of the table's logos is in this archive.
  EXPECT_NE(index.find("<a href=\"bevezeto.html\">Tovább: LOGIN »</a>"), std::string::npos);
  EXPECT_EQ(index.find("<figure"), std::string::npos);
}

TEST(SitePages, ACoverWithoutItsIntroductionWhenTheFirstArticleIsMissing) {
  // The archive holds a later article and a logo but not BEVEZETO.DAT, the article of the first
  // row. The introduction must then be left out, with no other article taking its place, while the
  // logo still appears.
  testsupport::TempFolder issue;
  testsupport::WriteBytes(
      issue.File("VX11.DAT"),
      testsupport::BuildArchive(
          {{"CREDITS.DAT", testsupport::ArticleData({"Zorbló"})},
           {"T8.PCX", testsupport::MakePcx([](int, int) { return 1; },
                                           [](int) {
                                             // Every palette entry is white and every pixel has
                                             // index 1: the picture only has to be a readable PCX
                                             // file, its look does not matter.
                                             return std::array<std::uint8_t, 3>{255, 255, 255};
                                           })}}));
  BuiltSite site;
  sitetest::BuildSite(site, issue.File("VX11.DAT"));
  EXPECT_EQ(site.run.exitCode, 1) << "rows without their entries";
  const std::string index = site.Page("index.html");
  EXPECT_EQ(index.find("class=\"introduction\""), std::string::npos)
      << "the second row does not introduce the issue";
  EXPECT_NE(index.find("<figure class=\"logo\"><img src=\"t8.png\""), std::string::npos);
}

TEST(SitePages, ErrorsOfTheCommandLineAndTheArchive) {
  testsupport::TempFolder work;
  packtest::WriteText(work.Path() / "NOTADAT", "hello");
  // NOTADAT is no archive, yet the cases with a wrong option end with 2 and the option's message,
  // not with 1. The command line is therefore judged in full before the archive is opened.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"site", work.File("NOTADAT"), "-o", work.File("out")}, 1, "not an archive"},
      {{"site", work.File("missing.dat"), "-o", work.File("out")}, 1, "missing.dat"},
      {{"site", work.File("NOTADAT")}, 2, "site needs -o FOLDER"},
      {{"site", "-o", work.File("out")}, 2, "site takes one archive"},
      {{"site", work.File("NOTADAT"), "-o", work.File("out"), "--font=5"},
       2,
       "--font takes 1, 2, 3 or 4"},
      {{"site", work.File("NOTADAT"), "-o", work.File("out"), "--require=x"}, 2, "unknown option"},
      {{"site", work.File("NOTADAT"), "-o", work.File("out"), "--base-url=example.org"},
       2,
       "--base-url takes an http:// or https:// address"},
      {{"site", work.File("NOTADAT"), "-o", work.File("out"), "--base-url=https://a\"b/"},
       2,
       "--base-url takes"},
  };
  for (const auto& c : cases) {
    const auto run = packtest::Pack(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // One check after all the cases is enough, since those that name an output folder share this
  // one.
  EXPECT_FALSE(std::filesystem::exists(work.File("out")));
}

#ifdef VX11_SAMPLE_ISSUE
TEST(SitePages, KeepsExistingFilesUnlessForcedAndNeverWritesThroughALink) {
  testsupport::TempFolder work;
  const auto out = work.Path() / "site";
  std::filesystem::create_directories(out);
  packtest::WriteText(work.Path() / "elsewhere.txt", "keep me");
  // A link stands where the site's first page would go, pointing to a file outside the folder. Its
  // target must stay untouched in both runs, with and without --force.
  std::filesystem::create_symlink(work.Path() / "elsewhere.txt", out / "index.html");
  auto run = packtest::Pack({"site", kSampleArchive, "-o", out.string()});
  EXPECT_EQ(run.exitCode, 1);
  // The message is compared whole, and its count shows that the link is taken as a file that
  // already exists.
  EXPECT_EQ(run.err,
            "vx11pack: " + out.generic_string() +
                " holds 1 of the files already; it was kept (add --force to replace it)\n");
  EXPECT_EQ(packtest::ReadText(work.Path() / "elsewhere.txt"), "keep me");
  run = packtest::Pack({"site", kSampleArchive, "-o", out.string(), "--force"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Forcing replaces the link itself with a regular file. Opening it for writing would have
  // followed it and overwritten the file elsewhere, which the next check rules out.
  EXPECT_FALSE(std::filesystem::is_symlink(out / "index.html"));
  EXPECT_EQ(packtest::ReadText(work.Path() / "elsewhere.txt"), "keep me");
  // An archive of another name is read as the reader would read it as VX11.DAT.
  std::filesystem::copy_file(kSampleArchive, work.Path() / "issue-11.dat");
  run = packtest::Pack(
      {"site", (work.Path() / "issue-11.dat").string(), "-o", (work.Path() / "other").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The comparison needs the page written by the forced run above, so this step has to come after
  // it.
  EXPECT_EQ(packtest::ReadText(work.Path() / "other" / "hajos.html"),
            packtest::ReadText(out / "hajos.html"));
}
#endif

}  // namespace
