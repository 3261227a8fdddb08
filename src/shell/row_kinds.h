// The kinds of table-of-contents rows: what choosing a row does.
#pragma once

#include <cstdint>

#include "archive/contents_entry.h"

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

}  // namespace shell
