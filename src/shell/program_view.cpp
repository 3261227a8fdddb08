// What a host may show of a running program beside its screen: the menu waiting for a key and
// its titles as HTML, the article on the screen and its lines as HTML, the bookmarks and the
// start-up answers.
#include "program.h"
#include "screen/title_bars.h"
#include "settings/line_html.h"
#include "shell/entry.h"
#include "shell/row_kinds.h"
#include "viewer/bookmarks.h"

namespace shell {

// Each function here builds its answer afresh from the state in Program, so nothing is cached
// between calls. The menu functions depend on the waiting menu's number and the article's HTML on
// the viewer's shown row, where 0 means there is nothing to show. Only ReplaceBookmarks takes a
// Program it may change. The bookmark table crosses as one block of bytes, so both sides must
// agree on its size.
static_assert(kBookmarkTableBytes == viewer::kBookmarkFileSize);

MenuShown WaitingMenu(const Program& program) {
  const MenuOnScreen& menu = program.shell.WaitingMenu;
  if (menu.MenuNo == 0) return {};
  return {menu.MenuNo, menu.FirstRow, menu.RowCount, menu.Selected};
}

MenuHtml WaitingMenuHtml(const Program& program) {
  MenuHtml html;
  const std::uint8_t menuNo = program.shell.WaitingMenu.MenuNo;
  if (menuNo == 0) return html;
  const auto& scheme = program.settings.Scheme;
  const auto& table = program.shell.MenuTable;
  // ParentMenu is indexed only up to 100; a higher menu number counts as having no parent and so
  // gets the issue name as its heading.
  const std::uint8_t parent = menuNo <= 100 ? program.shell.ParentMenu[menuNo] : 0;
  for (int i = 1; i <= 100; ++i) {
    const MenuRow& row = table[i];
    if (row.MenuNo == menuNo) html.titles.push_back(settings::LineToHtml(row.Title.View(), scheme));
    // With menu 12 waiting and 10 as its parent, the heading comes from the first row of menu 10
    // whose target reads 12; links from other menus are ignored.
    const bool leadsHere = row.Kind == KindSubmenu && TargetNumber(row.Target) == menuNo;
    if (html.heading.empty() && leadsHere && parent != 0 && row.MenuNo == parent) {
      html.heading = settings::LineToHtml(row.Title.View(), scheme);
    }
  }
  if (html.heading.empty()) html.heading = settings::LineToHtml(screen::IssueName(program), scheme);
  html.barColour = settings::TextColourCss(program.settings.HighlightColour);
  html.barUnderLetters = program.settings.DisplayMode != settings::kMonochromeMode;
  return html;
}

ArticleOnScreen ShownArticle(const Program& program) {
  return {program.viewer.ShownRow, program.viewer.ShownTopLine};
}

std::string ShownArticleHtml(const Program& program) {
  std::string html;
  if (program.viewer.ShownRow == 0) return html;
  for (const archive::TextLine* line = program.archive.FirstLine; line != nullptr;
       line = line->Next) {
    html += "<p>";
    html += settings::LineToHtml(line->Text.View(), program.settings.Scheme);
    html += "</p>\n";
  }
  return html;
}

std::string CurrentSchemeStyleSheet(const Program& program) {
  return settings::SchemeStyleSheet(program.settings.Scheme);
}

bool BookmarksRead(const Program& program) { return program.viewer.BookmarksLoaded; }

BookmarkTable CurrentBookmarks(const Program& program) { return viewer::BookmarkBytes(program); }

void ReplaceBookmarks(Program& program, const BookmarkTable& bytes) {
  viewer::SetBookmarkBytes(program, bytes);
}

std::string StartUpAnswers(const Program& program) {
  std::string letters;
  const settings::SettingsState& s = program.settings;
  // One value out of range withholds all three letters, and the charset bound keeps the last one a
  // single digit. Values 0, 0 and 1 give "sn1"; 1, 1 and 3 give "mv3".
  if (s.DisplayMode > 1 || s.VgaFlag > 1 || s.CharsetNo < 1 || s.CharsetNo > 4) return letters;
  letters += s.DisplayMode == 1 ? 'm' : 's';
  letters += s.VgaFlag == 1 ? 'v' : 'n';
  letters += static_cast<char>('0' + s.CharsetNo);
  return letters;
}

}  // namespace shell
