// The HTML of each kind of page; article lines become HTML only through the shared LineToHtml.
#include "site_pages.h"

#include <algorithm>
#include <string_view>

#include "settings/line_html.h"
#include "text/code_page.h"

namespace vx11pack {

namespace {

// Previous and next are left out when they hold nothing, while the link to the contents is written
// in any case. Files and titles come in as plain text and are escaped here, so callers must not
// escape them first.
std::string Pager(const std::optional<PageLink>& previous, const PageLink& contents,
                  const std::optional<PageLink>& next) {
  std::string html = "<nav class=\"pager\" aria-label=\"Lapozás\">";
  html += previous ? "<a rel=\"prev\" href=\"" + EscapeHtml(previous->file) + "\">« " +
                         EscapeHtml(previous->title) + "</a>"
                   : "";
  html += "<a href=\"" + EscapeHtml(contents.file) + "\">" + EscapeHtml(contents.title) + "</a>";
  html += next ? "<a rel=\"next\" href=\"" + EscapeHtml(next->file) + "\">" +
                     EscapeHtml(next->title) + " »</a>"
               : "";
  return html + "</nav>\n";
}

// `id` and `cls` go into the tag as they are, unlike the file, alt text and caption, so pass only
// fixed plain names such as kPictureId or "logo". An empty one drops its attribute, and an empty
// caption drops the figcaption.
std::string Figure(const PictureImage& image, const std::string& caption,
                   const std::string& id = "", const std::string& cls = "") {
  return "<figure" + (id.empty() ? "" : " id=\"" + id + "\"") +
         (cls.empty() ? "" : " class=\"" + cls + "\"") + "><img src=\"" + EscapeHtml(image.file) +
         "\" width=\"640\" height=\"480\" alt=\"" + EscapeHtml(image.alt) + "\">" +
         (caption.empty() ? "" : "<figcaption>" + EscapeHtml(caption) + "</figcaption>") +
         "</figure>\n";
}

// The id of an article's picture on its page, which the lines telling to press K lead to.
constexpr const char* kPictureId = "kep";

// Words that tell what a picture shows, after a colon's lead-in; fewer only name it.
constexpr std::size_t kDescribingWords = 3;

// A plain search that minds capitals. "K billenty" is a stem, so it matches whatever ending
// follows, and " a K-t" needs the space before it. Both whole lines and single sentences are
// tested here, so a new phrase changes the links in articles and the picture's words alike.
bool TellsToPressKText(const std::string& utf8) {
  for (const char* words : {"K billenty", "«Kép»", " a K-t", "press K", "Press K"}) {
    if (utf8.find(words) != std::string::npos) return true;
  }
  return false;
}

// Frames, shades and blocks (U+2500..U+25FF) and the control pictures are decoration.
bool IsDecoration(std::uint8_t code) {
  const char32_t ch = text::ToUnicode(code);
  // The first test looks at the raw code, not at the character, so it holds whatever ToUnicode
  // gives for the codes below 0x20.
  return code < 0x20 || (ch >= 0x2500 && ch <= 0x25FF);
}

// A letter or a digit of the code page: ASCII and the Latin letters with accents.
bool IsWordCharacter(char32_t ch) {
  // 0xD7 and 0xF7 are the multiplication and division signs, which stand among the accented Latin
  // letters in Unicode.
  return (ch >= U'0' && ch <= U'9') || (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z') ||
         (ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7);
}

bool HasWord(const Bytes& line) {
  return std::any_of(line.begin(), line.end(), [](std::uint8_t code) {
    return !IsDecoration(code) && IsWordCharacter(text::ToUnicode(code));
  });
}

// Stricter than the lack of a word: a frame's edge has no word but is not blank. A line of no
// bytes is blank. OpeningOf relies on the difference.
bool IsBlank(const Bytes& line) {
  return std::all_of(line.begin(), line.end(),
                     [](std::uint8_t code) { return code == ' ' || code == 0; });
}

// The article's text as paragraphs of words: frames and backgrounds left out, spaces joined;
// a line without a letter or a digit (empty, a frame's edge, a rule) ends a paragraph.
std::vector<std::string> Paragraphs(const std::vector<Bytes>& lines) {
  std::vector<std::string> paragraphs;
  std::string current;
  for (const Bytes& line : lines) {
    if (!HasWord(line)) {
      if (!current.empty()) paragraphs.push_back(std::move(current));
      // A moved-from string has no promised content, so it is cleared before the next paragraph
      // starts.
      current.clear();
      continue;
    }
    // The end of a line counts as a space between words, except at the start of a paragraph.
    bool space = !current.empty();
    for (const std::uint8_t code : line) {
      const char32_t ch = text::ToUnicode(code);
      if (IsDecoration(code) || ch == U' ') {
        // Only a flag is set here; the space is written when the next character comes. Runs of
        // spaces and frames thus become one space, and none is left at either end: "│ Egy  nap │"
        // gives "Egy nap". WordCount and Sentences depend on this.
        space = !current.empty();
        continue;
      }
      if (space) current += ' ';
      space = false;
      text::AppendUtf8(current, ch);
    }
  }
  if (!current.empty()) paragraphs.push_back(std::move(current));
  return paragraphs;
}

// The sentences of a paragraph: each ends at '.', '!' or '?' (and the brackets or quotes that
// close after it) before a space or the paragraph's end.
std::vector<std::string> Sentences(const std::string& paragraph) {
  std::vector<std::string> sentences;
  std::size_t start = 0;
  for (std::size_t i = 0; i < paragraph.size(); ++i) {
    const char c = paragraph[i];
    if (c != '.' && c != '!' && c != '?') continue;
    std::size_t end = i + 1;
    // Goes round until no mark matches, so several closing marks in a row, in any order, stay with
    // their sentence. The marks are compared as strings because some take more than one byte in
    // UTF-8. `end` is at most the paragraph's size, where compare sees an empty piece and does not
    // throw.
    for (bool closing = true; closing;) {
      closing = false;
      for (const std::string_view mark : {")", "\"", "»", "”"}) {
        if (paragraph.compare(end, mark.size(), mark) == 0) {
          end += mark.size();
          closing = true;
        }
      }
    }
    // A mark inside a word or number ends nothing: "3.14" stays whole, and "..." ends only at its
    // last dot.
    if (end < paragraph.size() && paragraph[end] != ' ') continue;
    sentences.push_back(paragraph.substr(start, end - start));
    // Both move to the space, then `start` steps over it and the loop's own step does the same for
    // `i`. In "Egy. Ket." the first sentence is bytes 0 to 3 and the next starts at 5. After the
    // last one `start` is 10, past the size of 9, so no empty rest is added.
    start = i = end;
    ++start;
  }
  if (start < paragraph.size()) sentences.push_back(paragraph.substr(start));
  return sentences;
}

// The mark a sentence ends with, past its closing brackets and quotes.
char Terminator(const std::string& sentence) {
  const std::size_t at = sentence.find_last_of(".!?");
  // A paragraph's last piece may have no mark at all, which gives '\0'; PictureWordsOf then treats
  // it as an ordinary statement.
  return at == std::string::npos ? '\0' : sentence[at];
}

// Counts spaces, so it is right only for words joined by single spaces with none at the ends, as
// Paragraphs leaves them.
std::size_t WordCount(const std::string& words) {
  return words.empty() ? 0
                       : 1 + static_cast<std::size_t>(std::count(words.begin(), words.end(), ' '));
}

// At most `limit` characters of words joined by single spaces, cut at a word with "…".
std::string Shortened(const std::string& words, std::size_t limit) {
  std::size_t characters = 0;
  std::size_t lastSpace = std::string::npos;
  // DecodeUtf8 moves `at` past a whole character, so the limit counts characters, not bytes, and a
  // cut never splits one.
  for (std::size_t at = 0; at < words.size();) {
    // Tested before the next character is taken, so a text of exactly `limit` characters comes
    // back whole. "egy kis haz" with a limit of 6 stops inside "kis" and gives "egy…". With no
    // space so far the word itself is cut.
    if (characters == limit) {
      return (lastSpace == std::string::npos ? words.substr(0, at) : words.substr(0, lastSpace)) +
             "…";
    }
    if (words[at] == ' ') lastSpace = at;
    text::DecodeUtf8(words, at);
    ++characters;
  }
  return words;
}

}  // namespace

// Sees one line alone, so a phrase broken over two lines is not found here, though PictureWordsOf
// finds it in the joined paragraph.
bool TellsToPressK(const Bytes& line) { return TellsToPressKText(text::BytesToUtf8(line)); }

std::string PictureWordsOf(const std::vector<Bytes>& lines, std::size_t limit) {
  for (const std::string& paragraph : Paragraphs(lines)) {
    const std::vector<std::string> sentences = Sentences(paragraph);
    // Starts at the second sentence, since the words wanted are in the one before it within the
    // same paragraph.
    for (std::size_t i = 1; i < sentences.size(); ++i) {
      if (!TellsToPressKText(sentences[i])) continue;
      std::string words = sentences[i - 1];
      // Passing over this pair does not end the search: later sentences and paragraphs may still
      // give the words.
      if (TellsToPressKText(words) || Terminator(words) == '!') continue;
      // "Ehhez a történethez kép is tartozik: Margit festette meg..." — the words before the
      // colon lead in, the words after it describe.
      if (const std::size_t colon = words.rfind(": "); colon != std::string::npos) {
        const std::string after = words.substr(colon + 2);
        // "Kép is tartozik: Margit festette meg." has three words after the colon, so only those
        // are kept. "A kép: Margit." has one, so the whole sentence stays.
        if (WordCount(after) >= kDescribingWords) words = after;
      }
      return Shortened(words, limit);
    }
  }
  return "";
}

std::vector<Bytes> OpeningOf(const std::vector<Bytes>& lines, std::size_t most) {
  const auto first = std::find_if_not(lines.begin(), lines.end(), IsBlank);
  // When all lines are blank this is empty, and so is the result.
  const std::vector<Bytes> rest(first, lines.end());
  std::size_t length = std::min(rest.size(), most);
  if (rest.size() > most) {
    bool words = false;
    std::size_t lastBreak = 0;
    for (std::size_t i = 0; i < most; ++i) {
      if (IsBlank(rest[i])) {
        if (words) lastBreak = i;
      } else if (HasWord(rest[i])) {
        words = true;
      }
    }
    // The first line of `rest` is never blank, so 0 can stand for no break found; then the full
    // `most` lines are kept, even within a paragraph.
    if (lastBreak > 0) length = lastBreak;
  }
  while (length > 0 && IsBlank(rest[length - 1])) --length;
  return {rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(length)};
}

// Going byte by byte is enough for UTF-8, as these four characters never occur inside a longer
// sequence. The apostrophe is left alone, so attributes must be in double quotes. Text escaped
// twice would show its entities on the page.
std::string EscapeHtml(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string DescriptionOf(const std::vector<Bytes>& lines, std::size_t limit) {
  std::string words;
  // Counted apart from words.size(), which gives bytes and would be too high for accented letters.
  std::size_t characters = 0;
  bool space = false;
  for (const Bytes& line : lines) {
    for (const std::uint8_t code : line) {
      const char32_t ch = text::ToUnicode(code);
      if (IsDecoration(code) || ch == U' ') {
        space = !words.empty();
        continue;
      }
      if (characters + (space ? 1 : 0) >= limit) return words + "…";
      if (space) {
        words += ' ';
        ++characters;
        space = false;
      }
      text::AppendUtf8(words, ch);
      ++characters;
    }
    // Lines are joined by a space whatever stands between them; unlike in Paragraphs, an empty
    // line breaks nothing.
    space = !words.empty();
  }
  return words;
}

// `body` must be finished HTML and goes in as it is; the title, issue name and meta fields are
// plain text, escaped here. For the index `titleUtf8` is not used: the issue's name is the title.
std::string PageHtml(const std::string& titleUtf8, const std::string& body, bool isIndex,
                     const std::string& issueName, const PageMeta& meta) {
  const std::string title = isIndex ? issueName : titleUtf8 + " – " + issueName;
  std::string html = "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<title>" + EscapeHtml(title) + "</title>\n";
  if (!meta.description.empty()) {
    html += "<meta name=\"description\" content=\"" + EscapeHtml(meta.description) + "\">\n";
    html += "<meta property=\"og:description\" content=\"" + EscapeHtml(meta.description) + "\">\n";
  }
  html +=
      "<meta property=\"og:title\" content=\"" + EscapeHtml(isIndex ? title : titleUtf8) + "\">\n";
  html += std::string("<meta property=\"og:type\" content=\"") + (isIndex ? "website" : "article") +
          "\">\n";
  html += "<meta property=\"og:site_name\" content=\"" + EscapeHtml(issueName) + "\">\n";
  html += "<meta property=\"og:locale\" content=\"hu_HU\">\n";
  // These tags need absolute addresses, so without a base address, or the page's own file name,
  // none is written, the preview picture included.
  if (meta.baseUrl && !meta.file.empty()) {
    // The index is given as the bare base address. SitemapXml does the same, and the two must
    // agree so that a page has one address.
    const std::string address = *meta.baseUrl + (meta.file == "index.html" ? "" : meta.file);
    html += "<link rel=\"canonical\" href=\"" + EscapeHtml(address) + "\">\n";
    html += "<meta property=\"og:url\" content=\"" + EscapeHtml(address) + "\">\n";
    if (meta.image) {
      html += "<meta property=\"og:image\" content=\"" + EscapeHtml(*meta.baseUrl + *meta.image) +
              "\">\n";
    }
  }
  html += "<link rel=\"icon\" href=\"icon.svg\" type=\"image/svg+xml\">\n";
  html += "<link rel=\"stylesheet\" href=\"vx11.css\">\n</head>\n<body>\n";
  html += "<header><a href=\"index.html\">" + EscapeHtml(issueName) +
          "</a><a href=\"kereses.html\">Keresés</a>";
  if (meta.reader) {
    html += "<a class=\"reader-link\" href=\"" + EscapeHtml(*meta.reader) + "\">Az olvasóban</a>";
  }
  // Hidden in the HTML itself, so without JavaScript no dead button shows.
  html +=
      "<button id=\"contrast\" type=\"button\" aria-pressed=\"false\" hidden>"
      "Nagyobb kontraszt</button>";
  html += "</header>\n";
  // Run as soon as it is read: the header with the button is already there, the main part not yet.
  html += "<script src=\"kontraszt.js\"></script>\n";
  html += "<main>\n" + body + "</main>\n</body>\n</html>\n";
  return html;
}

std::string ArticleHtml(const ArticleView& view) {
  // The scheme must be set; its default is null and it is not tested here.
  const settings::ColourScheme& scheme = *view.scheme;
  std::string body = "<h1>" + EscapeHtml(view.title) + "</h1>\n";
  // The page's ground is the space's colour, as the reader fills short lines with spaces.
  body += "<div class=\"scroll\"><pre class=\"page " +
          settings::AttributeClass(scheme.CharColours[' ']) + "\">";
  // With the picture on the page, a line that tells to press K for it leads to it.
  const std::string toPicture = EscapeHtml(view.meta.file) + "#" + kPictureId;
  for (const Bytes& line : view.lines) {
    const std::string html = settings::LineToHtml(line, scheme);
    // The line break stays outside the link, and each line keeps exactly one, since the pre shows
    // the rows as they are broken here.
    if (view.picture && TellsToPressK(line)) {
      body += "<a class=\"picture-key\" href=\"" + toPicture + "\">" + html + "</a>\n";
    } else {
      body += html + "\n";
    }
  }
  body += "</pre></div>\n";
  if (view.picture) body += Figure(*view.picture, "", kPictureId);
  body += Pager(view.previous, view.contents, view.next);
  body += "<script src=\"tordeles.js\"></script>\n<script src=\"cikk.js\"></script>\n";
  return PageHtml(view.title, body, false, view.issueName, view.meta);
}

std::string PictureHtml(const PictureView& view) {
  std::string body = "<h1>" + EscapeHtml(view.title) + "</h1>\n";
  for (const PictureImage& image : view.images) {
    // In a series the alt text is shown as a caption too, to tell the pictures apart; a single
    // picture has only the page's heading.
    body += Figure(image, view.images.size() > 1 ? image.alt : "");
  }
  body += Pager(view.previous, view.contents, view.next);
  return PageHtml(view.title, body, false, view.issueName, view.meta);
}

std::string IndexHtml(const std::string& tree, const std::optional<std::string>& readerLink,
                      const std::string& issueName, const PageMeta& meta, const CoverView& cover) {
  std::string body = "<h1>" + EscapeHtml(issueName) + "</h1>\n";
  if (cover.logo) body += Figure(*cover.logo, "", "", "logo");
  if (cover.date) body += "<p class=\"note date\">" + EscapeHtml(*cover.date) + "</p>\n";
  // Both are needed: the page gives the heading and the link, the scheme the colours. With either
  // missing the whole section is left out, and the scripts at the end with it.
  const bool introduction = cover.introductionPage && cover.scheme;
  if (introduction) {
    // The introduction's opening as its page shows it, in its colours, and the way on to it.
    const settings::ColourScheme& scheme = *cover.scheme;
    body += "<section class=\"introduction\" aria-labelledby=\"bevezeto\">\n";
    body += "<h2 id=\"bevezeto\">" + EscapeHtml(cover.introductionPage->title) + "</h2>\n";
    body += "<div class=\"scroll\"><pre class=\"page " +
            settings::AttributeClass(scheme.CharColours[' ']) + "\">";
    for (const Bytes& line : cover.introduction) body += settings::LineToHtml(line, scheme) + "\n";
    body += "</pre></div>\n<p class=\"more\"><a href=\"" +
            EscapeHtml(cover.introductionPage->file) +
            "\">Tovább: " + EscapeHtml(cover.introductionPage->title) + " »</a></p>\n</section>\n";
  }
  if (readerLink) {
    body += "<p class=\"reader-link\"><a href=\"" + EscapeHtml(*readerLink) +
            "\">Az újság az interaktív olvasóban</a></p>\n";
  }
  // The main menu is menu 1: its rows link back to it as to any other menu.
  body += "<nav class=\"toc\" id=\"menu-1\" aria-label=\"Tartalom\">\n" + tree + "</nav>\n";
  if (!cover.colophon.empty()) {
    body += "<footer class=\"colophon\" aria-label=\"Impresszum\">\n<h2>Impresszum</h2>\n";
    for (const std::string& paragraph : cover.colophon) {
      // Escaped before the breaks are put in, or the br tags would turn into visible text.
      std::string lines = EscapeHtml(paragraph);
      constexpr std::string_view kBreak = "<br>\n";
      // kBreak ends in a line break itself, so the search goes on after its 5 characters;
      // otherwise it would find the same one for ever. "a\nb" is replaced at 1 and the search
      // resumes at 6, on the "b".
      for (std::size_t at = lines.find('\n'); at != std::string::npos;
           at = lines.find('\n', at + kBreak.size())) {
        lines.replace(at, 1, kBreak);
      }
      body += "<p>" + lines + "</p>\n";
    }
    body += "</footer>\n";
  }
  if (introduction)
    body += "<script src=\"tordeles.js\"></script>\n<script src=\"cikk.js\"></script>\n";
  return PageHtml(issueName, body, true, issueName, meta);
}

std::string SearchHtml(const std::string& issueName, const PageMeta& meta) {
  std::string body = "<h1>Keresés</h1>\n";
  body += "<form class=\"search\" id=\"search\" role=\"search\" action=\"kereses.html\">";
  body += "<label for=\"q\">Szavak:</label><input id=\"q\" name=\"q\" type=\"search\" ";
  body += "autocomplete=\"off\"><button type=\"submit\">Keresés</button></form>\n";
  body += "<p id=\"status\" class=\"note\" role=\"status\">";
  body += "A keresés ékezetek nélkül is talál: „orult” megtalálja az „őrült” szót.</p>\n";
  body += "<ol id=\"results\" class=\"results\"></ol>\n";
  body += "<noscript><p>A kereséshez JavaScript kell.</p></noscript>\n";
  // The index comes first: plain scripts run in the order they stand, so the second can use what
  // the first sets.
  body += "<script src=\"kereses-index.js\"></script>\n<script src=\"kereses.js\"></script>\n";
  return PageHtml("Keresés", body, false, issueName, meta);
}

// The base address must end in '/', as the file name is joined straight to it. Without one the
// Sitemap line is left out, since it has to be absolute.
std::string RobotsText(const std::optional<std::string>& baseUrl) {
  std::string text = "User-agent: *\nAllow: /\n";
  if (baseUrl) text += "Sitemap: " + *baseUrl + "sitemap.xml\n";
  return text;
}

std::string SitemapXml(const std::string& baseUrl, const std::vector<std::string>& files) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
  for (const std::string& file : files) {
    // The entities EscapeHtml writes are all predefined in XML too, so it serves here as well.
    // Files are listed in the order given, repeats included.
    xml +=
        "<url><loc>" + EscapeHtml(baseUrl + (file == "index.html" ? "" : file)) + "</loc></url>\n";
  }
  return xml + "</urlset>\n";
}

std::string ReaderMapJson(const std::map<int, std::string>& rows) {
  // The names are the site's own (small letters, digits, '-', ".html"): nothing to escape.
  std::string json = "{\"index\":\"index.html\",\"rows\":{";
  // Empty before the first entry and "," after it, so no comma is left over. Rows 3 and 7 give
  // {"3":"a.html","7":"b.html"}, no rows give {}. The map keeps them in rising order, so the same
  // rows give the same text.
  const char* comma = "";
  for (const auto& [row, file] : rows) {
    json += comma;
    json += "\"" + std::to_string(row) + "\":\"" + file + "\"";
    comma = ",";
  }
  return json + "}}\n";
}

}  // namespace vx11pack
