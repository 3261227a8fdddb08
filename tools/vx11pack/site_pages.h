// The site's HTML pages: the table of contents, an article, a picture, the search page.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pack_format.h"
#include "settings/settings_state.h"

namespace vx11pack {

// The name of an issue without a table of contents of its own.
inline constexpr const char* kIssueName = "Vexmorandil XI.";

// A link to another page of the site.
struct PageLink {
  std::string file;
  std::string title;  // UTF-8
};

struct PictureImage {
  std::string file;  // the PNG
  std::string alt;   // UTF-8
};

// UTF-8 text made safe inside HTML text and attribute values.
std::string EscapeHtml(const std::string& utf8);

// What a page says of itself to search engines and link previews.
struct PageMeta {
  std::string file;                    // the page's own file
  std::string description;             // UTF-8, one line
  std::optional<std::string> image;    // a picture of the site for previews
  std::optional<std::string> baseUrl;  // the site's absolute address, ending in '/'
  std::optional<std::string> reader;   // the reader at this page's article, when beside it
};

// The words of an article's lines for a description: frames and backgrounds left out, spaces
// joined, at most `limit` characters, cut at a word with "…".
std::string DescriptionOf(const std::vector<Bytes>& lines, std::size_t limit = 160);

// Whether an article's line tells the reader to press K (or click «Kép») for its picture.
bool TellsToPressK(const Bytes& line);

// The article's own words about its picture: in a paragraph of its text, the sentence before
// the one telling to press K, from after its colon; an exclamation only announces. Empty when
// the article says nothing more of it. At most `limit` characters, cut at a word with "…".
std::string PictureWordsOf(const std::vector<Bytes>& lines, std::size_t limit = 160);

// A page of the reader: what PgDn turns.
inline constexpr std::size_t kOpeningLines = 20;
// The lines that open an article on the cover: from its first line that is not empty, at most
// `most`, ending at the last empty line after words among them, so that no paragraph is cut.
std::vector<Bytes> OpeningOf(const std::vector<Bytes>& lines, std::size_t most = kOpeningLines);

// The frame every page shares: language, character set, viewport, title, description, preview
// tags, icon and style sheet, the header with the way back to the contents, to the search and
// (when beside it) to the reader.
std::string PageHtml(const std::string& titleUtf8, const std::string& body, bool isIndex,
                     const std::string& issueName = kIssueName, const PageMeta& meta = {});

struct ArticleView {
  std::string title;         // UTF-8
  std::vector<Bytes> lines;  // code-page bytes, as the reader shows them
  const settings::ColourScheme* scheme = nullptr;
  std::optional<PictureImage> picture;
  std::optional<PageLink> previous, next;
  PageLink contents;                   // the article's menu in the contents
  std::string issueName = kIssueName;  // UTF-8
  PageMeta meta;
};
std::string ArticleHtml(const ArticleView& view);

struct PictureView {
  std::string title;
  std::vector<PictureImage> images;  // one, or the pictures of a series in order
  std::optional<PageLink> previous, next;
  PageLink contents;
  std::string issueName = kIssueName;  // UTF-8
  PageMeta meta;
};
std::string PictureHtml(const PictureView& view);

// The index's cover: what of it the issue and the command line give.
struct CoverView {
  std::optional<PictureImage> logo;
  std::optional<std::string> date;  // UTF-8, as given
  std::vector<Bytes> introduction;  // the opening lines of the introduction article
  const settings::ColourScheme* scheme = nullptr;
  std::optional<PageLink> introductionPage;  // the whole introduction
  std::vector<std::string> colophon;         // UTF-8 paragraphs, their lines split by '\n'
};

// `tree` is the contents' nested list, ready made; `readerLink` the interactive reader's
// address when it is deployed beside the site.
std::string IndexHtml(const std::string& tree, const std::optional<std::string>& readerLink,
                      const std::string& issueName = kIssueName, const PageMeta& meta = {},
                      const CoverView& cover = {});

std::string SearchHtml(const std::string& issueName = kIssueName, const PageMeta& meta = {});

// robots.txt: everything may be read; the sitemap's address when the site has one.
std::string RobotsText(const std::optional<std::string>& baseUrl);

// sitemap.xml: every page's absolute address.
std::string SitemapXml(const std::string& baseUrl, const std::vector<std::string>& files);

// The file, beside the index, that tells the reader page which page of the site shows each
// article row, so that it can link back.
inline constexpr const char* kReaderMapFile = "oldalak.json";

// That file: {"index":"index.html","rows":{"ROW":"FILE",...}}, ROW an article's row in the
// issue's table (the reader's "#cikk=ROW:LINE"), FILE its page (the site's own plain names).
std::string ReaderMapJson(const std::map<int, std::string>& rows);

}  // namespace vx11pack
