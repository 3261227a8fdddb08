// The screen as text for screen readers: the whole page in a copy, the lines that changed in
// a live region, after every settled screen (which the address and the storage follow too).
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$} = parts;

  const kIssueName = 'Vexmorandil XI.';
  const kScreenLabel = 'Vexmorandil XI. képernyője; a szövege alább olvasható';
  // The menus' background repeats the issue's name; a piece of a row that is nothing but a
  // part of it is decoration.
  const kBackground = (kIssueName + '   ').repeat(8);
  // Frames, shades and blocks.
  const kDecoration = /[\u2500-\u259f]+/;

  // The screen's lines as a screen reader should have them: frames and the background left
  // out, each piece trimmed and runs of spaces shortened; a picture is its title instead.
  function readableLines(text) {
    const lines = text.split('\n');
    if (parts.graphicsMode()) {
      if (parts.logoShown()) return [kIssueName + ' – a lap logója'];
      const title = (lines[0] || '').replace(kIssueName, '').trim();
      return [title ? 'Kép: ' + title : 'Kép'];
    }
    return lines.map((line) => line.split(kDecoration)
        .filter((piece) => piece.trim() && !kBackground.includes(piece))
        .map((piece) => piece.trim().replace(/ {3,}/g, '  '))
        .join('  '));
  }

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
    parts.followScreen(text);
    const lines = readableLines(text);
    const readable = lines.filter(Boolean).join('\n');
    const copy = $('text-copy');
    if (copy.textContent !== readable) {
      copy.textContent = readable;
      const changed = lines.filter((line, i) => line && line !== spokenLines[i]);
      spokenLines = lines;
      $('spoken').textContent = changed.join('\n');
    }
    $('display').setAttribute('aria-label', parts.graphicsMode() ? readable : kScreenLabel);
    parts.followArticle();
    parts.rememberAnswers();
    parts.deepLink.tryOpen();
  }

  parts.settled = settled;
})();
