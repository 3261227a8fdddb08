// The page's calls into the running reader. JavaScript can only reach plain C functions, so the
// one run of this page is kept here while it lasts; the calls come only while it sleeps.
#include "hosts/web/page_exports.h"

#include <emscripten/emscripten.h>

#include <string>

#include "hosts/web/key_translation.h"
#include "text/code_page.h"

namespace web {

namespace {
WebHost* activeHost = nullptr;
platform::Pc* activePc = nullptr;

bool Running() { return activeHost != nullptr && activePc != nullptr; }
}  // namespace

void SetActiveRun(WebHost* host, platform::Pc* pc) {
  activeHost = host;
  activePc = pc;
}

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
  for (const platform::Key key : web::TranslateText(utf8)) {
    if (web::activeHost->Key(*web::activePc, key)) ++fed;
  }
  return fed;
}

EMSCRIPTEN_KEEPALIVE int vx11_pointer(double x, double y, double width, double height) {
  if (!web::Running()) return 0;
  return web::activeHost->Pointer(*web::activePc, x, y, width, height) ? 1 : 0;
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
  const auto page = web::activePc->TextPage();
  for (int row = 0; row < 25; ++row) {
    std::uint8_t line[80];
    for (int column = 0; column < 80; ++column) line[column] = page[(row * 80 + column) * 2];
    text += text::BytesToUtf8(line);
    text += '\n';
  }
  return text.c_str();
}
}
