// Helpers for the site tests: a site built in-process into a temporary folder, and the pieces
// of its HTML that the tests look at.
#pragma once

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/scenario.h"
#include "vx11pack/pack_test_support.h"

namespace sitetest {

struct BuiltSite {
  testsupport::TempFolder folder;
  packtest::PackRun run;
  std::filesystem::path Dir() const { return folder.Path() / "site"; }
  std::string Page(const std::string& name) const { return packtest::ReadText(Dir() / name); }
};

// Builds the site of the archive at `archive` with the extra arguments.
inline void BuildSite(BuiltSite& site, const std::string& archive,
                      const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"site", archive, "-o", site.Dir().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  site.run = packtest::Pack(args);
}

inline std::string Unescape(std::string text) {
  static const std::vector<std::pair<std::string, std::string>> kEntities = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : kEntities) {
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + plain.size())) {
      text.replace(at, entity.size(), plain);
    }
  }
  return text;
}

// The text of the article's <pre> page, line by line, as a reader of the page gets it.
inline std::vector<std::string> PageLines(const std::string& html) {
  const std::size_t open = html.find("<pre");
  const std::size_t start = html.find('>', open) + 1;
  const std::size_t end = html.find("</pre>", start);
  if (open == std::string::npos || end == std::string::npos) return {};
  const std::string inner =
      std::regex_replace(html.substr(start, end - start), std::regex("<[^>]*>"), "");
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = inner.find('\n'); at != std::string::npos; at = inner.find('\n', from)) {
    lines.push_back(Unescape(inner.substr(from, at - from)));
    from = at + 1;
  }
  return lines;
}

// Every value of href="..." and src="..." in a page.
inline std::vector<std::string> LinksOf(const std::string& html) {
  std::vector<std::string> links;
  static const std::regex kLink("(?:href|src)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kLink);
       it != std::sregex_iterator(); ++it) {
    links.push_back(Unescape((*it)[1].str()));
  }
  return links;
}

}  // namespace sitetest
