// The screen as text for screen readers: the whole page in a copy, the lines that changed in
// a live region, a menu as a list box whose active option is the lit row, after every settled
// screen (which the address, the storage and the menu list follow too).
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

  // A row of text as a screen reader should have it: frames and the background left out, each
  // piece trimmed and runs of spaces shortened.
  function readableLine(line) {
    return line.split(kDecoration)
        .filter((piece) => piece.trim() && !kBackground.includes(piece))
        .map((piece) => piece.trim().replace(/ {3,}/g, '  '))
        .join('  ');
  }

  // The screen's lines as a screen reader should have them; a picture is its title instead.
  function readableLines(text) {
    const lines = text.split('\n');
    if (parts.graphicsMode()) {
      if (parts.logoShown()) return [kIssueName + ' – a lap logója'];
      const title = (lines[0] || '').replace(kIssueName, '').trim();
      return [title ? 'Kép: ' + title : 'Kép'];
    }
    return lines.map(readableLine);
  }

  // While a menu waits for a key the screen is a list box of its titles, and the lit one is its
  // active option, so a screen reader says the row the bar moves to; otherwise it is a picture
  // of the screen, named by kScreenLabel or the picture's title. The options are the rows of
  // the menu list (menu_list.js), which a phone held upright shows over the screen.
  const kMenuLabel = 'Menü; a kiemelt sor a kiválasztott';
  const kOptionId = 'menu-option-';
  parts.kOptionId = kOptionId;
  function showMenu(menu, screenName) {
    const canvas = $('display');
    parts.followMenuList(menu);
    if (!menu) {
      canvas.setAttribute('role', 'img');
      canvas.removeAttribute('aria-owns');
      canvas.removeAttribute('aria-activedescendant');
      canvas.setAttribute('aria-label', screenName);
      return;
    }
    const ids = [...Array(menu.rowCount)].map((unused, i) => kOptionId + (i + 1));
    canvas.setAttribute('role', 'listbox');
    canvas.setAttribute('aria-label', kMenuLabel);
    canvas.setAttribute('aria-owns', ids.join(' '));
    canvas.setAttribute('aria-activedescendant', kOptionId + menu.selected);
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
    showMenu(parts.graphicsMode() ? null : page.waitingMenu(),
        parts.graphicsMode() ? readable : kScreenLabel);
    parts.followArticle();
    parts.followReaderView();  // a picture over the article, or the article after it
    parts.rememberAnswers();
    parts.deepLink.tryOpen();
  }

  parts.settled = settled;
})();
