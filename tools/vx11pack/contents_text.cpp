// Reading and writing the table of contents' text form, with every check an author needs.
#include "contents_text.h"

#include <algorithm>
#include <array>
#include <set>

#include "line_fields.h"
#include "text/code_page.h"

namespace vx11pack {

// Translates the table of contents between its text form and the structure stored in the archive.
// CompileContents cuts the text into lines and feeds them to a Compiler, whose ReadLine checks the
// form of each line and keeps what it holds together with its place in the text. Finish then
// checks what needs the whole table, such as targets, menus, shares and the way out by Esc, and
// gives the contents only if no error was found. ContentsText goes the other way and writes text
// in the form that CompileContents reads.
const char* const kContentsHelp =
    "The table of contents (the manifest line 'TARTALOM.TOC  contents  PATH') is\n"
    "UTF-8 text, one item a line:\n"
    "\n"
    "  name  TEXT            the issue's name, 1 to 15 characters\n"
    "  logo  SHARE  PICTURE  a logo and its share (1..100); the shares add up to 100\n"
    "  [POSITION:] MENU KIND TARGET TITLE\n"
    "                        a row: position 1..100 (left out: the one after the row\n"
    "                        above), menu 1..100, the kind, the target ('-': none),\n"
    "                        the title (the rest of the line, at most 60)\n"
    "  parent  MENU  PARENT  where Esc leads from MENU (0: out of the program);\n"
    "                        without it to menu 1, and from menu 1 out\n"
    "  series  POSITION  PICTURE...\n"
    "                        the pictures a picture-series row shows after its own\n"
    "\n"
    "Kinds: article, logout, colour-editor, load-settings, save-settings, picture,\n"
    "numbered-article, submenu, alignment, background, defaults, article-no-print,\n"
    "picture-series, charset. A line whose first non-blank character is '#' is a\n"
    "comment.\n";

namespace {

// The position in this array is the kind's number in the archive, so the order must not change.
// Slot 0 is empty because no kind has the number 0.
constexpr std::array<std::string_view, 15> kKindNames = {"",
                                                         "article",
                                                         "logout",
                                                         "colour-editor",
                                                         "load-settings",
                                                         "save-settings",
                                                         "picture",
                                                         "numbered-article",
                                                         "submenu",
                                                         "alignment",
                                                         "background",
                                                         "defaults",
                                                         "article-no-print",
                                                         "picture-series",
                                                         "charset"};

// The numbers must agree with the positions in kKindNames: ReadRow finds a kind by its name there,
// and the checks below compare with these constants.
constexpr std::uint8_t kArticle = 1, kLogout = 2, kColourEditor = 3, kLoadSettings = 4,
                       kSaveSettings = 5, kPicture = 6, kNumberedArticle = 7, kSubmenu = 8,
                       kAlignment = 9, kBackground = 10, kDefaults = 11, kArticleNoPrint = 12,
                       kPictureSeries = 13, kCharset = 14;
constexpr int kSettingsMenu = 10;
constexpr const char* kNoTarget = "-";

// The rest of the line after `pos`, without the blanks around it.
Field RestOfLine(std::string_view line, std::size_t pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  // Blanks are cut at both ends but kept inside, so that titles and names may hold several words.
  // For a line with nothing left the offset is the line's length, and an error points just after
  // its end.
  std::size_t end = line.size();
  while (end > pos && IsBlank(line[end - 1])) --end;
  return {line.substr(pos, end - pos), pos};
}

// Accepts one to four decimal digits and nothing else: no sign, no blanks. Four digits reach at
// most 9999, so the sum cannot overflow. Leading zeros pass, and "007" gives 7. The range is the
// caller's to check.
std::optional<int> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A line and column in the source text, kept with each item so that Finish can still point at the
// right spot once the lines themselves have been read.
struct Place {
  std::size_t line = 0;
  std::size_t column = 0;
};

// A row with the places of its parts. targetText is the target as the author wrote it in UTF-8,
// empty for '-'; messages quote it and CheckTarget reads menu and option numbers from it.
struct SourceRow {
  archive::ContentsRow row;
  Place at, menuAt, kindAt, targetAt, titleAt;
  std::string targetText;
};

struct SourceLogo {
  archive::ContentsLogo logo;
  Place at, nameAt;
  std::string nameText;
};

struct SourceParent {
  int parent = 0;
  Place at;
};

// pictureAt and pictureText run parallel to series.pictures: the same index belongs to the same
// picture in all three.
struct SourceSeries {
  archive::ContentsSeries series;
  Place at;
  std::vector<Place> pictureAt;
  std::vector<std::string> pictureText;
};

// Collects the lines of one table and checks them. ReadLine must be called for the lines in order,
// because a row without a position follows the one above, and Finish once after the last. The file
// name, the entries and the diagnostics are held by reference and must outlive the object.
class Compiler {
 public:
  Compiler(const std::string& file, const EntryKinds& entries, Diagnostics& diagnostics)
      : file_(file), entries_(entries), diagnostics_(diagnostics) {}

  void ReadLine(std::string_view line, std::size_t lineNo);
  std::optional<archive::IssueContents> Finish();

 private:
  void Error(Place at, std::string message) {
    diagnostics_.Error(file_, at.line, at.column, std::move(message));
    // Counted here because the diagnostics also hold the errors of other files; Finish must judge
    // this table alone.
    ++errors_;
  }
  void Warning(Place at, std::string message) {
    diagnostics_.Warning(file_, at.line, at.column, std::move(message));
  }
  Place At(std::string_view line, std::size_t offset) const {
    // The line number is the one ReadLine stored, so places can only be made for the line being
    // read.
    return {lineNo_, ColumnAt(line, offset)};
  }
  // Code-page bytes of a field, or an error at the first character the code page lacks.
  std::optional<Bytes> CodePage(std::string_view line, Field field, const char* what);
  template <std::size_t Max>
  std::optional<text::PString<Max>> Text(std::string_view line, Field field, const char* what,
                                         const char* limitWhat);

  void ReadName(std::string_view line, std::size_t pos);
  void ReadLogo(std::string_view line, std::size_t pos);
  void ReadParent(std::string_view line, std::size_t pos);
  void ReadSeries(std::string_view line, std::size_t pos);
  void ReadRow(std::string_view line, Field first, std::size_t pos);

  // The arrays have 101 places so that a menu number 1..100 can be used as the index directly.
  void CheckTarget(const SourceRow& source, const std::array<bool, 101>& menuHasRows);
  void CheckPicture(Place at, const Bytes& name, const std::string& shown);
  void CheckEscape(const std::array<std::uint8_t, 101>& parents);

  const std::string& file_;
  const EntryKinds& entries_;
  Diagnostics& diagnostics_;
  std::size_t lineNo_ = 0;
  std::size_t errors_ = 0;

  std::optional<text::PString<15>> name_;
  Place nameAt_;
  std::vector<SourceLogo> logos_;
  // Keyed by position, so that Finish walks the rows in position order however the author arranged
  // the lines.
  std::map<int, SourceRow> rows_;
  std::map<int, SourceParent> parents_;
  std::vector<SourceSeries> series_;
  // The position of the latest row line, or 0 before the first one, so that a table whose first
  // row gives no position starts at 1.
  int lastPosition_ = 0;
};

std::optional<Bytes> Compiler::CodePage(std::string_view line, Field field, const char* what) {
  Bytes out;
  if (const auto problem = text::Utf8ToBytes(field.text, out)) {
    std::string shown;
    // The value 0xFFFFFFFF stands for bytes that are not valid UTF-8; there is then no character
    // to show.
    if (problem->character != 0xFFFFFFFF) text::AppendUtf8(shown, problem->character);
    // The problem's offset counts from the start of the field, so the field's own offset is added
    // to reach the place in the line.
    Error(At(line, field.offset + problem->offset),
          problem->character == 0xFFFFFFFF ? std::string("invalid UTF-8 in the ") + what
                                           : "the " + std::string(what) + "'s character '" + shown +
                                                 "' is not in the code page");
    return std::nullopt;
  }
  return out;
}

template <std::size_t Max>
std::optional<text::PString<Max>> Compiler::Text(std::string_view line, Field field,
                                                 const char* what, const char* limitWhat) {
  const auto bytes = CodePage(line, field, what);
  if (!bytes) return std::nullopt;
  // The length is measured after conversion to the code page. A letter that takes two bytes in
  // UTF-8 but one in the code page therefore counts once towards the limit.
  if (bytes->size() > Max) {
    Error(At(line, field.offset), std::string(limitWhat) + " is " + std::to_string(bytes->size()) +
                                      " characters long, over " + std::to_string(Max));
    return std::nullopt;
  }
  return text::PString<Max>(*bytes);
}

void Compiler::ReadName(std::string_view line, std::size_t pos) {
  const Field field = RestOfLine(line, pos);
  const Place at = At(line, field.offset);
  // The first good name stays in force, and a further name line is an error that points back to
  // it.
  if (name_) {
    Error(at, "the issue's name is already given on line " + std::to_string(nameAt_.line));
    return;
  }
  if (field.text.empty()) {
    Error(at, "expected the issue's name after 'name'");
    return;
  }
  if (auto name = Text<archive::kMaxIssueName>(line, field, "name", "the issue's name")) {
    name_ = *name;
    nameAt_ = at;
  }
}

void Compiler::ReadLogo(std::string_view line, std::size_t pos) {
  const Field share = NextField(line, pos);
  const Field name = NextField(line, pos);
  // One field more than the line may hold is read, so that surplus words are noticed instead of
  // being ignored.
  const Field extra = NextField(line, pos);
  SourceLogo logo;
  logo.at = At(line, share.offset);
  const auto value = WholeNumber(share.text);
  // A missing share is caught here too, as WholeNumber gives nothing for an empty text.
  if (!value || *value < 1 || *value > archive::kLogoShares) {
    Error(logo.at, "expected the logo's share, 1..100, not " + Quoted(share.text));
    return;
  }
  if (name.text.empty()) {
    // The place is the end of the line, where the missing word would have to be written.
    Error(At(line, line.size()), "expected the logo's picture after its share");
    return;
  }
  if (!extra.text.empty()) {
    Error(At(line, extra.offset), "a logo line holds a share and one picture name only");
    return;
  }
  logo.nameAt = At(line, name.offset);
  logo.nameText = std::string(name.text);
  const auto picture = Text<archive::kMaxTarget>(line, name, "logo", "the logo's name");
  if (!picture) return;
  logo.logo = {static_cast<std::uint8_t>(*value), *picture};
  // Tested before the logo is added, so logos_ does not grow past the limit.
  if (logos_.size() == archive::kMaxLogos) {
    Error(logo.at, "more than 10 logos");
    return;
  }
  logos_.push_back(std::move(logo));
}

void Compiler::ReadParent(std::string_view line, std::size_t pos) {
  const Field menu = NextField(line, pos);
  const Field parent = NextField(line, pos);
  const Field extra = NextField(line, pos);
  const Place at = At(line, menu.offset);
  const auto menuNo = WholeNumber(menu.text);
  if (!menuNo || *menuNo < 1 || *menuNo > archive::kMaxMenu) {
    Error(at, "expected a menu number 1..100, not " + Quoted(menu.text));
    return;
  }
  const auto parentNo = WholeNumber(parent.text);
  // Unlike the menu itself the parent may be 0, which means out of the program, so only the upper
  // end is tested.
  if (!parentNo || *parentNo > archive::kMaxMenu) {
    Error(At(line, parent.text.empty() ? line.size() : parent.offset),
          "expected the menu Esc leads to, 0..100 (0 leaves the program), not " +
              Quoted(parent.text));
    return;
  }
  if (!extra.text.empty()) {
    Error(At(line, extra.offset), "a parent line holds two numbers only");
    return;
  }
  // emplace leaves an existing parent unchanged and returns it, which gives the message the line
  // of the first one.
  const auto [it, fresh] = parents_.emplace(*menuNo, SourceParent{*parentNo, at});
  if (!fresh) {
    Error(at, "the parent of menu " + std::to_string(*menuNo) + " is already given on line " +
                  std::to_string(it->second.at.line));
  }
}

void Compiler::ReadSeries(std::string_view line, std::size_t pos) {
  const Field position = NextField(line, pos);
  SourceSeries source;
  source.at = At(line, position.offset);
  const auto value = WholeNumber(position.text);
  if (!value || *value < 1 || *value > archive::kMaxPosition) {
    Error(source.at, "expected the series row's position 1..100, not " + Quoted(position.text));
    return;
  }
  source.series.position = static_cast<std::uint8_t>(*value);
  // Reads names up to the end of the line; NextField moves pos forward and gives an empty field
  // when nothing is left. A bad name or one too many drops the whole line, so that series_ holds
  // complete series only.
  for (Field picture = NextField(line, pos); !picture.text.empty();
       picture = NextField(line, pos)) {
    const auto name = Text<archive::kMaxTarget>(line, picture, "picture", "the picture's name");
    if (!name) return;
    if (source.series.pictures.size() == archive::kMaxSeriesPictures) {
      Error(At(line, picture.offset), "a series shows at most 20 pictures after its own");
      return;
    }
    source.series.pictures.push_back(*name);
    source.pictureAt.push_back(At(line, picture.offset));
    source.pictureText.emplace_back(picture.text);
  }
  if (source.series.pictures.empty()) {
    Error(At(line, line.size()), "expected the series' pictures after its position");
    return;
  }
  // A position may have one series line. The first is kept, and the later one is reported with the
  // line of the first.
  for (const SourceSeries& other : series_) {
    if (other.series.position == source.series.position) {
      Error(source.at, "the pictures of position " + std::to_string(*value) +
                           " are already given on line " + std::to_string(other.at.line));
      return;
    }
  }
  series_.push_back(std::move(source));
}

// Reads a row from its first word, which is either a position with a colon or already the menu
// number. The parts are checked from left to right, and the first bad one ends the row, except
// that target and title are both examined. Whether the target exists is left to Finish, because
// the menus are not complete until all lines are read.
void Compiler::ReadRow(std::string_view line, Field first, std::size_t pos) {
  SourceRow source;
  Field menu = first;
  int position = lastPosition_ + 1;
  source.at = At(line, first.offset);
  // ReadLine passes only a non-empty first field, which back() requires.
  if (first.text.back() == ':') {
    const auto value = WholeNumber(first.text.substr(0, first.text.size() - 1));
    if (!value || *value < 1 || *value > archive::kMaxPosition) {
      Error(source.at, "the position must be 1..100, not " +
                           Quoted(first.text.substr(0, first.text.size() - 1)));
      return;
    }
    position = *value;
    menu = NextField(line, pos);
  }
  // Stored before the rest of the row is checked, so a row with a mistake further on still takes
  // up its position. If row 7: has an unknown kind, the next line without a position is still 8
  // and causes no follow-up errors.
  lastPosition_ = position;
  // Only the automatic numbering can get here, as a written position was limited above: the line
  // after position 100 would be 101.
  if (position > archive::kMaxPosition) {
    Error(source.at, "this row would be at position " + std::to_string(position) +
                         ", past 100; give the rows above fewer positions");
    return;
  }
  source.menuAt = At(line, menu.offset);
  const auto menuNo = WholeNumber(menu.text);
  if (!menuNo || *menuNo < 1 || *menuNo > archive::kMaxMenu) {
    Error(source.menuAt, menu.text.empty()
                             ? "expected the row's menu number 1..100"
                             : "expected the row's menu number 1..100, not " + Quoted(menu.text) +
                                   " (or a line 'name', 'logo', 'parent' "
                                   "or 'series')");
    return;
  }
  const Field kind = NextField(line, pos);
  source.kindAt = At(line, kind.text.empty() ? line.size() : kind.offset);
  std::uint8_t kindNo = 0;
  // The search starts at 1, past the empty slot 0, so a missing kind matches nothing and kindNo
  // stays 0.
  for (std::uint8_t k = 1; k <= archive::kMaxKind; ++k) {
    if (kKindNames[k] == kind.text) kindNo = k;
  }
  if (kindNo == 0) {
    Error(source.kindAt, kind.text.empty() ? "expected the row's kind after its menu"
                                           : "unknown kind " + Quoted(kind.text) +
                                                 "; expected one of article, "
                                                 "submenu, picture, ...");
    return;
  }
  const Field target = NextField(line, pos);
  source.targetAt = At(line, target.text.empty() ? line.size() : target.offset);
  // An empty target has to be written as '-'. Otherwise the first word of the title would be taken
  // for the target.
  if (target.text.empty()) {
    Error(source.targetAt, "expected the row's target ('-' for none) after its kind");
    return;
  }
  const Field title = RestOfLine(line, pos);
  source.titleAt = At(line, title.offset);
  source.targetText = target.text == kNoTarget ? "" : std::string(target.text);
  // For '-' an empty string stands in without a conversion. Both branches must have the same type,
  // so the 20 here has to equal archive::kMaxTarget.
  const auto targetBytes = target.text == kNoTarget
                               ? std::optional<text::PString<20>>(text::PString<20>{})
                               : Text<archive::kMaxTarget>(line, target, "target", "the target");
  const auto titleBytes = Text<archive::kMaxTitle>(line, title, "title", "the title");
  // Tested after both conversions, so that a bad target and a bad title are reported in the same
  // run.
  if (!targetBytes || !titleBytes) return;
  // The casts lose nothing: position and menu were limited to 1..100 above, and the kind is an
  // index of kKindNames.
  source.row = {static_cast<std::uint8_t>(position), static_cast<std::uint8_t>(*menuNo), kindNo,
                *titleBytes, *targetBytes};
  // The row is copied in, not moved, because the message below still needs source.at.
  const auto [it, fresh] = rows_.emplace(position, source);
  if (!fresh) {
    Error(source.at, "position " + std::to_string(position) + " is already used on line " +
                         std::to_string(it->second.at.line));
  }
}

void Compiler::ReadLine(std::string_view line, std::size_t lineNo) {
  lineNo_ = lineNo;
  std::size_t pos = 0;
  const Field first = NextField(line, pos);
  // Empty lines and comments end here; the readers of the single line kinds can count on a
  // non-empty first field.
  if (first.text.empty() || first.text.front() == '#') return;
  if (first.text == "name") {
    ReadName(line, pos);
  } else if (first.text == "logo") {
    ReadLogo(line, pos);
  } else if (first.text == "parent") {
    ReadParent(line, pos);
  } else if (first.text == "series") {
    ReadSeries(line, pos);
  } else {
    // Anything that is not one of the four keywords is taken for a row, which is why the message
    // for a bad menu number also mentions the keywords.
    ReadRow(line, first, pos);
  }
}

void Compiler::CheckPicture(Place at, const Bytes& name, const std::string& shown) {
  const auto it = entries_.find(name);
  if (it == entries_.end()) {
    Error(at, "the picture " + Quoted(shown) + " is not in the manifest");
  } else if (it->second != EntryKind::Picture) {
    Error(at, Quoted(shown) + " is not a picture in the manifest");
  }
}

// Checks that a row's target suits its kind: an article or picture must be an entry of that kind
// in the manifest, a submenu must be a menu with rows, settings take one digit, and the remaining
// kinds take no target. menuHasRows must already cover all rows, since a submenu may point to a
// menu described further down.
void Compiler::CheckTarget(const SourceRow& source, const std::array<bool, 101>& menuHasRows) {
  const archive::ContentsRow& row = source.row;
  const Bytes target(row.target.View().begin(), row.target.View().end());
  const std::string& shown = source.targetText;
  const auto needEntry = [&](Bytes name, EntryKind kind, const std::string& nameShown) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
      Error(source.targetAt, "the target " + Quoted(nameShown) + " is not in the manifest");
    } else if (it->second != kind) {
      Error(source.targetAt, Quoted(nameShown) + " is not " +
                                 (kind == EntryKind::Article ? "an article" : "a picture") +
                                 " in the manifest");
    }
  };
  const auto needOneOf = [&](std::string_view allowed, const char* what) {
    // The size is tested first, so that an empty target is refused without reading its first
    // character, and "12" is not taken for one of the two digits.
    if (shown.size() != 1 || allowed.find(shown[0]) == std::string_view::npos) {
      Error(source.targetAt, std::string("the target of a ") + std::string(KindName(row.kind)) +
                                 " row is " + what + ", not " + Quoted(shown));
    }
  };
  switch (row.kind) {
    case kArticle:
    case kArticleNoPrint:
      if (shown.empty()) {
        Error(source.targetAt, "an article row names its article");
      } else {
        needEntry(target, EntryKind::Article, shown);
      }
      break;
    case kNumberedArticle: {
      Bytes name = target;
      // The target holds the name without its number, and the check asks for part 1 only: the
      // target ABC needs the article ABC1 in the manifest.
      name.push_back('1');
      needEntry(name, EntryKind::Article, shown + "1");
      break;
    }
    case kPicture:
    case kPictureSeries:
      if (shown.empty()) {
        Error(source.targetAt, "a picture row names its picture");
      } else {
        needEntry(target, EntryKind::Picture, shown);
      }
      break;
    case kSubmenu: {
      const auto menu = WholeNumber(shown);
      if (!menu || *menu < 1 || *menu > archive::kMaxMenu) {
        Error(source.targetAt,
              "a submenu row's target is a menu number 1..100, not " + Quoted(shown));
      } else if (!menuHasRows[*menu]) {
        Error(source.targetAt, "menu " + std::to_string(*menu) + " has no rows");
      }
      break;
    }
    case kAlignment:
    case kBackground:
      needOneOf("12", "'1' or '2'");
      break;
    case kCharset:
      needOneOf("1234", "'1' to '4'");
      break;
    case kLogout:
    case kColourEditor:
    case kLoadSettings:
    case kSaveSettings:
    case kDefaults:
      if (!shown.empty()) {
        Error(source.targetAt,
              "a " + std::string(KindName(row.kind)) + " row has no target; write '-'");
      }
      break;
    default:
      break;
  }
  // This is independent of the target's own check, so one row can give both errors.
  if ((row.kind == kAlignment || row.kind == kBackground || row.kind == kCharset) &&
      !menuHasRows[kSettingsMenu]) {
    Error(source.kindAt, "a " + std::string(KindName(row.kind)) +
                             " row returns to the settings menu, menu 10, which has no rows");
  }
}

// Makes sure that Esc leads out of the program from each menu, that is, that following the parents
// ends at 0. Finish calls it after the parent lines have been laid over the defaults.
void Compiler::CheckEscape(const std::array<std::uint8_t, 101>& parents) {
  std::set<int> reported;
  for (int menu = 1; menu <= archive::kMaxMenu; ++menu) {
    int at = menu;
    // A way out visits each of the 100 menus at most once and so reaches 0 within 100 steps. If
    // 101 steps have not reached it, the walk is going round, and it is then on the loop itself,
    // not on the path leading to it. With 5 -> 2, 2 -> 3 and 3 -> 2, a start at 5 ends on 2 or 3.
    for (int step = 0; step <= archive::kMaxMenu && at != 0; ++step) at = parents[at];
    if (at == 0) continue;
    // `at` lies on the loop; report it once, at a parent line of the loop.
    std::vector<int> loop{at};
    // Goes round once from `at` until it comes back. A menu that is its own parent gives a loop of
    // one.
    for (int next = parents[at]; next != at; next = parents[next]) loop.push_back(next);
    // Told from its smallest menu, so that each loop reads the same however it was found.
    std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
    // Many menus can lead into the same loop. After the rotation its first menu identifies it,
    // since a menu has one parent and so lies on at most one loop.
    if (!reported.insert(loop.front()).second) continue;
    std::string shown;
    Place place{1, 1};
    bool placed = false;
    for (int m : loop) {
      shown += std::to_string(m) + " -> ";
      // The error is placed at the first menu of the loop that has a parent line; menus that use
      // the default parent have no line to point at.
      if (!placed && parents_.count(m)) {
        place = parents_.at(m).at;
        placed = true;
      }
    }
    Error(place, "Esc goes round in a loop and never leaves the program: " + shown +
                     std::to_string(loop.front()));
  }
}

// Does the checks that need all lines, and fills the contents as it goes. It does not stop at the
// first error, so that the author sees the problems together; the half-filled contents are thrown
// away at the end if there was one.
std::optional<archive::IssueContents> Compiler::Finish() {
  const Place top{1, 1};
  archive::IssueContents contents;
  if (!name_) {
    Error(top, "the table has no 'name' line: the issue's name, up to 15 characters");
  } else {
    contents.name = *name_;
  }
  if (logos_.empty()) {
    Error(top, "the table has no 'logo' line: at least one picture shown at start");
  } else {
    int shares = 0;
    for (const SourceLogo& logo : logos_) {
      shares += logo.logo.share;
      CheckPicture(logo.nameAt, Bytes(logo.logo.name.View().begin(), logo.logo.name.View().end()),
                   logo.nameText);
      contents.logos.push_back(logo.logo);
    }
    // The shares must come to exactly 100: 60 and 40 pass, 50 and 40 are reported as 90.
    if (shares != archive::kLogoShares) {
      Error(logos_.front().at,
            "the logos' shares add up to " + std::to_string(shares) + ", not 100");
    }
  }

  std::array<bool, 101> menuHasRows{};
  std::array<bool, 101> menuReached{};
  // A pass of its own over all rows before the next loop, because CheckTarget asks about menus
  // whose rows may come later.
  for (const auto& [position, source] : rows_) menuHasRows[source.row.menuNo] = true;
  if (!menuHasRows[1]) Error(top, "the table has no main menu: no row is in menu 1");
  for (const auto& [position, source] : rows_) {
    CheckTarget(source, menuHasRows);
    if (source.row.kind == kSubmenu) {
      // A submenu row that leads to its own menu does not count, since one must already be in that
      // menu to use it. The number is checked again because an invalid target was only reported
      // above and the loop goes on.
      if (const auto menu = WholeNumber(source.targetText);
          menu && *menu >= 1 && *menu <= archive::kMaxMenu && *menu != source.row.menuNo) {
        menuReached[*menu] = true;
      }
    }
    contents.rows.push_back(source.row);
  }
  std::set<int> warned;
  for (const auto& [position, source] : rows_) {
    const int menu = source.row.menuNo;
    // Menu 1 is where the reader begins and needs no row leading to it. `warned` keeps the warning
    // to one for each menu, at its first row in position order.
    if (menu != 1 && !menuReached[menu] && warned.insert(menu).second) {
      Warning(source.menuAt, "no row leads to menu " + std::to_string(menu));
    }
  }

  contents.parentMenu = archive::DefaultParents();
  for (const auto& [menu, source] : parents_) {
    // Starts from the default parents and replaces only those that have a parent line. This must
    // be done before CheckEscape, which follows the finished table.
    contents.parentMenu[menu] = static_cast<std::uint8_t>(source.parent);
  }
  CheckEscape(contents.parentMenu);

  for (const SourceSeries& source : series_) {
    const auto row = rows_.find(source.series.position);
    // The test for end() comes first, as there is no row to look at when the position is unused.
    if (row == rows_.end() || row->second.row.kind != kPictureSeries) {
      Error(source.at,
            "position " + std::to_string(source.series.position) + " holds no picture-series row");
    }
    for (std::size_t i = 0; i < source.series.pictures.size(); ++i) {
      const auto& name = source.series.pictures[i];
      CheckPicture(source.pictureAt[i], Bytes(name.View().begin(), name.View().end()),
                   source.pictureText[i]);
    }
    contents.series.push_back(source.series);
  }
  // A series row without pictures of its own shows the four of the first issue.
  for (const auto& [rowPosition, source] : rows_) {
    // A plain copy: clang 14 cannot capture a structured binding in a lambda.
    const auto position = rowPosition;
    if (source.row.kind != kPictureSeries) continue;
    const bool own = std::any_of(series_.begin(), series_.end(), [&](const SourceSeries& s) {
      return s.series.position == position;
    });
    if (own) continue;
    for (const std::string& name : DefaultSeriesPictures()) {
      const auto it = entries_.find(Bytes(name.begin(), name.end()));
      if (it == entries_.end() || it->second != EntryKind::Picture) {
        Error(source.kindAt, "without a 'series " + std::to_string(position) +
                                 "' line this row shows ADD2.PCX to ADD5.PCX, and the picture " +
                                 Quoted(name) + " is not in the manifest");
        // One missing picture is enough: the remedy, a series line or the pictures themselves, is
        // the same for all four.
        break;
      }
    }
  }
  // Counts errors only; warnings still let the contents through.
  if (errors_ > 0) return std::nullopt;
  return contents;
}

std::string Utf8(std::span<const std::uint8_t> bytes) { return text::BytesToUtf8(bytes, false); }

}  // namespace

// The pictures of a series row without its own series line. Finish checks them against the
// manifest and the build command counts them as named, so both must use this one list. It is made
// on the first call and kept until the program ends, so the reference stays valid.
const std::vector<std::string>& DefaultSeriesPictures() {
  static const std::vector<std::string> names = {"ADD2.PCX", "ADD3.PCX", "ADD4.PCX", "ADD5.PCX"};
  return names;
}

// Any number outside 1..kMaxKind gives "?", so a kind read from an archive can be shown without an
// index beyond the array.
std::string_view KindName(std::uint8_t kind) {
  return kind >= 1 && kind <= archive::kMaxKind ? kKindNames[kind] : std::string_view("?");
}

// Splits the text at LF and hands over the lines without their line ends, numbered from 1. An
// empty text goes straight to Finish, which then reports the missing name, logo and main menu.
std::optional<archive::IssueContents> CompileContents(std::string_view text,
                                                      const std::string& file,
                                                      const EntryKinds& entries,
                                                      Diagnostics& diagnostics) {
  Compiler compiler(file, entries, diagnostics);
  std::size_t lineNo = 0;
  std::size_t start = 0;
  // One byte order mark at the start is the editor's, not the table's.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
  while (start < text.size()) {
    ++lineNo;
    const std::size_t end = text.find('\n', start);
    // For a last line without LF, `end` is npos and is passed on as the length, which substr takes
    // as "up to the end".
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    // A text that ends with LF leaves start at its size, so no empty extra line follows.
    start = end == std::string_view::npos ? text.size() : end + 1;
    // Only one CR directly before the line end is removed, which makes files with CR LF and with
    // LF read alike.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    compiler.ReadLine(line, lineNo);
  }
  return compiler.Finish();
}

// Writes the contents as text that CompileContents can read again. What equals a default is left
// out: parents that are the usual ones get no line, and a series row without pictures of its own
// gets only a remark in a comment.
std::string ContentsText(const archive::IssueContents& contents) {
  std::string out =
      "# The table of contents. A row: POSITION: MENU KIND TARGET TITLE ('-': no target).\n"
      "# The positions are what bookmarks keep: a row keeps its position from edition to\n"
      "# edition, so that the readers' bookmarks still open the same article.\n\n";
  out += "name  " + Utf8(contents.name.View()) + "\n\n";
  for (const archive::ContentsLogo& logo : contents.logos) {
    out += "logo  " + std::to_string(logo.share) + "  " + Utf8(logo.name.View()) + "\n";
  }
  // The rows menu by menu, in the order the menus first come, each in position order.
  std::vector<int> menus;
  for (const archive::ContentsRow& row : contents.rows) {
    if (std::find(menus.begin(), menus.end(), row.menuNo) == menus.end()) {
      menus.push_back(row.menuNo);
    }
  }
  // One pass over all rows for each menu. Filtering in this way keeps the rows of a menu in the
  // order they have in contents.rows.
  for (const int menu : menus) {
    out += "\n# Menu " + std::to_string(menu) + "\n";
    for (const archive::ContentsRow& row : contents.rows) {
      if (row.menuNo != menu) continue;
      std::string line = std::to_string(row.position) + ":";
      // Pads with blanks so that the parts line up: the menu begins at offset 5, the kind at 9 and
      // the target at 27. The widest values, "100:" and a menu of 100, still leave a blank before
      // the next part, without which the fields would run together when read back.
      line.resize(5, ' ');
      line += std::to_string(row.menuNo);
      line.resize(9, ' ');
      line += std::string(KindName(row.kind));
      // At least one blank follows the kind even if a name were too long for the column. The
      // longest names now have 16 letters and end at offset 25, so the padding to 27 applies.
      line.resize(std::max<std::size_t>(line.size() + 1, 27), ' ');
      // An empty target is written as '-', because ReadRow would take the first word of the title
      // for the target otherwise.
      const std::string target = row.target.empty() ? kNoTarget : Utf8(row.target.View());
      line += target;
      // Target and blanks together fill 14 places: "-" is followed by 13 blanks and an 8-letter
      // name by 6. From 13 bytes on there is a single blank, so the title stays a separate field.
      line += std::string(target.size() < 13 ? 14 - target.size() : 1, ' ');
      line += Utf8(row.title.View());
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
      if (row.kind == kPictureSeries) {
        bool listed = false;
        for (const auto& series : contents.series) listed |= series.position == row.position;
        if (!listed) {
          // The line begins with '#', so it informs the author but is skipped when the text is
          // read back.
          out += "#    without a 'series " + std::to_string(row.position) +
                 "' line it shows ADD2.PCX to ADD5.PCX after its own picture\n";
        }
      }
    }
  }
  const auto defaults = archive::DefaultParents();
  std::string parents;
  for (int menu = 1; menu <= archive::kMaxMenu; ++menu) {
    // Only differences from the defaults are written. Finish starts from the same defaults, so
    // reading the text back restores the same parents.
    if (contents.parentMenu[menu] != defaults[menu]) {
      parents += "parent  " + std::to_string(menu) + "  " +
                 std::to_string(contents.parentMenu[menu]) + "\n";
    }
  }
  if (!parents.empty()) {
    out += "\n# Where Esc leads, where it is not the main menu (and out from there).\n" + parents;
  }
  if (!contents.series.empty()) out += "\n";
  for (const archive::ContentsSeries& series : contents.series) {
    out += "series  " + std::to_string(series.position);
    for (const auto& picture : series.pictures) out += "  " + Utf8(picture.View());
    out += "\n";
  }
  return out;
}

}  // namespace vx11pack
