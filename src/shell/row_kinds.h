// The kinds of table-of-contents rows: what choosing a row does.
#pragma once

#include <cstdint>

#include "archive/contents_entry.h"
#include "text/pstring.h"

namespace shell {

enum RowKind : std::uint8_t {
  KindArticle = 1,
  KindLogout = 2,
  KindColourEditor = 3,
  KindLoadSettings = 4,
  KindSaveSettings = 5,
  KindPicture = 6,
  KindNumberedArticle = 7,
  KindSubmenu = 8,
  KindAlignment = 9,
  KindHeaderStyle = 10,
  KindDefaults = 11,
  KindArticleNoPrint = 12,
  KindPictureSeries = 13,
  KindCharset = 14,
};

static_assert(KindSubmenu == archive::kContentsSubmenuKind &&
              KindPictureSeries == archive::kContentsPictureSeriesKind &&
              KindCharset == archive::kMaxKind);

// The number in a row's target (a menu, an alignment, a style), written in decimal digits, kept
// as one byte.
inline std::uint8_t TargetNumber(const text::PString<20>& target) {
  std::uint8_t value = 0;
  for (std::uint8_t ch : target.View()) {
    if (ch < '0' || ch > '9') break;
    value = static_cast<std::uint8_t>(value * 10 + (ch - '0'));
  }
  return value;
}

}  // namespace shell
