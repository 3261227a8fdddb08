// vx11pack site: the issue as static web pages, made by the reader's own code and tables.
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

#include "archive/archive.h"
#include "archive/picture_name.h"
#include "archive_checks.h"
#include "commands.h"
#include "files.h"
#include "platform/vga_palette.h"
#include "png_io.h"
#include "reader_session.h"
#include "settings/font_table.h"
#include "settings/line_html.h"
#include "shell/row_kinds.h"
#include "site_assets.h"
#include "site_embedded.h"
#include "site_pages.h"
#include "site_search.h"
#include "text/code_page.h"
#include "truetype_font.h"
#include "woff2_font.h"

namespace vx11pack {

namespace {

// Turns the menus, articles and pictures that a reader session gives into a folder of linked web
// pages. Site checks the inputs, has IssueFolder supply a folder the reader can open, opens the
// session and the output folder, and runs SiteBuilder::Build. Build collects the menu tree, names
// the pages, writes them while filling the search index, and then writes the contents page, the
// index script and the other fixed files, which depend on that. Trouble with a single entry or
// file sets `failed_` and the work goes on, so the exit code tells of it at the end.
constexpr int kMainMenu = 1;
constexpr const char* kIndexDescription =
    ": a lemezújság minden cikke és képe a weben, a szám saját betűivel és színeivel, "
    "kereshetően.";
constexpr const char* kSearchDescription =
    "Keresés ékezetekkel vagy nélkülük a lemezújság cikkeiben: ";
// MenuNodes also takes this as the highest menu number, and the menu table must have an element at
// this index.
constexpr int kTablePositions = 100;              // the menus use positions 1..100
constexpr std::size_t kMaxColophonBytes = 16384;  // a colophon is a few lines
constexpr std::size_t kMaxDateBytes = 100;

std::string Utf8(std::span<const std::uint8_t> bytes) { return text::BytesToUtf8(bytes); }

// The result is a temporary; passed straight to Write as a span, it lives until that call has
// ended.
Bytes AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

// A folder holding the archive under the name the reader opens; a copy in a private temporary
// folder when the archive has another name.
class IssueFolder {
 public:
  // Removes only a folder made here, not `path_`, which may be the user's own. The error code
  // keeps remove_all from throwing out of a destructor; a failure is ignored.
  ~IssueFolder() {
    if (!temporary_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(temporary_, ec);
    }
  }
  bool Prepare(const std::filesystem::path& archive, std::string& error) {
    if (archive.filename() == archive::kArchiveName) {
      // A bare file name has an empty parent path, which stands for the current folder.
      path_ = archive.parent_path().empty() ? "." : archive.parent_path();
      return true;
    }
    // Read before the folder is made, so an unreadable archive leaves nothing behind.
    const auto data = ReadWholeFile(archive, error);
    if (!data) return false;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vx11pack-site-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here `pattern` holds the real folder name.
    if (!mkdtemp(pattern.data())) {
      error = "cannot make a temporary folder";
      return false;
    }
    // Set before the copy is written, so that the destructor removes the folder even when the copy
    // fails.
    temporary_ = path_ = pattern;
    return ReplaceWholeFile(path_ / archive::kArchiveName, *data, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path temporary_;
};

// Unavailable is a row whose entry is missing from the archive: it stays in the contents as plain
// text, without a page.
enum class NodeKind { Article, Picture, Menu, Unavailable };

// One row of the contents. After ListPages, pointers to nodes are kept in `pages_`, so no
// `children` vector may grow, shrink or move from then on.
struct Node {
  NodeKind kind = NodeKind::Unavailable;
  int position = 0;
  int menu = 0;       // the menu the row belongs to; for a menu node, the menu it opens
  std::string title;  // UTF-8
  Bytes titleBytes;
  Bytes entry;                  // an article's entry name
  std::vector<Bytes> pictures;  // a picture row's entries, in the order shown
  std::string file;             // the page
  std::vector<Node> children;
};

// Plain names for files: small letters, digits and '-', made unique.
class FileNames {
 public:
  // Gives a name not handed out before: the stem "abc" asked for three times with ".html" gives
  // "abc.html", "abc-2.html" and "abc-3.html". Whole names are compared, so "abc.png" is still
  // free.
  std::string Take(std::span<const std::uint8_t> name, const std::string& extension,
                   const std::string& fallback) {
    std::string stem;
    for (const std::uint8_t code : name) {
      // The entry's own extension is dropped; entries that differ only there are told apart by the
      // number below.
      if (code == '.') break;
      const char folded = FoldForSearch(code);
      stem += folded ? folded : '-';
    }
    // Nothing usable is left of a name that starts with a dot or folds to dashes alone.
    if (stem.empty() || stem.find_first_not_of('-') == std::string::npos) stem = fallback;
    std::string file = stem + extension;
    for (int n = 2; used_.contains(file); ++n) file = stem + "-" + std::to_string(n) + extension;
    used_.insert(file);
    return file;
  }
  void Reserve(const std::string& file) { used_.insert(file); }

 private:
  std::set<std::string> used_;
};

class SiteBuilder {
 public:
  // The reader and the options are held by reference and must outlive the builder.
  SiteBuilder(ReaderSession& reader, const SiteOptions& options, std::vector<std::string> colophon,
              std::ostream& err)
      : reader_(reader), options_(options), colophon_(std::move(colophon)), err_(err) {
    // Reserved before any entry is named: an entry whose stem comes to "index" gets "index-2.html"
    // and does not overwrite the contents page. A new fixed file written by Build belongs in this
    // list too.
    for (const char* file :
         {"index.html", "kereses.html", "kereses.js", "kereses-index.js", "vx11.css", "vx11.ttf",
          "vx11.woff2", "icon.svg", "robots.txt", "sitemap.xml", "tordeles.js", "cikk.js",
          "kontraszt.js", kReaderMapFile}) {
      names_.Reserve(file);
    }
  }

  // Meant for one call per builder, as names, pages, search index and `failed_` only accumulate.
  // Returns false after any warning or unwritten file, although the other files are still made.
  bool Build(OutputFolder& folder) {
    folder_ = &folder;
    // The main menu counts as visited from the start, so a row leading back to it is left out.
    std::set<int> visited{kMainMenu};
    Node root;
    root.kind = NodeKind::Menu;
    root.menu = kMainMenu;
    root.title = "Tartalom";
    root.children = MenuNodes(kMainMenu, visited);
    // Must come before the tree, the cover and the search script: it fills in the file names,
    // marks rows without an entry and feeds the index.
    WritePages(root);
    std::string tree;
    TreeHtml(root.children, 1, tree);
    PageMeta indexMeta = Meta("index.html", IssueNameText() + kIndexDescription);
    const CoverView cover = Cover(root);
    if (cover.logo) indexMeta.image = cover.logo->file;
    Write("index.html",
          AsBytes(IndexHtml(tree, options_.readerLink, IssueNameText(), indexMeta, cover)));
    Write("kereses.html",
          AsBytes(SearchHtml(IssueNameText(),
                             Meta("kereses.html", kSearchDescription + IssueNameText() + "."))));
    Write("kereses.js", AsBytes(SearchScript()));
    Write("kereses-index.js", AsBytes(search_.Script()));
    WriteFontAndStyle();
    Write("icon.svg", AsBytes(kSiteIcon));
    Write("tordeles.js", AsBytes(kWrapScript));
    Write("cikk.js", AsBytes(ArticleScript()));
    Write("kontraszt.js",
          AsBytes(std::string(kContrastScript) + "\n" +
                  ContrastScript(settings::SchemeStyleSheet(reader_.DefaultScheme()))));
    Write("robots.txt", AsBytes(RobotsText(options_.baseUrl)));
    // A sitemap needs full addresses, so there is none without a base address.
    if (options_.baseUrl) {
      std::vector<std::string> files = {"index.html", "kereses.html"};
      for (const Node* node : pages_) files.push_back(node->file);
      Write("sitemap.xml", AsBytes(SitemapXml(*options_.baseUrl, files)));
    }
    // The reader beside the site links back: the index, and the page of the article it shows.
    if (options_.readerLink) {
      std::map<int, std::string> rows;
      for (const Node* node : pages_) {
        // Keyed by table position; picture pages are left out.
        if (node->kind == NodeKind::Article) rows[node->position] = node->file;
      }
      Write(kReaderMapFile, AsBytes(ReaderMapJson(rows)));
    }
    return !failed_;
  }

 private:
  std::string IssueNameText() const { return Utf8(reader_.IssueName()); }

  // The cover: the logo the reader shows most often, the date given, the opening of the main
  // menu's first article, which introduces the issue, and the colophon given.
  CoverView Cover(const Node& root) {
    CoverView cover;
    const std::vector<LogoShare> logos = reader_.Logos();
    // Of equal shares the first logo wins; with no logos this is end(), which is tested before
    // use.
    const auto most =
        std::max_element(logos.begin(), logos.end(),
                         [](const LogoShare& a, const LogoShare& b) { return a.share < b.share; });
    // Asked first because PictureFile would warn about a missing entry; here the cover simply goes
    // without a logo.
    if (most != logos.end() && reader_.HasEntry(most->name)) {
      if (const auto file = PictureFile(most->name)) {
        cover.logo = PictureImage{*file, IssueNameText() + " logója"};
      }
    }
    cover.date = options_.date;
    cover.colophon = colophon_;
    // The first article row, even when its entry is missing: another article does not
    // introduce the issue.
    const auto first = std::find_if(root.children.begin(), root.children.end(), [](const Node& n) {
      // Only article rows fill `entry`, so an unavailable node with one is an article that is
      // missing, not a picture.
      return n.kind == NodeKind::Article || (n.kind == NodeKind::Unavailable && !n.entry.empty());
    });
    if (first == root.children.end() || first->kind != NodeKind::Article) return cover;
    std::string error;
    const auto lines = reader_.ArticleLines(first->entry, error);
    if (!lines) return cover;  // its page has told why
    cover.introduction = OpeningOf(*lines);
    // Points into the reader, which outlives the cover.
    cover.scheme = &reader_.DefaultScheme();
    cover.introductionPage = PageLink{first->file, first->title};
    return cover;
  }

  const shell::MenuRow& Row(int position) const {
    // The position is not checked here; callers keep it within 1 to kTablePositions.
    return reader_.MenuTable()[static_cast<std::size_t>(position)];
  }

  // Goes through the whole table for each menu and takes the rows carrying its number, in table
  // order. `visited` is shared by the whole recursion, so a menu reached from two rows appears
  // under the first one met, and loops end: with menu 2 leading to 3 and 3 back to 2, the row back
  // is skipped.
  std::vector<Node> MenuNodes(int menu, std::set<int>& visited) {
    std::vector<Node> nodes;
    for (int position = 1; position <= kTablePositions; ++position) {
      const shell::MenuRow& row = Row(position);
      if (row.MenuNo != menu || row.Kind == 0) continue;
      Node node;
      node.position = position;
      node.menu = menu;
      // The raw bytes are kept beside the UTF-8 title because the search index is fed in the
      // archive's own coding, as with article lines.
      node.titleBytes.assign(row.Title.View().begin(), row.Title.View().end());
      node.title = Utf8(row.Title.View());
      const Bytes target(row.Target.View().begin(), row.Target.View().end());
      switch (row.Kind) {
        case shell::KindArticle:
        case shell::KindArticleNoPrint:
        case shell::KindNumberedArticle:
          node.kind = NodeKind::Article;
          node.entry = target;
          // The row's target lacks the number: "ABC" stands for the entry "ABC1".
          if (row.Kind == shell::KindNumberedArticle) node.entry.push_back('1');
          break;
        case shell::KindPicture:
        case shell::KindPictureSeries:
          node.kind = NodeKind::Picture;
          node.pictures.push_back(target);
          if (row.Kind == shell::KindPictureSeries) {
            // The row's own target stays first; NamePages tests and names the page by it.
            for (Bytes& name : reader_.SeriesPictures(position)) {
              node.pictures.push_back(std::move(name));
            }
          }
          break;
        case shell::KindSubmenu: {
          // A row back to a menu already on the way here ("Vissza") is the reader's own
          // navigation; the site's contents show each menu once.
          const int to = MenuNumber(target);
          // MenuNumber gives 0 for a target that is no number, which is refused here as well.
          if (to < 1 || to > kTablePositions || visited.contains(to)) continue;
          // Marked before descending, or a row inside that menu could lead back into it without
          // end.
          visited.insert(to);
          node.kind = NodeKind::Menu;
          node.menu = to;
          node.children = MenuNodes(to, visited);
          // Continues the loop over the rows, so the node is dropped before it is added.
          if (node.children.empty()) continue;  // a menu of settings only
          break;
        }
        default:
          continue;  // the reader's own functions: settings, colours, leaving
      }
      nodes.push_back(std::move(node));
    }
    return nodes;
  }

  // Reads a decimal menu number, 0 meaning none. "12" gives 1, then 1 * 10 + 2 = 12. Three digits
  // at most keep the value under 1000, so it cannot overflow.
  static int MenuNumber(const Bytes& target) {
    if (target.empty() || target.size() > 3) return 0;
    int number = 0;
    for (const std::uint8_t c : target) {
      if (c < '0' || c > '9') return 0;
      number = number * 10 + (c - '0');
    }
    return number;
  }

  // For trouble that costs a part of the site but not the rest; it also makes Build return false.
  void Warn(const std::string& what) {
    err_ << "vx11pack: warning: " << what << '\n';
    failed_ = true;
  }

  bool Write(const std::string& name, std::span<const std::uint8_t> data) {
    std::string error;
    if (folder_->Write(name, data, options_.overwrite, error)) return true;
    // A file left as it was is not named here, since Site prints one line with their count, but it
    // still counts as a failure.
    if (!folder_->LastWriteKept())
      err_ << "vx11pack: cannot write " << name << ": " << error << '\n';
    failed_ = true;
    return false;
  }

  // The PNG of a picture entry, written once; nothing when the reader cannot show it.
  std::optional<std::string> PictureFile(const Bytes& entry) {
    // Failures are remembered as well, so a picture used by several pages is converted, and warned
    // about, once.
    if (const auto found = pictureFiles_.find(entry); found != pictureFiles_.end()) {
      return found->second;
    }
    std::optional<std::string> file;
    std::string error;
    if (const auto shown = reader_.Picture(entry, error)) {
      IndexedImage image;
      image.pixels = shown->pixels;
      // The reader's colours are in DAC units, the PNG's in 8 bits; `dac` must have at least as
      // many entries as the palette.
      for (std::size_t i = 0; i < image.palette.size(); ++i) {
        image.palette[i] = platform::DacTo8Bit(shown->dac[i]);
      }
      const auto png = PngFromPicture(image);
      if (const auto* bytes = std::get_if<Bytes>(&png)) {
        // Taken only once the PNG exists, so a failed conversion uses up no name.
        const std::string name = names_.Take(entry, ".png", "kep");
        // Without a successful write the result stays empty, and pages leave the image out.
        if (Write(name, *bytes)) file = name;
      } else {
        Warn(Utf8(entry) + ": " + std::get<std::string>(png));
      }
    } else {
      Warn("picture '" + Utf8(entry) + "' left out: " + error);
    }
    pictureFiles_[entry] = file;
    return file;
  }

  // Names every page first, so that each page can link its neighbours.
  void NamePages(Node& menu) {
    // Depth first in the contents' order, which decides who gets the plain name and who a numbered
    // one when stems are equal.
    for (Node& node : menu.children) {
      if (node.kind == NodeKind::Menu) {
        NamePages(node);
      } else if (node.kind == NodeKind::Article) {
        if (reader_.HasEntry(node.entry)) {
          // The fallback holds the row's position, such as "cikk-12" for row 12.
          node.file = names_.Take(node.entry, ".html", "cikk-" + std::to_string(node.position));
        } else {
          Warn("article '" + Utf8(node.entry) + "' of row " + std::to_string(node.position) +
               " is not in the archive; listed without a page");
          // ListPages and TreeHtml go by this kind: no page, no link.
          node.kind = NodeKind::Unavailable;
        }
      } else if (node.kind == NodeKind::Picture) {
        // Only the first picture decides whether there is a page; later ones that cannot be shown
        // are left out in WritePicturePage.
        if (reader_.HasEntry(node.pictures.front())) {
          node.file =
              names_.Take(node.pictures.front(), ".html", "kep-" + std::to_string(node.position));
        } else {
          Warn("picture '" + Utf8(node.pictures.front()) + "' of row " +
               std::to_string(node.position) + " is not in the archive; listed without a page");
          node.kind = NodeKind::Unavailable;
        }
      }
    }
  }

  // Every article and picture page in the contents' order, which previous and next follow
  // through the whole issue.
  void ListPages(const Node& menu) {
    for (const Node& node : menu.children) {
      if (node.kind == NodeKind::Menu) {
        // A submenu's pages come in at its row's place, so "next" on its last page leads to the
        // page after that row.
        ListPages(node);
      } else if (node.kind == NodeKind::Article || node.kind == NodeKind::Picture) {
        // Points into the tree held by Build, which must stay unchanged while `pages_` is used.
        pages_.push_back(&node);
      }
    }
  }

  // `step` is -1 or 1. At either end there is no neighbour: of 5 pages, number 4 has none after
  // it, as 4 + 1 >= 5.
  std::optional<PageLink> Neighbour(std::size_t at, int step) const {
    if ((step < 0 && at == 0) || (step > 0 && at + 1 >= pages_.size())) return std::nullopt;
    const Node* node = pages_[static_cast<std::size_t>(static_cast<long>(at) + step)];
    return PageLink{node->file, node->title};
  }

  // Leaves the image and the reader link for the caller to fill in.
  PageMeta Meta(const std::string& file, const std::string& description) const {
    PageMeta meta;
    meta.file = file;
    meta.description = description;
    meta.baseUrl = options_.baseUrl;
    return meta;
  }

  void WritePages(Node& root) {
    // Naming must precede listing, because it takes rows without an entry out of the running; both
    // must precede writing, because a page links to the one after it.
    NamePages(root);
    ListPages(root);
    std::map<const Node*, std::size_t> order;
    for (std::size_t i = 0; i < pages_.size(); ++i) order[pages_[i]] = i;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(Node&, const std::string&)> walk = [&](Node& menu,
                                                              const std::string& sectionTitle) {
      // For a submenu this anchor is the id TreeHtml gives its list item; change the two together.
      const PageLink contents{"index.html#menu-" + std::to_string(menu.menu), sectionTitle};
      for (const Node& node : menu.children) {
        if (node.kind != NodeKind::Article && node.kind != NodeKind::Picture) continue;
        const std::size_t at = order.at(&node);
        if (node.kind == NodeKind::Article) {
          WriteArticle(node, Neighbour(at, -1), Neighbour(at, 1), contents);
        } else {
          WritePicturePage(node, Neighbour(at, -1), Neighbour(at, 1), contents);
        }
      }
      // Submenus follow after the menu's own pages, so files are written in another order than
      // "next" leads; the links come from `pages_` and are not affected.
      for (Node& node : menu.children) {
        if (node.kind == NodeKind::Menu) walk(node, node.title);
      }
    };
    walk(root, "Tartalom");
  }

  void WriteArticle(const Node& node, std::optional<PageLink> previous,
                    std::optional<PageLink> next, const PageLink& contents) {
    std::string error;
    auto lines = reader_.ArticleLines(node.entry, error);
    if (!lines) {
      Warn("article '" + Utf8(node.entry) + "' cannot be read: " + error);
      // The page is written even so, without lines, because its neighbours and the contents link
      // to it.
      lines = std::vector<Bytes>{};
    }
    ArticleView view;
    view.issueName = IssueNameText();
    view.title = node.title;
    view.lines = std::move(*lines);
    view.scheme = &reader_.DefaultScheme();
    view.previous = std::move(previous);
    view.next = std::move(next);
    view.contents = contents;
    // The picture is found by a name derived from the article's; an empty name means none, and one
    // that cannot be shown costs a warning and the image.
    const auto pictureName = archive::PictureNameFor(node.entry);
    if (!pictureName.empty()) {
      const Bytes picture(pictureName.View().begin(), pictureName.View().end());
      if (const auto file = PictureFile(picture)) {
        // The article's own words about its picture describe it; else its row's title.
        const std::string words = PictureWordsOf(view.lines);
        view.picture = PictureImage{*file, words.empty() ? node.title : words};
      }
    }
    // Uses `view.lines`, as `lines` has been moved from.
    view.meta = Meta(node.file, DescriptionOf(view.lines));
    if (view.picture) view.meta.image = view.picture->file;
    // The reader opens the article at its first line from its table row.
    if (options_.readerLink) {
      // Row 12 gives "#cikk=12:1".
      view.meta.reader = *options_.readerLink + "#cikk=" + std::to_string(node.position) + ":1";
    }
    // Title and lines go in under one page number, so a search can match a word of each.
    const int page = search_.AddPage(node.file, node.title);
    search_.AddText(page, node.titleBytes);
    for (const Bytes& line : view.lines) search_.AddText(page, line);
    Write(node.file, AsBytes(ArticleHtml(view)));
  }

  void WritePicturePage(const Node& node, std::optional<PageLink> previous,
                        std::optional<PageLink> next, const PageLink& contents) {
    PictureView view;
    view.issueName = IssueNameText();
    view.title = node.title;
    const std::size_t count = node.pictures.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (const auto file = PictureFile(node.pictures[i])) {
        // Numbered by place in the series, not by what could be shown: if the second of three
        // fails, the others remain "(1/3)" and "(3/3)".
        const std::string alt = count > 1 ? node.title + " (" + std::to_string(i + 1) + "/" +
                                                std::to_string(count) + ")"
                                          : node.title;
        view.images.push_back({*file, alt});
      }
    }
    view.previous = std::move(previous);
    view.next = std::move(next);
    view.contents = contents;
    view.meta = Meta(node.file, "Kép: " + node.title + " – " + IssueNameText());
    // The first picture that could be shown, which need not be the row's first.
    if (!view.images.empty()) view.meta.image = view.images.front().file;
    // Only the title can be searched on a picture page.
    search_.AddText(search_.AddPage(node.file, node.title), node.titleBytes);
    Write(node.file, AsBytes(PictureHtml(view)));
  }

  void TreeHtml(const std::vector<Node>& nodes, int depth, std::string& out) const {
    out += "<ul>\n";
    for (const Node& node : nodes) {
      switch (node.kind) {
        case NodeKind::Menu: {
          // The headings go down with the menus: depth 1 gives h2, depth 5 gives h6, and deeper
          // menus stay at h6, the last HTML has.
          const std::string heading = "h" + std::to_string(std::min(depth + 1, 6));
          out += "<li id=\"menu-" + std::to_string(node.menu) + "\"><" + heading + ">" +
                 EscapeHtml(node.title) + "</" + heading + ">\n";
          TreeHtml(node.children, depth + 1, out);
          out += "</li>\n";
          break;
        }
        case NodeKind::Unavailable:
          out += "<li>" + EscapeHtml(node.title) + "</li>\n";
          break;
        // Articles and pictures, both of which have a file by now.
        default:
          out += "<li><a href=\"" + EscapeHtml(node.file) + "\">" + EscapeHtml(node.title) +
                 "</a>" + (node.kind == NodeKind::Picture ? " (kép)" : "") + "</li>\n";
      }
    }
    out += "</ul>\n";
  }

  void WriteFontAndStyle() {
    std::array<std::uint8_t, 4096> glyphs{};
    // Fonts lie one after another, 4096 bytes each (256 characters of 16 bytes), and are counted
    // from 1: font 2 starts at byte 4096. The number must name a font in the table, as it is not
    // checked here.
    std::copy_n(settings::FontTable.begin() + (options_.font - 1) * 4096, 4096, glyphs.begin());
    std::array<char32_t, 256> unicodeOf{};
    // An int counter, since an 8-bit one could not reach 256 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
      unicodeOf[static_cast<std::size_t>(code)] = text::ToUnicode(static_cast<std::uint8_t>(code));
    }
    const std::string family = "VX11 Font " + std::to_string(options_.font);
    const webfont::FontBytes trueType = webfont::BuildTrueType(glyphs, unicodeOf, family);
    std::string sources;
    if (const auto woff2 = webfont::CompressWoff2(trueType)) {
      // Named in the sheet only when written, and first, because a browser takes the first source
      // whose format it knows; the TrueType file follows for the others.
      if (Write("vx11.woff2", *woff2)) sources = "url(\"vx11.woff2\") format(\"woff2\"),";
    }
    Write("vx11.ttf", trueType);
    sources += "url(\"vx11.ttf\") format(\"truetype\")";
    const std::string css =
        SiteStyleSheet(family, sources, settings::SchemeStyleSheet(reader_.DefaultScheme()));
    Write("vx11.css", AsBytes(css));
  }

  ReaderSession& reader_;
  const SiteOptions& options_;
  std::vector<std::string> colophon_;  // its paragraphs
  std::ostream& err_;
  // Not owned, and null until Build sets it, so Write may not be called earlier.
  OutputFolder* folder_ = nullptr;
  FileNames names_;
  SearchIndex search_;
  // By entry name; an empty value records a picture that could not be made.
  std::map<Bytes, std::optional<std::string>, BytesLess> pictureFiles_;
  std::vector<const Node*> pages_;  // the article and picture pages in the contents' order
  bool failed_ = false;
};

// Whether `text` is UTF-8 without control characters; `lines` allows line feeds and tabs.
bool IsPlainUtf8(std::string_view text, bool lines) {
  // DecodeUtf8 moves `at` on, which is why the loop has no step of its own.
  for (std::size_t at = 0; at < text.size();) {
    const char32_t ch = text::DecodeUtf8(text, at);
    const bool spacing = lines && (ch == U'\n' || ch == U'\t');
    if (ch == 0xFFFFFFFF || (ch < 0x20 && !spacing) || ch == 0x7F) return false;
  }
  return true;
}

// The colophon file's paragraphs (empty lines between them), their lines joined by '\n';
// nothing, with the reason, when it cannot be read or is no UTF-8 text.
std::optional<std::vector<std::string>> ReadColophon(const std::filesystem::path& file,
                                                     std::string& error) {
  const auto data = ReadWholeFile(file, error);
  if (!data) return std::nullopt;
  if (data->size() > kMaxColophonBytes) {
    error = "longer than " + std::to_string(kMaxColophonBytes) + " bytes";
    return std::nullopt;
  }
  std::string text(data->begin(), data->end());
  // Before the test below, which would refuse a carriage return as a control character; files with
  // CR LF line ends are thus accepted.
  std::erase(text, '\r');
  if (!IsPlainUtf8(text, true)) {
    error = "not UTF-8 text (or it holds control characters)";
    return std::nullopt;
  }
  std::vector<std::string> paragraphs;
  std::string paragraph;
  std::size_t from = 0;
  // With <= the piece after the last line feed is handled too; `from` then becomes size + 1 and
  // the loop ends. "a\n\nb" gives "a", an empty line and "b", so two paragraphs.
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    const std::size_t last = line.find_last_not_of(" \t");
    // Blanks at the end go, so a line of spaces alone counts as empty and parts two paragraphs.
    line.erase(last == std::string::npos ? 0 : last + 1);
    if (line.empty()) {
      // Several empty lines in a row add no empty paragraphs.
      if (!paragraph.empty()) paragraphs.push_back(std::move(paragraph));
      // The string may have been moved from; clear() puts it back into a known state.
      paragraph.clear();
    } else {
      paragraph += (paragraph.empty() ? "" : "\n") + line;
    }
    from = end + 1;
  }
  // The last paragraph needs no empty line after it. A file without text gives an empty list,
  // which is not an error.
  if (!paragraph.empty()) paragraphs.push_back(std::move(paragraph));
  return paragraphs;
}

}  // namespace

// One line of text: line feeds and tabs are refused too. The limit counts bytes, so accented
// letters use up two.
bool IsSiteDate(const std::string& date) {
  return !date.empty() && date.size() <= kMaxDateBytes && IsPlainUtf8(date, false);
}

int Site(const std::filesystem::path& archivePath, const std::filesystem::path& folderPath,
         const SiteOptions& options, std::ostream& out, std::ostream& err) {
  // The tool's own checks first: a file that is no archive gets its reason, not a reader's end.
  if (!LoadArchive(archivePath, err)) return kExitProblem;
  std::string error;
  std::vector<std::string> colophon;
  if (options.colophon) {
    auto read = ReadColophon(*options.colophon, error);
    if (!read) {
      err << "vx11pack: " << options.colophon->generic_string() << ": " << error << '\n';
      return kExitProblem;
    }
    colophon = std::move(*read);
  }
  // Declared before the reader, so it is destroyed after it and a temporary folder lasts as long
  // as the session.
  IssueFolder issue;
  if (!issue.Prepare(archivePath, error)) {
    err << "vx11pack: " << archivePath.generic_string() << ": " << error << '\n';
    return kExitProblem;
  }
  const auto reader = ReaderSession::Open(issue.Path(), error);
  if (!reader) {
    err << "vx11pack: " << archivePath.generic_string() << ": " << error << '\n';
    return kExitProblem;
  }
  // Opened after the archive and the colophon have been accepted, so a bad input does not touch
  // the output folder.
  OutputFolder folder;
  if (!folder.Open(folderPath, error)) {
    err << "vx11pack: cannot use " << folderPath.generic_string() << ": " << error << '\n';
    return kExitProblem;
  }
  SiteBuilder builder(*reader, options, std::move(colophon), err);
  const bool ok = builder.Build(folder);
  if (folder.KeptCount() > 0) err << KeptFilesLine(folderPath, folder.KeptCount()) << '\n';
  // Printed even when parts failed; the exit code carries that.
  out << "site " << folderPath.generic_string() << '\n';
  return ok ? kExitOk : kExitProblem;
}

}  // namespace vx11pack
