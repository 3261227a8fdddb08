// The address follows the open article ("#cikk=ROW:LINE"), Back acts as Esc, and an address
// with an article opens it.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {bookmarkBytes, setBookmarkBytes} = parts;

  // "#cikk=ROW:LINE" while an article is shown. Opening it pushes an entry, so that Back acts
  // as Esc; the top line replaces the address as it changes.
  let shownKey = '';
  let articleEntry = false;
  let leaving = false;
  function articleHash(shown) {
    return shown ? `#cikk=${shown.row}:${shown.line}` : '';
  }

  // The article's title as its screen's top line shows it, after the issue's name.
  const kIssueTitle = 'Vexmorandil XI.';
  function articleTitle() {
    const top = page.screenText().split('\n')[0] || '';
    return top.replace(kIssueTitle, '').trim();
  }

  function followArticle() {
    const shown = page.shownArticle();
    const key = articleHash(shown);
    if (key === shownKey) return;
    parts.followSiteLink();
    const opened = shown && !shownKey;
    shownKey = key;
    const bare = location.pathname + location.search;
    document.title = shown ? `${articleTitle()} · ${kIssueTitle}` : kIssueTitle;
    if (opened) {
      // The address's own entry goes back to the page alone, so Back from the article stays here.
      if (deepLink.restore) history.replaceState(null, '', bare);
      history.pushState({vx11: 'article'}, '', bare + key);
      articleEntry = true;
      if (deepLink.restore) deepLink.finish();
    } else if (shown) {
      history.replaceState(history.state, '', bare + key);
    } else {
      if (articleEntry && history.state && history.state.vx11 === 'article') {
        leaving = true;
        history.back();
      } else {
        history.replaceState(history.state, '', bare);
      }
      articleEntry = false;
    }
  }

  window.addEventListener('popstate', () => {
    if (leaving) {
      leaving = false;
      return;
    }
    if (articleEntry && page.shownArticle()) {
      articleEntry = false;
      page.key('Escape', 'Escape', 0);
    }
  });

  // An address with an article opens it once the first menu is up (the logo is skipped for it),
  // through the reader's own quick open: for that one key, bookmark 1 points at the address's
  // place. The address keeps the article until then.
  const deepLink = {
    wanted: (() => {
      const found = /^#cikk=(\d+):(\d+)$/.exec(location.hash);
      return found ? {row: Number(found[1]), line: Number(found[2])} : null;
    })(),
    restore: null,
    tryOpen() {
      if (!this.wanted || !page.running || parts.graphicsMode()) return;
      if (!page.screenText().includes('LOGOUT')) return;  // the main menu is up
      const table = bookmarkBytes();
      if (!table) return;
      const wanted = this.wanted;
      this.wanted = null;
      this.restore = table;
      const linked = table.slice();
      linked[0] = wanted.row;
      new DataView(linked.buffer).setInt32(1, wanted.line, true);
      setBookmarkBytes(linked);
      page.key('Digit1', '1', 4);
    },
    // At every input sleep, before tryOpen. A place that opened no article by the sleep after
    // its key (a row of no menu) leaves the table and the address as they were without it.
    checkOpened() {
      if (!this.restore || page.shownArticle()) return;
      this.finish();
      history.replaceState(history.state, '', location.pathname + location.search);
    },
    finish() {
      setBookmarkBytes(this.restore);
      this.restore = null;
    },
  };

  parts.followArticle = followArticle;
  parts.deepLink = deepLink;
})();
