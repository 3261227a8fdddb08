// Folding code-page text into search words, and the index as a script for the search page.
#include "site_search.h"

#include "text/code_page.h"

namespace vx11pack {

namespace {

// The letters with accents among the code page's characters, and their plain letter.
char FoldAccented(char32_t ch) {
  // The two strings run in parallel, one plain letter for each accented one, so an addition must
  // go in at the same place in both. The letter ő is at index 34, and kTo[34] is 'o'. UTF-32 makes
  // each letter one element; in UTF-8 the places would not match.
  static const std::u32string kFrom = U"áàâäåÁÀÂÄÅçÇéèêëÉÈÊËíìîïÍÌÎÏñÑóòôöőÓÒÔÖŐúùûüűÚÙÛÜŰÿ";
  static const std::string kTo = "aaaaaaaaaacceeeeeeeeiiiiiiiinnoooooooooouuuuuuuuuuy";
  const std::size_t at = kFrom.find(ch);
  return at == std::u32string::npos ? 0 : kTo[at];
}

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '<') {
      out += "\\u003c";  // never "</script>" inside a script
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 15];
      out += kHex[c & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

// Zero means that the character separates words. The digit '0' has the code 48, so it still counts
// as a character of a word. The script's own fold must agree with this one, or typed words would
// miss the index.
char FoldForSearch(std::uint8_t code) {
  const char32_t ch = text::ToUnicode(code);
  if (ch >= U'a' && ch <= U'z') return static_cast<char>(ch);
  if (ch >= U'A' && ch <= U'Z') return static_cast<char>(ch - U'A' + U'a');
  if (ch >= U'0' && ch <= U'9') return static_cast<char>(ch);
  return FoldAccented(ch);
}

std::vector<std::string> SearchWords(std::span<const std::uint8_t> text) {
  std::vector<std::string> words;
  std::string word;
  // Closes the current word, dropping it when it is a single character. It must also run after the
  // loop, or a word at the very end would be lost. "A 2 őz" gives just "oz".
  const auto end = [&] {
    if (word.size() >= 2) words.push_back(word);
    word.clear();
  };
  for (const std::uint8_t code : text) {
    if (const char letter = FoldForSearch(code)) {
      word += letter;
    } else {
      end();
    }
  }
  end();
  return words;
}

// The number is the page's index in pages_; the script uses the same number to look up the page
// list.
int SearchIndex::AddPage(const std::string& file, const std::string& titleUtf8) {
  pages_.emplace_back(file, titleUtf8);
  return static_cast<int>(pages_.size()) - 1;
}

// `page` must come from AddPage. The set keeps a page once however often the word is on it.
void SearchIndex::AddText(int page, std::span<const std::uint8_t> text) {
  for (const std::string& word : SearchWords(text)) words_[word].insert(page);
}

// The map is sorted, so the words with a given beginning follow each other from lower_bound on,
// and the loop ends at the first that differs. Each wanted word needs at least one match on the
// page. An empty list finds nothing.
std::vector<int> SearchIndex::Find(const std::vector<std::string>& words) const {
  std::vector<int> found;
  for (int page = 0; page < static_cast<int>(pages_.size()); ++page) {
    bool all = !words.empty();
    for (const std::string& wanted : words) {
      bool any = false;
      for (auto it = words_.lower_bound(wanted);
           it != words_.end() && it->first.compare(0, wanted.size(), wanted) == 0; ++it) {
        if (it->second.contains(page)) {
          any = true;
          break;
        }
      }
      all = all && any;
    }
    if (all) found.push_back(page);
  }
  return found;
}

// Writes the pages in the order of their numbers, as the numbers listed under each word are places
// in that array. Commas go before each item but the first, so none is left at the end.
std::string SearchIndex::Script() const {
  std::string out =
      "// The site's search index: pages, and for each folded word the pages it is on.\n";
  out += "var VX11_SEARCH_INDEX = {\"pages\": [";
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    out += i ? ",\n[" : "\n[";
    AppendJsonString(out, pages_[i].first);
    out += ",";
    AppendJsonString(out, pages_[i].second);
    out += "]";
  }
  out += "],\n\"words\": {";
  bool first = true;
  for (const auto& [word, pages] : words_) {
    out += first ? "\n" : ",\n";
    first = false;
    AppendJsonString(out, word);
    out += ":[";
    bool firstPage = true;
    for (const int page : pages) {
      if (!firstPage) out += ",";
      firstPage = false;
      out += std::to_string(page);
    }
    out += "]";
  }
  out += "}};\n";
  return out;
}

}  // namespace vx11pack
