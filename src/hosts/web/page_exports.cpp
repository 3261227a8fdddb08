// The page's calls into the running reader. JavaScript can only reach plain C functions, so the
// one run of this page is kept here while it lasts; the calls come only while it sleeps.
#include "hosts/web/page_exports.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <string>

#include "hosts/common/page_text.h"
#include "hosts/common/text_keys.h"
#include "hosts/web/key_translation.h"
#include "shell/entry.h"
#include "text/code_page.h"

namespace web {

namespace {
WebHost* activeHost = nullptr;
platform::Pc* activePc = nullptr;
Program* watched = nullptr;

bool Running() { return activeHost != nullptr && activePc != nullptr; }
}  // namespace

void SetActiveRun(WebHost* host, platform::Pc* pc) {
  activeHost = host;
  activePc = pc;
}

void SetWatchedProgram(Program* program) { watched = program; }

}  // namespace web

extern "C" {

// A key press (KeyboardEvent.code, .key, the page's modifier bits): the packed key, character
// in the low byte and scan code above it, or -1 when the press is not the reader's.
EMSCRIPTEN_KEEPALIVE int vx11_translate_key(const char* code, const char* key, int modifiers) {
  const auto translated = web::TranslateKey(code, key, modifiers);
  if (!translated) return -1;
  return translated->character | (translated->scan << 8);
}

// A key press for the reader; 1 when it took it (the page then keeps it from the browser).
EMSCRIPTEN_KEEPALIVE int vx11_key(const char* code, const char* key, int modifiers) {
  if (!web::Running()) return 0;
  const auto translated = web::TranslateKey(code, key, modifiers);
  if (!translated) return 0;
  return web::activeHost->Key(*web::activePc, *translated) ? 1 : 0;
}

// Text typed on an on-screen keyboard; the number of keys it gave.
EMSCRIPTEN_KEEPALIVE int vx11_text(const char* utf8) {
  if (!web::Running()) return 0;
  int fed = 0;
  for (const platform::Key key : hosts::TranslateText(utf8)) {
    if (web::activeHost->Key(*web::activePc, key)) ++fed;
  }
  return fed;
}

// `mouse` is 1 for a mouse, 0 for a finger or a pen.
EMSCRIPTEN_KEEPALIVE int vx11_pointer(double x, double y, double width, double height, int mouse) {
  if (!web::Running()) return 0;
  return web::activeHost->Pointer(*web::activePc, x, y, width, height, mouse != 0) ? 1 : 0;
}

// Button 1 is the left one, 2 the right one.
EMSCRIPTEN_KEEPALIVE int vx11_button(int button, int down) {
  if (!web::Running() || (button != 1 && button != 2)) return 0;
  const auto which = button == 1 ? platform::MouseButton::Left : platform::MouseButton::Right;
  return web::activeHost->Button(*web::activePc, which, down != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int vx11_focus_lost() {
  if (!web::Running()) return 0;
  return web::activeHost->LetGoOfButtons(*web::activePc) ? 1 : 0;
}

// The page is going away: the reader ends as "LOGOUT" does, saving its bookmarks.
EMSCRIPTEN_KEEPALIVE int vx11_close() {
  if (!web::Running()) return 0;
  web::activeHost->RequestClose(*web::activePc);
  return 1;
}

// The live text page as 25 lines of 80 characters through the code page (code 0 as a space),
// each ended by a line feed; empty when nothing runs.
EMSCRIPTEN_KEEPALIVE const char* vx11_screen_text() {
  static std::string text;
  text.clear();
  if (!web::Running()) return text.c_str();
  text = hosts::PageText(web::activePc->TextPage());
  return text.c_str();
}

// The menu waiting for a key as (its first title's screen row, 1-based) x 65536 + its number of
// titles x 256 + the lit title (1-based); 0 while no menu waits for a key.
EMSCRIPTEN_KEEPALIVE double vx11_waiting_menu() {
  if (web::watched == nullptr) return 0;
  const shell::MenuShown menu = shell::WaitingMenu(*web::watched);
  if (menu.menuNo == 0) return 0;
  return menu.firstRow * 65536.0 + menu.rowCount * 256.0 + menu.selected;
}

// The menu waiting for a key as lines of HTML: the bar's colour as CSS and "under" where the bar
// lies under the lit title's letters or "around" where only the blank cells take it, the heading,
// then each title in order (in the colour scheme's classes; the HTML holds no line feed); empty
// while no menu waits.
EMSCRIPTEN_KEEPALIVE const char* vx11_waiting_menu_html() {
  static std::string lines;
  lines.clear();
  if (web::watched == nullptr) return lines.c_str();
  const shell::MenuHtml menu = shell::WaitingMenuHtml(*web::watched);
  if (menu.titles.empty()) return lines.c_str();
  lines = menu.barColour + (menu.barUnderLetters ? " under\n" : " around\n") + menu.heading;
  for (const std::string& title : menu.titles) lines += '\n' + title;
  return lines.c_str();
}

// The article on the screen: its table row times 65536 plus its top line; 0 while none is.
EMSCRIPTEN_KEEPALIVE double vx11_shown_article() {
  if (web::watched == nullptr) return 0;
  const shell::ArticleOnScreen shown = shell::ShownArticle(*web::watched);
  return shown.row == 0 ? 0 : shown.row * 65536.0 + shown.topLine;
}

// The lines of the article on the screen as HTML, one <p> a line (an empty line keeps its
// height), in the classes of the current colour scheme; empty while no article is shown.
EMSCRIPTEN_KEEPALIVE const char* vx11_article_html() {
  static std::string html;
  html = web::watched != nullptr ? shell::ShownArticleHtml(*web::watched) : std::string();
  return html.c_str();
}

// The style sheet of the current colour scheme's classes.
EMSCRIPTEN_KEEPALIVE const char* vx11_scheme_css() {
  static std::string css;
  css = web::watched != nullptr ? shell::CurrentSchemeStyleSheet(*web::watched) : std::string();
  return css.c_str();
}

// The bookmark table in its file's 50 bytes, as the reader holds it now; null when none runs.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vx11_bookmarks() {
  static shell::BookmarkTable bytes{};
  if (web::watched == nullptr || !shell::BookmarksRead(*web::watched)) return nullptr;
  bytes = shell::CurrentBookmarks(*web::watched);
  return bytes.data();
}

// Replaces the reader's bookmark table (50 bytes in the file's form): another tab's bookmarks.
EMSCRIPTEN_KEEPALIVE int vx11_set_bookmarks(const std::uint8_t* data) {
  if (web::watched == nullptr || !shell::BookmarksRead(*web::watched)) return 0;
  shell::BookmarkTable bytes{};
  std::copy(data, data + bytes.size(), bytes.begin());
  shell::ReplaceBookmarks(*web::watched, bytes);
  return 1;
}

// The answers to the three start-up prompts as the program's letters ("s", "n", "1"), once all
// three are known; empty before.
EMSCRIPTEN_KEEPALIVE const char* vx11_answers() {
  static std::string letters;
  letters = web::watched != nullptr ? shell::StartUpAnswers(*web::watched) : std::string();
  return letters.c_str();
}

// The screen's version: it changes with every change of the text page, the mode or the
// palette (not with the blink phases).
EMSCRIPTEN_KEEPALIVE double vx11_screen_version() {
  return web::Running() ? static_cast<double>(web::activePc->Version()) : 0;
}
}
