// The site's search: words folded to plain small letters, and the index the search page reads.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace vx11pack {

// A code-page character as a search letter: a small ASCII letter or digit with accents and
// capitals folded away ("Ő" and "ő" to "o"), or nothing when it is no letter or digit of the
// Latin script. The search page folds what is typed the same way.
char FoldForSearch(std::uint8_t code);

// The folded words of a text, two letters or more, in order.
std::vector<std::string> SearchWords(std::span<const std::uint8_t> text);

class SearchIndex {
 public:
  // Pages are numbered in the order they are added.
  int AddPage(const std::string& file, const std::string& titleUtf8);
  void AddText(int page, std::span<const std::uint8_t> text);

  // The pages whose words begin with every one of the given folded words.
  std::vector<int> Find(const std::vector<std::string>& words) const;
  // As a script that sets VX11_SEARCH_INDEX = {pages: [[file, title]...], words: {word: [n...]}}.
  std::string Script() const;

 private:
  std::vector<std::pair<std::string, std::string>> pages_;
  std::map<std::string, std::set<int>> words_;
};

}  // namespace vx11pack
