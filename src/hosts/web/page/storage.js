// What the page keeps in the browser's storage: the settings, the bookmarks (merged with other
// tabs' ones) and the answers to the start-up prompts.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {answersKey, bookmarkBytes, issueFolder, notice, params, setBookmarkBytes, storagePrefix} =
      parts;

  function toBase64(bytes) {
    let s = '';
    for (const b of bytes) s += String.fromCharCode(b);
    return btoa(s);
  }

  function fromBase64(text) {
    const s = atob(text);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  function store(key, value, what) {
    try {
      localStorage.setItem(key, value);
      return true;
    } catch (error) {
      notice(`A böngésző nem engedi menteni: ${what} (${error.name || error}).`);
      return false;
    }
  }

  page.keptFile = (name) => {
    try {
      const kept = localStorage.getItem(storagePrefix + name);
      return kept === null ? null : fromBase64(kept);
    } catch (error) {
      return null;
    }
  };

  // Bookmarks are merged one by one: those this tab changed since it last stored go over the
  // stored ones, the others stay as another tab may have stored them.
  let bookmarksStored = null;  // this tab's table as it last stored (or loaded) it
  function mergeBookmarks(mine) {
    const kept = page.keptFile('VX11.KJL');
    if (!kept || kept.length !== 50 || !bookmarksStored) return mine;
    const merged = kept.slice();
    for (let i = 0; i < 50; i += 5) {
      const changed = mine.subarray(i, i + 5).some((b, j) => b !== bookmarksStored[i + j]);
      if (changed) merged.set(mine.subarray(i, i + 5), i);
    }
    return merged;
  }

  // The reader's bookmark file follows the stored one: at its end the reader reads it again and
  // writes over it only the bookmarks it set itself.
  function syncBookmarkFile(bytes) {
    if (page.running) Module.FS.writeFile(issueFolder + '/VX11.KJL', bytes);
  }

  function storeBookmarks(mine) {
    const merged = mergeBookmarks(mine);
    if (store(storagePrefix + 'VX11.KJL', toBase64(merged), 'könyvjelzők')) {
      bookmarksStored = mine.slice();
      syncBookmarkFile(merged);
    }
  }

  function storeBookmarksIfChanged() {
    if (parts.deepLink.restore) return;  // the table points at the address for a moment
    const mine = bookmarkBytes();
    if (!mine) return;
    if (!bookmarksStored) {
      bookmarksStored = mine.slice();
      return;
    }
    if (mine.some((b, i) => b !== bookmarksStored[i])) storeBookmarks(mine);
  }

  page.storeFile = (name, bytes) => {
    if (name === 'VX11.KJL' && bytes.length === 50) {
      storeBookmarks(bytes);
    } else {
      store(storagePrefix + name, toBase64(bytes), name === 'VX11.CFG' ? 'beállítások' : name);
    }
  };

  // Another tab stored its bookmarks: the ones it changed come into this reader.
  window.addEventListener('storage', (event) => {
    if (event.key !== storagePrefix + 'VX11.KJL' || !event.newValue || !page.running) return;
    const theirs = fromBase64(event.newValue);
    const before = event.oldValue ? fromBase64(event.oldValue) : new Uint8Array(50);
    const mine = bookmarkBytes();
    if (!mine || theirs.length !== 50 || before.length !== 50) return;
    for (let i = 0; i < 50; i += 5) {
      const changed = theirs.subarray(i, i + 5).some((b, j) => b !== before[i + j]);
      if (changed) {
        mine.set(theirs.subarray(i, i + 5), i);
        bookmarksStored.set(theirs.subarray(i, i + 5), i);
      }
    }
    setBookmarkBytes(mine);
    syncBookmarkFile(theirs);
  });

  // The answers to the start-up prompts, given as the program's letters on later visits.
  let answersKept = false;
  function rememberAnswers() {
    if (answersKept || !page.running) return;
    const letters = Module.UTF8ToString(Module._vx11_answers());
    if (!letters) return;
    answersKept = true;
    if (params.getAll('arg').length) return;  // the address gave them
    store(answersKey, letters, 'a kezdő kérdések válaszai');
  }

  function keptAnswers() {
    try {
      const letters = localStorage.getItem(answersKey) || '';
      return /^[ms][vn][1-4]$/.test(letters) ? letters.split('') : [];
    } catch (error) {
      return [];
    }
  }

  Object.assign(parts, {store, storeBookmarksIfChanged, rememberAnswers, keptAnswers});
})();
