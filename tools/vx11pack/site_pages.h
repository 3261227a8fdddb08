// The site's HTML pages: the table of contents, an article, a picture, the search page.
#pragma once

#include <cstdint>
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

// The frame every page shares: language, character set, viewport, title and style sheet, the
// header with the way back to the contents and to the search.
std::string PageHtml(const std::string& titleUtf8, const std::string& body, bool isIndex,
                     const std::string& issueName = kIssueName);

struct ArticleView {
  std::string title;         // UTF-8
  std::vector<Bytes> lines;  // code-page bytes, as the reader shows them
  const settings::ColourScheme* scheme = nullptr;
  std::optional<PictureImage> picture;
  std::optional<PageLink> previous, next;
  PageLink contents;                   // the article's menu in the contents
  std::string issueName = kIssueName;  // UTF-8
};
std::string ArticleHtml(const ArticleView& view);

struct PictureView {
  std::string title;
  std::vector<PictureImage> images;  // one, or the pictures of a series in order
  std::optional<PageLink> previous, next;
  PageLink contents;
  std::string issueName = kIssueName;  // UTF-8
};
std::string PictureHtml(const PictureView& view);

// `tree` is the contents' nested list, ready made; `readerLink` the interactive reader's
// address when it is deployed beside the site.
std::string IndexHtml(const std::string& tree, const std::optional<std::string>& readerLink,
                      const std::string& issueName = kIssueName);

std::string SearchHtml(const std::string& issueName = kIssueName);

}  // namespace vx11pack
