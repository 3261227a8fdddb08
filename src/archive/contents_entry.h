// The table of contents an issue may carry as an archive entry: its model, its stored form, and
// the checks a table must pass before the reader uses it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/pstring.h"

namespace archive {

// The entry's name; the built-in table names no entry of this form.
inline constexpr const char* kContentsEntryName = "TARTALOM.TOC";
// The stored form starts with these 8 bytes: the format's mark and its version.
inline constexpr std::array<std::uint8_t, 8> kContentsMagic = {'V', 'X', '1', '1',
                                                               'T', 'O', 'C', '1'};
inline constexpr std::size_t kMaxIssueName = 15;
inline constexpr std::size_t kMaxTitle = 60;
inline constexpr std::size_t kMaxTarget = 20;
inline constexpr int kMaxPosition = 100;
inline constexpr int kMaxMenu = 100;
inline constexpr int kMaxKind = 14;
inline constexpr int kMaxLogos = 10;
// The two kinds whose targets the table itself must make sense of.
inline constexpr std::uint8_t kContentsSubmenuKind = 8;
inline constexpr std::uint8_t kContentsPictureSeriesKind = 13;
inline constexpr int kLogoShares = 100;  // the logos' shares of the random number 1..100
inline constexpr int kMaxSeriesPictures = 20;
// A stored table is a few kilobytes; anything far larger is not one.
inline constexpr std::int32_t kMaxContentsBytes = 65536;

struct ContentsRow {
  std::uint8_t position = 0;  // 1..100: what bookmarks store
  std::uint8_t menuNo = 0;    // 1..100
  std::uint8_t kind = 0;      // 1..14
  text::PString<60> title;
  text::PString<20> target;
};

struct ContentsLogo {
  std::uint8_t share = 0;  // of the random number 1..100; the shares add up to 100
  text::PString<20> name;
};

// The pictures a picture-series row shows after its own target.
struct ContentsSeries {
  std::uint8_t position = 0;
  std::vector<text::PString<20>> pictures;
};

struct IssueContents {
  text::PString<15> name;  // on the title bars, the background and the printout header
  std::vector<ContentsLogo> logos;
  std::vector<ContentsRow> rows;               // in ascending position
  std::array<std::uint8_t, 101> parentMenu{};  // by menu number 1..100; 0 leaves the program
  std::vector<ContentsSeries> series;
};

// Where Esc leads when nothing else is said: to the main menu, and from there out.
std::array<std::uint8_t, 101> DefaultParents();

// The stored form of a table, which ParseContentsEntry reads back as it was.
std::vector<std::uint8_t> EncodeContentsEntry(const IssueContents& contents);

struct ContentsReading {
  std::optional<IssueContents> contents;  // none when the entry is damaged
  std::string problem;                    // what is wrong, when it is
};
// Reads and checks a stored table; a damaged one gives the first thing wrong with it.
ContentsReading ParseContentsEntry(std::span<const std::uint8_t> data);

// What makes a table unusable although every field is in range: a position used twice, no
// main menu, a submenu row that leads to no menu number, a menu from which Esc goes round in a
// loop, a series for a row that is no picture series, logos whose shares miss 100. Empty when
// the table is sound.
std::string StructureProblem(const IssueContents& contents);

// The logo for a random number 1..100: each logo takes its share in turn.
const text::PString<20>& LogoForNumber(const IssueContents& contents, int n);

}  // namespace archive
