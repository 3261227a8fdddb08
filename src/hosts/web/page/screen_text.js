// The screen as text for screen readers: the whole page in a copy, the lines that changed in
// a live region, after every settled screen (which the address and the storage follow too).
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$} = parts;

  // After every settled screen: the text copy holds the page, the live region only the lines
  // that changed; the address and the reader view follow the open article.
  let spokenLines = [];
  let settledVersion = -1;
  function settled() {
    if (!page.running) return;
    parts.deepLink.checkOpened();
    parts.storeBookmarksIfChanged();
    const version = Module._vx11_screen_version();
    if (version === settledVersion) return;  // a blink changes no text
    settledVersion = version;
    const text = page.screenText();
    const copy = $('text-copy');
    if (copy.textContent !== text) {
      copy.textContent = text;
      const lines = text.split('\n');
      const changed = lines.filter((line, i) => line.trim() && line !== spokenLines[i]);
      spokenLines = lines;
      $('spoken').textContent = changed.map((line) => line.trim()).join('\n');
    }
    parts.followScreen(text);
    parts.followArticle();
    parts.rememberAnswers();
    parts.deepLink.tryOpen();
  }

  parts.settled = settled;
})();
