// Calls into the reader's exported functions: keys, text, the screen's text and article, the
// bookmark table, and the modifiers of a browser event.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;

  // Exported functions are called directly: ccall would take a sleeping reader for its own
  // unfinished call.
  function withStrings(strings, call) {
    const top = Module.stackSave();
    try {
      const pointers = strings.map((s) => {
        const size = Module.lengthBytesUTF8(s) + 1;
        const at = Module.stackAlloc(size);
        Module.stringToUTF8(s, at, size);
        return at;
      });
      return call(...pointers);
    } finally {
      Module.stackRestore(top);
    }
  }

  function fed(result) {
    if (result) parts.wake();
    return result !== 0;
  }

  page.key = (code, key, modifiers) =>
    page.running && fed(withStrings([code, key], (c, k) => Module._vx11_key(c, k, modifiers)));
  page.type = (text) => page.running && fed(withStrings([text], (t) => Module._vx11_text(t)));
  page.translateKey = (code, key, modifiers) =>
    withStrings([code, key], (c, k) => Module._vx11_translate_key(c, k, modifiers));
  page.screenText = () => (page.running ? Module.UTF8ToString(Module._vx11_screen_text()) : '');
  page.articleHtml = () => (page.running ? Module.UTF8ToString(Module._vx11_article_html()) : '');
  // The article on the screen: {row, line}, or null.
  page.shownArticle = () => {
    const packed = page.running ? Module._vx11_shown_article() : 0;
    return packed ? {row: Math.floor(packed / 65536), line: packed % 65536} : null;
  };

  // The menu waiting for a key: {firstRow, rowCount, selected} (screen rows and titles counted
  // from 1), or null.
  page.waitingMenu = () => {
    const packed = page.running ? Module._vx11_waiting_menu() : 0;
    if (!packed) return null;
    return {firstRow: Math.floor(packed / 65536), rowCount: Math.floor(packed / 256) % 256,
      selected: packed % 256};
  };

  function bookmarkBytes() {
    const at = page.running ? Module._vx11_bookmarks() : 0;
    return at ? Module.HEAPU8.slice(at, at + 50) : null;
  }

  function setBookmarkBytes(bytes) {
    const top = Module.stackSave();
    try {
      const at = Module.stackAlloc(50);
      Module.HEAPU8.set(bytes, at);
      Module._vx11_set_bookmarks(at);
    } finally {
      Module.stackRestore(top);
    }
  }

  function modifiersOf(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
        (altGraph ? 8 : 0);
  }

  Object.assign(parts, {withStrings, fed, bookmarkBytes, setBookmarkBytes, modifiersOf});
})();
