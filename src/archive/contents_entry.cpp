// Reading, writing and checking the table of contents stored as an archive entry.
#include "archive/contents_entry.h"

#include <algorithm>
#include <set>

namespace archive {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes one length byte and then the characters, the form that Reader::String takes back. The
// lengths in use here go up to 60, so one byte holds them.
template <std::size_t Max>
void PutString(Bytes& out, const text::PString<Max>& s) {
  out.push_back(static_cast<std::uint8_t>(s.size()));
  out.insert(out.end(), s.View().begin(), s.View().end());
}

// Reads the stored form front to back; the first thing wrong stops it and is kept.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

  bool Failed() const { return !problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  void Fail(std::string problem) {
    // Only the first message is kept, since whatever is read after a failure is no longer
    // meaningful. An empty problem_ stands for success, so a message must never be empty.
    if (problem_.empty()) problem_ = std::move(problem);
  }
  bool AtEnd() const { return pos_ == data_.size(); }
  // Cannot wrap below zero: pos_ moves only after a check that the bytes to be passed are there.
  std::size_t Left() const { return data_.size() - pos_; }

  // After a failure this gives 0 and leaves the position alone, so callers may read several fields
  // in a row and ask Failed() once afterwards.
  std::uint8_t Byte(const char* what) {
    if (Failed()) return 0;
    if (pos_ >= data_.size()) {
      Fail(std::string("the entry is cut short in ") + what);
      return 0;
    }
    return data_[pos_++];
  }

  // A byte that must lie in lo..hi.
  std::uint8_t Number(const char* what, int lo, int hi) {
    const std::uint8_t value = Byte(what);
    // When Byte has already failed its 0 is not judged against the range. An out-of-range value is
    // still returned, so a caller has to look at Failed() before relying on it.
    if (!Failed() && (value < lo || value > hi)) {
      Fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(lo) +
           ".." + std::to_string(hi));
    }
    return value;
  }

  // Takes a length byte and then that many characters. The length is held against Max, minLength
  // and the bytes left before anything is copied; on a failure the result is an empty string.
  // Callers that need a name pass a minLength of 1, which is why falling short is reported as "is
  // empty".
  template <std::size_t Max>
  text::PString<Max> String(const std::string& what, std::size_t minLength = 0) {
    text::PString<Max> s;
    const std::uint8_t length = Byte(what.c_str());
    if (Failed()) return s;
    if (length > Max) {
      Fail(what + " is " + std::to_string(length) + " characters long, more than " +
           std::to_string(Max));
      return s;
    }
    if (length < minLength) {
      Fail(what + " is empty");
      return s;
    }
    if (Left() < length) {
      Fail("the entry is cut short in " + what);
      return s;
    }
    s.Assign(data_.subspan(pos_, length));
    pos_ += length;
    return s;
  }

 private:
  // Only a view: the bytes must outlive the Reader.
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::string problem_;
};

std::string RowWhat(int position, const char* field) {
  return "the " + std::string(field) + " of the row at position " + std::to_string(position);
}

// The number a submenu row's target names, or 0 when it names none.
int MenuNumber(const text::PString<20>& target) {
  // At most three digits are taken, so the value stays within 999 and cannot overflow. "12" and
  // "012" both give 12, while "0", "101" and "7a" give 0.
  if (target.empty() || target.size() > 3) return 0;
  int value = 0;
  for (std::uint8_t ch : target.View()) {
    if (ch < '0' || ch > '9') return 0;
    value = value * 10 + (ch - '0');
  }
  return value <= kMaxMenu ? value : 0;
}

}  // namespace

// Menus 2..100 lead to menu 1, and menu 1 leads to 0, which leaves the program: from menu 7 the
// way is 7, 1, 0. Slot 0 is no menu and stays 0.
std::array<std::uint8_t, 101> DefaultParents() {
  std::array<std::uint8_t, 101> parents{};
  parents.fill(1);
  parents[0] = 0;
  parents[1] = 0;
  return parents;
}

// The order of the fields is the format: ParseContentsEntry reads them in exactly this sequence,
// so a change to one needs the same change in the other. Lists are preceded by a count byte.
std::vector<std::uint8_t> EncodeContentsEntry(const IssueContents& contents) {
  Bytes out(kContentsMagic.begin(), kContentsMagic.end());
  PutString(out, contents.name);
  out.push_back(static_cast<std::uint8_t>(contents.logos.size()));
  for (const ContentsLogo& logo : contents.logos) {
    out.push_back(logo.share);
    PutString(out, logo.name);
  }
  out.push_back(static_cast<std::uint8_t>(contents.rows.size()));
  for (const ContentsRow& row : contents.rows) {
    out.push_back(row.position);
    out.push_back(row.menuNo);
    out.push_back(row.kind);
    PutString(out, row.title);
    PutString(out, row.target);
  }
  // Slot 0 is skipped, and no count is written because there are always 100 parents.
  out.insert(out.end(), contents.parentMenu.begin() + 1, contents.parentMenu.end());
  out.push_back(static_cast<std::uint8_t>(contents.series.size()));
  for (const ContentsSeries& series : contents.series) {
    out.push_back(series.position);
    out.push_back(static_cast<std::uint8_t>(series.pictures.size()));
    for (const auto& picture : series.pictures) PutString(out, picture);
  }
  return out;
}

ContentsReading ParseContentsEntry(std::span<const std::uint8_t> data) {
  ContentsReading reading;
  // The size is tested first because std::equal reads as many bytes as the mark has, whatever the
  // length of data.
  if (data.size() < kContentsMagic.size() ||
      !std::equal(kContentsMagic.begin(), kContentsMagic.end(), data.begin())) {
    reading.problem = data.size() < kContentsMagic.size()
                          ? "the entry is cut short in its mark"
                          : "the entry does not begin with the mark VX11TOC1";
    return reading;
  }
  Reader in(data.subspan(kContentsMagic.size()));
  IssueContents contents;
  contents.name = in.String<kMaxIssueName>("the issue's name", 1);

  const int logoCount = in.Number("the number of logos", 1, kMaxLogos);
  // Each loop also ends at the first failure. The half-read item may still be appended, but
  // contents is thrown away in that case.
  for (int i = 1; i <= logoCount && !in.Failed(); ++i) {
    ContentsLogo logo;
    logo.share = in.Number("a logo's share", 1, kLogoShares);
    logo.name = in.String<kMaxTarget>("the name of logo " + std::to_string(i), 1);
    contents.logos.push_back(logo);
  }

  const int rowCount = in.Number("the number of rows", 1, kMaxPosition);
  for (int i = 1; i <= rowCount && !in.Failed(); ++i) {
    ContentsRow row;
    row.position = in.Number("a row's position", 1, kMaxPosition);
    row.menuNo = in.Number(RowWhat(row.position, "menu").c_str(), 1, kMaxMenu);
    row.kind = in.Number(RowWhat(row.position, "kind").c_str(), 1, kMaxKind);
    row.title = in.String<kMaxTitle>(RowWhat(row.position, "title"));
    row.target = in.String<kMaxTarget>(RowWhat(row.position, "target"));
    contents.rows.push_back(row);
  }

  contents.parentMenu[0] = 0;
  for (int menu = 1; menu <= kMaxMenu && !in.Failed(); ++menu) {
    contents.parentMenu[menu] =
        in.Number(("the parent of menu " + std::to_string(menu)).c_str(), 0, kMaxMenu);
  }

  const int seriesCount = in.Number("the number of picture series", 0, kMaxPosition);
  for (int i = 1; i <= seriesCount && !in.Failed(); ++i) {
    ContentsSeries series;
    series.position = in.Number("a picture series' position", 1, kMaxPosition);
    const int pictures = in.Number("the number of pictures of a series", 1, kMaxSeriesPictures);
    for (int p = 1; p <= pictures && !in.Failed(); ++p) {
      series.pictures.push_back(in.String<kMaxTarget>("picture " + std::to_string(p) +
                                                          " of the series at position " +
                                                          std::to_string(series.position),
                                                      1));
    }
    contents.series.push_back(std::move(series));
  }

  // A table must use up the entry exactly; bytes left over count as damage.
  if (!in.Failed() && !in.AtEnd()) {
    in.Fail(std::to_string(in.Left()) + " bytes follow the end of the table");
  }
  if (in.Failed()) {
    reading.problem = in.Problem();
    return reading;
  }
  // Runs only once every field has been read within its range, and looks at how the fields fit
  // together.
  if (std::string problem = StructureProblem(contents); !problem.empty()) {
    reading.problem = std::move(problem);
    return reading;
  }
  reading.contents = std::move(contents);
  return reading;
}

// Repeats the range checks of the parser because it can also be given a table that was never
// parsed, and because positions and menu numbers index the arrays below.
std::string StructureProblem(const IssueContents& contents) {
  if (contents.name.empty()) return "the issue has no name";
  int shares = 0;
  for (const ContentsLogo& logo : contents.logos) shares += logo.share;
  if (contents.logos.empty()) return "the issue has no logo";
  if (shares != kLogoShares) {
    return "the logos' shares add up to " + std::to_string(shares) + ", not 100";
  }

  std::array<bool, 101> menuHasRows{};
  std::array<std::uint8_t, 101> kindAt{};
  int previous = 0;
  for (const ContentsRow& row : contents.rows) {
    if (row.position < 1 || row.position > kMaxPosition) {
      return "a row lies at position " + std::to_string(row.position) + ", outside 1..100";
    }
    // Positions must strictly rise, so comparing with the one before finds both repeats and
    // disorder: 3, 7, 5 stops at 5 with "comes after 7".
    if (row.position <= previous) {
      return row.position == previous ? "two rows lie at position " + std::to_string(row.position)
                                      : "the row at position " + std::to_string(row.position) +
                                            " comes after " + std::to_string(previous);
    }
    previous = row.position;
    if (row.menuNo < 1 || row.menuNo > kMaxMenu) {
      return RowWhat(row.position, "menu") + " is outside 1..100";
    }
    if (row.kind < 1 || row.kind > kMaxKind) {
      return RowWhat(row.position, "kind") + " is outside 1..14";
    }
    if (row.kind == kContentsSubmenuKind && MenuNumber(row.target) == 0) {
      return "the submenu row at position " + std::to_string(row.position) +
             " leads to no menu 1..100";
    }
    menuHasRows[row.menuNo] = true;
    kindAt[row.position] = row.kind;
  }
  if (!menuHasRows[1]) return "the main menu (menu 1) has no rows";

  // From every menu, Esc must come out of the program in at most 100 steps.
  for (int menu = 1; menu <= kMaxMenu; ++menu) {
    // All parents are checked before any is followed, since the walk below uses each one as an
    // index.
    if (contents.parentMenu[menu] > kMaxMenu) {
      return "the parent of menu " + std::to_string(menu) + " is outside 0..100";
    }
  }
  for (int menu = 1; menu <= kMaxMenu; ++menu) {
    int at = menu;
    // A way out without repeats passes at most 100 menus, so a walk that has not reached 0 by the
    // end of this loop is going in a circle.
    for (int step = 0; step <= kMaxMenu && at != 0; ++step) at = contents.parentMenu[at];
    if (at != 0) {
      std::string loop = std::to_string(menu);
      std::set<int> seen{menu};
      // Collects the menus up to the first repeat. With 5 leading to 7 and 7 back to 5, the text
      // becomes "5 -> 7".
      for (int next = contents.parentMenu[menu]; seen.insert(next).second;
           next = contents.parentMenu[next]) {
        loop += " -> " + std::to_string(next);
      }
      return "Esc from menu " + std::to_string(menu) +
             " goes round in a loop and never leaves the program (" + loop + " -> ...)";
    }
  }

  std::set<int> seriesSeen;
  for (const ContentsSeries& series : contents.series) {
    // The range test comes first to guard the index. A position without a row has kind 0 and is
    // refused too.
    if (series.position < 1 || series.position > kMaxPosition ||
        kindAt[series.position] != kContentsPictureSeriesKind) {
      return "pictures are listed for position " + std::to_string(series.position) +
             ", which holds no picture series";
    }
    if (!seriesSeen.insert(series.position).second) {
      return "the pictures of the series at position " + std::to_string(series.position) +
             " are listed twice";
    }
    if (series.pictures.empty() || series.pictures.size() > kMaxSeriesPictures) {
      return "the series at position " + std::to_string(series.position) +
             " lists no pictures or more than 20";
    }
  }
  return {};
}

// Adds up the shares until they reach n. With shares 50, 30 and 20, n = 51 passes the first sum of
// 50 and stops at 80, the second logo. A number above the total gets the last logo, so the list
// must not be empty.
const text::PString<20>& LogoForNumber(const IssueContents& contents, int n) {
  int upTo = 0;
  for (const ContentsLogo& logo : contents.logos) {
    upTo += logo.share;
    if (n <= upTo) return logo.name;
  }
  return contents.logos.back().name;
}

}  // namespace archive
