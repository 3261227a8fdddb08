// The page around the reader: loads the program and the issue (its directory first, the rest as
// it is needed), draws frames into the canvas, turns keys, the pointer, the wheel, swipes and the
// key bar into the reader's input, keeps the settings, bookmarks and answers in the browser's
// storage, mirrors the screen as text, shows the open article as HTML and keeps its place in the
// address. vx11.js calls it as Module.vx11Page.
'use strict';

const VX11 = (() => {
  const files = window.VX11_FILES || {};
  const keptFiles = ['VX11.CFG', 'VX11.KJL'];
  const issueFolder = '/issue';
  const issuePath = issueFolder + '/VX11.DAT';
  const params = new URLSearchParams(location.search);
  const mousePresent = params.get('mouse') !== '0';
  const storagePrefix = 'vx11:' + location.pathname.replace(/[^/]*$/, '') + ':';
  const answersKey = storagePrefix + 'answers';
  // The archive's header and directory: the magic, the count and at most 100 records.
  const kDirectoryBytes = 4096;
  // A read this far beyond the arriving stream fetches its own part of the archive.
  const kStreamReach = 64 * 1024;
  const kPartBytes = 256 * 1024;

  const page = {
    running: false,
    finished: false,
    printed: [],
    printouts: 0,
    wakes: 0,
    notices: [],
    timing: {firstFrame: 0, firstWait: 0},
  };
  let canvas, screenBox, context, source, sourceContext, image, sharp;
  let wakeUp = null;
  let wakeAt = 0;
  let sleepingFor = 0;
  let frameRequest = 0;
  let timer = 0;
  const $ = (id) => document.getElementById(id);

  // ---------------------------------------------------------------- notices and loading

  function notice(text) {
    page.notices.push(text);
    const box = $('notice');
    if (!box) return;
    box.textContent = text;
    box.hidden = false;
  }

  const progress = {wasm: 0, program: 0, directory: 0};
  function showProgress() {
    const line = $('loading');
    if (!line || page.timing.firstFrame) return;
    const total = (files.wasmSize || 0) + (files.programSize || 0) + kDirectoryBytes;
    const done = progress.wasm + progress.program + progress.directory;
    const percent = total ? Math.min(100, Math.floor(done * 100 / total)) : 0;
    line.textContent = `Vexmorandil XI.  Betöltés... ${percent}%  (${Math.round(done / 1024)} / ${
        Math.round(total / 1024)} KiB)`;
  }

  // ---------------------------------------------------------------- the one sleep

  // A timed sleep ends at the first animation frame from its deadline on. A deadline further
  // than a frame or so away (the next blink phase) is waited for by a timer first, so that the
  // page asks for no frames meanwhile. A hidden page keeps neither: it sleeps until shown.
  const kTimerAhead = 20;
  const kFrameSlack = 1;

  function schedule() {
    if (!wakeUp || sleepingFor === 0 || document.hidden || timer || frameRequest) return;
    const ahead = wakeAt - performance.now();
    if (ahead > kTimerAhead) {
      timer = setTimeout(() => {
        timer = 0;
        schedule();
      }, ahead - kTimerAhead / 2);
    } else {
      frameRequest = requestAnimationFrame(onFrame);
    }
  }

  function unschedule() {
    if (frameRequest) cancelAnimationFrame(frameRequest);
    if (timer) clearTimeout(timer);
    frameRequest = 0;
    timer = 0;
  }

  function onFrame() {
    frameRequest = 0;
    if (!wakeUp) return;
    if (performance.now() >= wakeAt - kFrameSlack) {
      wake();
    } else {
      schedule();
    }
  }

  // Called by the reader's wait: `wakeAlso` is 0 for input only, 1 for the Pc's next tick, 2
  // for the next blink phase (page_calls.h).
  page.sleep = (delayMs, wakeAlso, resume) => {
    if (!page.timing.firstWait) {
      page.timing.firstWait = performance.now();
      whenSettled();
    }
    wakeUp = resume;
    wakeAt = performance.now() + delayMs;
    sleepingFor = wakeAlso;
    if (wakeAlso !== 1) settled();
    schedule();
  };

  // 'input' while the reader sleeps until input (or a blink), 'frame' while it waits for the
  // next tick, 'fetch' while it waits for the archive, 'awake' while it runs or before and
  // after its run.
  page.sleepKind = () =>
      (wakeUp ? (sleepingFor === 1 ? 'frame' : 'input') : (fetchWaiters.length ? 'fetch' : 'awake'));
  // Whether anything is to wake the reader without input: a timer or a frame asked for.
  page.wakePending = () => Boolean(timer || frameRequest);

  function wake() {
    const resume = wakeUp;
    if (!resume) return;
    wakeUp = null;
    unschedule();
    page.wakes += 1;
    resume();
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      unschedule();
      storeBookmarksIfChanged();
    } else {
      schedule();
    }
  });

  // ---------------------------------------------------------------- the archive

  // Which parts of the archive have arrived, as sorted [start, end) pairs, and the reads that
  // wait for theirs.
  const arrived = [];
  const fetchWaiters = [];
  let archiveBytes = null;
  let stream = null;  // the whole archive arriving in order: {at}

  function covered(start, end) {
    for (const [s, e] of arrived) {
      if (s <= start && e >= end) return true;
    }
    return false;
  }

  function addArrived(start, end) {
    arrived.push([start, end]);
    arrived.sort((a, b) => a[0] - b[0]);
    for (let i = 0; i + 1 < arrived.length;) {
      if (arrived[i + 1][0] <= arrived[i][1]) {
        arrived[i][1] = Math.max(arrived[i][1], arrived[i + 1][1]);
        arrived.splice(i + 1, 1);
      } else {
        ++i;
      }
    }
  }

  function writeArchive(bytes, at) {
    const end = Math.min(at + bytes.length, archiveBytes.length);
    if (end <= at) return;
    const part = bytes.subarray(0, end - at);
    archiveBytes.set(part, at);
    if (page.filesReady) {
      const file = Module.FS.open(issuePath, 'r+');
      Module.FS.write(file, part, 0, part.length, at);
      Module.FS.close(file);
    }
    addArrived(at, end);
    for (let i = 0; i < fetchWaiters.length;) {
      const waiter = fetchWaiters[i];
      if (covered(waiter.start, waiter.end)) {
        fetchWaiters.splice(i, 1);
        waiter.resume();
      } else {
        ++i;
      }
    }
  }

  function archiveEnd(offset, size) {
    return Math.min(offset + size, archiveBytes ? archiveBytes.length : 0);
  }

  page.hasBytes = (offset, size) => !archiveBytes || covered(offset, archiveEnd(offset, size));
  page.archiveComplete = () => Boolean(archiveBytes) && covered(0, archiveBytes.length);

  // Reads a response's body into the archive from `at` on, as it arrives.
  async function receive(response, at, counter) {
    const reader = response.body.getReader();
    for (;;) {
      const {done, value} = await reader.read();
      if (done) return;
      writeArchive(value, at);
      at += value.length;
      if (counter) counter(at);
    }
  }

  function failedFetch(error) {
    notice('A lap nem tudja letölteni a lapszámot (' + (error.message || error) +
           '). Újrapróbálja, amint van hálózat.');
  }

  // The archive's bytes from `start` on: a range where the server offers ranges, else the
  // whole file (which then counts as the stream).
  async function fetchPart(start, end) {
    const response = await fetch(files.issue, {headers: {Range: `bytes=${start}-${end - 1}`}});
    if (response.status === 206) {
      const range = /bytes (\d+)-/.exec(response.headers.get('Content-Range') || '');
      await receive(response, range ? Number(range[1]) : start);
    } else if (response.ok) {
      // The whole file: done once the part asked for has come, while the rest streams on.
      stream = {at: 0};
      await new Promise((resolve, reject) => {
        receive(response, 0, (at) => {
          stream.at = at;
          progress.directory = Math.min(at, kDirectoryBytes);
          showProgress();
          if (at >= end) resolve();
        }).then(() => {
          resolve();
          archiveArrived();
        }, (error) => {
          stream = null;
          failedFetch(error);
          retryWhenOnline();
          reject(error);
        });
      });
    } else {
      throw new Error('VX11.DAT: ' + response.status);
    }
  }

  // The rest of the archive, in order and compressed where the server compresses, once the
  // reader shows its first prompt.
  function streamWhole() {
    if (stream || page.archiveComplete()) return;
    stream = {at: 0};
    fetch(files.issue).then((response) => {
      if (!response.ok) throw new Error('VX11.DAT: ' + response.status);
      return receive(response, 0, (at) => {
        stream.at = at;
      });
    }).then(archiveArrived, (error) => {
      stream = null;
      failedFetch(error);
      retryWhenOnline();
    });
  }

  function retryWhenOnline() {
    const again = () => {
      streamWhole();
      for (const waiter of fetchWaiters) fetchFor(waiter);
    };
    window.addEventListener('online', again, {once: true});
    setTimeout(again, 5000);
  }

  function fetchFor(waiter) {
    if (stream && stream.at <= waiter.start && waiter.start - stream.at < kStreamReach) return;
    fetchPart(waiter.start, Math.min(waiter.start + kPartBytes, archiveBytes.length))
        .catch((error) => {
          failedFetch(error);
          retryWhenOnline();
        });
  }

  // A read of bytes not there yet: the reader sleeps until they are.
  page.fetchBytes = (offset, size, resume) => {
    const waiter = {start: offset, end: archiveEnd(offset, size), resume};
    fetchWaiters.push(waiter);
    fetchFor(waiter);
  };

  let onArchive = [];
  function archiveArrived() {
    if (!page.archiveComplete()) return;
    for (const call of onArchive) call();
    onArchive = [];
  }

  // The directory is fetched at once, beside the program.
  const directory = (() => {
    if (location.protocol === 'file:' || !files.issue) return Promise.resolve();
    archiveBytes = new Uint8Array(files.issueSize);
    return fetchPart(0, Math.min(kDirectoryBytes, files.issueSize)).then(() => {
      progress.directory = kDirectoryBytes;
      showProgress();
      archiveArrived();
    });
  })();

  // ---------------------------------------------------------------- calls into the reader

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
    if (result) wake();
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

  // ---------------------------------------------------------------- drawing

  // The picture's size in device pixels: text mode 720 x 400, mode 13h 4:3 wide. A whole
  // multiple is taken where it fills most of the room; otherwise the picture fits the room.
  const kWholeEnough = 0.85;
  function pictureSize(graphics, outW, outH) {
    const aw = graphics ? 4 : 720;
    const ah = graphics ? 3 : 400;
    const unitW = graphics ? 1600 / 3 : 720;
    const unitH = 400;
    const fit = Math.min(outW / unitW, outH / unitH);
    const whole = Math.floor(fit);
    if (whole >= 1 && whole / fit >= kWholeEnough) {
      return {w: Math.floor((unitW * whole) + (graphics ? 1 / 3 : 0)), h: unitH * whole};
    }
    let w = outW;
    let h = Math.floor(outW * ah / aw);
    if (h > outH) {
      h = outH;
      w = Math.floor(outH * aw / ah);
    }
    return {w: Math.max(w, 1), h: Math.max(h, 1)};
  }

  function layout() {
    if (!source) return;
    const ratio = window.devicePixelRatio || 1;
    const outW = Math.floor(screenBox.clientWidth * ratio);
    const outH = Math.floor(screenBox.clientHeight * ratio);
    const size = pictureSize(source.width === 320, outW, outH);
    if (canvas.width !== size.w || canvas.height !== size.h) {
      canvas.width = size.w;
      canvas.height = size.h;
    }
    // Centred on whole device pixels, so that no edge falls between two of them.
    canvas.style.left = Math.floor((outW - size.w) / 2) / ratio + 'px';
    canvas.style.top = Math.floor((outH - size.h) / 2) / ratio + 'px';
    canvas.style.width = size.w / ratio + 'px';
    canvas.style.height = size.h / ratio + 'px';
    paint();
  }

  // Whole multiples are drawn pixel for pixel, and only the part that changed; any other size
  // is scaled up by whole multiples first and then smoothly down, so every source pixel keeps
  // an even edge.
  function paint(region) {
    const w = canvas.width;
    const h = canvas.height;
    const kx = Math.max(1, Math.round(w / source.width));
    const ky = Math.max(1, Math.round(h / source.height));
    if (w === source.width * kx && h === source.height * ky) {
      context.imageSmoothingEnabled = false;
      const r = region || {x: 0, y: 0, w: source.width, h: source.height};
      context.drawImage(source, r.x, r.y, r.w, r.h, r.x * kx, r.y * ky, r.w * kx, r.h * ky);
      return;
    }
    const sx = Math.ceil(w / source.width);
    const sy = Math.ceil(h / source.height);
    if (!sharp) sharp = document.createElement('canvas');
    if (sharp.width !== source.width * sx || sharp.height !== source.height * sy) {
      sharp.width = source.width * sx;
      sharp.height = source.height * sy;
    }
    const sharpContext = sharp.getContext('2d');
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(source, 0, 0, sharp.width, sharp.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(sharp, 0, 0, w, h);
  }

  // A frame from the reader: only `region` differs from the one before, unless the size changed.
  page.draw = (pixels, width, height, region) => {
    if (!page.timing.firstFrame) {
      page.timing.firstFrame = performance.now();
      $('loading').hidden = true;
    }
    const resized = !source || source.width !== width || source.height !== height;
    if (resized) {
      source = document.createElement('canvas');
      source.width = width;
      source.height = height;
      sourceContext = source.getContext('2d');
      image = sourceContext.createImageData(width, height);
      image.data.set(pixels);
      sourceContext.putImageData(image, 0, 0);
      layout();
      return;
    }
    const rows = [region.y * width * 4, (region.y + region.h) * width * 4];
    image.data.set(pixels.subarray(rows[0], rows[1]), rows[0]);
    sourceContext.putImageData(image, 0, 0, region.x, region.y, region.w, region.h);
    paint(region);
  };

  // ---------------------------------------------------------------- the screen as text

  // After every settled screen: the text copy holds the page, the live region only the lines
  // that changed; the address and the reader view follow the open article.
  let spokenLines = [];
  let settledVersion = -1;
  function settled() {
    if (!page.running) return;
    storeBookmarksIfChanged();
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
    followArticle();
    rememberAnswers();
    deepLink.tryOpen();
  }

  // ---------------------------------------------------------------- the address

  // "#cikk=ROW:LINE" while an article is shown. Opening it pushes an entry, so that Back acts
  // as Esc; the top line replaces the address as it changes.
  let shownKey = '';
  let articleEntry = false;
  let leaving = false;
  function articleHash(shown) {
    return shown ? `#cikk=${shown.row}:${shown.line}` : '';
  }

  function followArticle() {
    const shown = page.shownArticle();
    const key = articleHash(shown);
    if (key === shownKey) return;
    const opened = shown && !shownKey;
    shownKey = key;
    const bare = location.pathname + location.search;
    if (opened) {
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
    if (!$('reader').hidden) showReaderView();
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

  // An address with an article opens it once the first menu is up, through the reader's own
  // quick open: for that one key, bookmark 1 points at the address's place.
  const deepLink = {
    wanted: (() => {
      const found = /^#cikk=(\d+):(\d+)$/.exec(location.hash);
      if (!found) return null;
      history.replaceState(null, '', location.pathname + location.search);
      return {row: Number(found[1]), line: Number(found[2])};
    })(),
    restore: null,
    tryOpen() {
      if (!this.wanted || !page.running) return;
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
    finish() {
      setBookmarkBytes(this.restore);
      this.restore = null;
    },
  };

  // ---------------------------------------------------------------- the reader view

  function showReaderView() {
    const view = $('reader');
    const html = page.articleHtml();
    if (!html) {
      view.innerHTML = '<p class="empty">Nincs nyitott cikk.</p>';
      return;
    }
    $('scheme').textContent = Module.UTF8ToString(Module._vx11_scheme_css());
    view.innerHTML = html;
  }

  function toggleReaderView() {
    const view = $('reader');
    view.hidden = !view.hidden;
    $('reader-button').setAttribute('aria-pressed', String(!view.hidden));
    if (!view.hidden) {
      showReaderView();
      view.focus();
    } else {
      canvas.focus();
    }
  }

  // The browser's own printing prints the article's text.
  window.addEventListener('beforeprint', () => page.running && showReaderView());

  // ---------------------------------------------------------------- files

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
    if (deepLink.restore) return;  // the table points at the address for a moment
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

  // ---------------------------------------------------------------- the bell

  // Character 7 on the screen: a brief flash of the screen, and a short quiet tone where the
  // browser lets the page make sound (the visitor has pressed a key or tapped by then); the
  // flash alone where it does not, or with ?sound=0. The sound device is opened for the tone
  // and suspended after it, so a quiet page keeps no audio running.
  const soundAllowed = params.get('sound') !== '0';
  let audio = null;
  let quieten = 0;
  page.bells = 0;
  async function tone() {
    if (!soundAllowed || typeof AudioContext === 'undefined') return;
    try {
      audio = audio || new AudioContext();
      if (audio.state !== 'running') await audio.resume();
      if (audio.state !== 'running') return;
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = 800;
      gain.gain.value = 0.05;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      oscillator.stop(audio.currentTime + 0.1);
      clearTimeout(quieten);
      quieten = setTimeout(() => audio.suspend().catch(() => {}), 300);
    } catch (error) {
      // No sound: the flash is the sign.
    }
  }
  page.bell = () => {
    page.bells += 1;
    const box = $('screen');
    box.classList.remove('bell');
    void box.offsetWidth;  // restarts the flash when the bell rings again during it
    box.classList.add('bell');
    tone();
  };

  page.offerPrintout = (bytes) => {
    const link = $('printout');
    if (link.href) URL.revokeObjectURL(link.href);
    page.printouts += 1;
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain;charset=utf-8'}));
    link.download = 'VX11-' + page.printouts + '.txt';
    link.hidden = false;
    link.click();
  };

  // Before the run: the archive (as far as it has arrived) and the kept files into the
  // in-memory file system.
  function prepareFiles() {
    Module.addRunDependency('vx11-issue');
    directory.catch((error) => {
      failedFetch(error);
      page.printed.push(String(error.message || error));
    }).finally(() => {
      Module.FS.mkdirTree(issueFolder);
      if (archiveBytes) {
        Module.FS.writeFile(issuePath, archiveBytes);
        page.filesReady = true;
      }
      for (const name of keptFiles) {
        const bytes = page.keptFile(name);
        if (bytes) Module.FS.writeFile(issueFolder + '/' + name, bytes);
      }
      Module.removeRunDependency('vx11-issue');
    });
  }

  // ---------------------------------------------------------------- after the first prompt

  // Once the reader is up: the rest of the archive, then the offline copy.
  function whenSettled() {
    streamWhole();
    onArchive.push(() => {
      if ('serviceWorker' in navigator && files.version) {
        navigator.serviceWorker.register('service_worker.js').catch(() => {});
      }
    });
    archiveArrived();
  }

  // ---------------------------------------------------------------- the end of the run

  function showMessage(text) {
    $('message').textContent = text;
    $('overlay').hidden = false;
    $('bar').hidden = true;
    $('restart').focus();
  }

  page.ended = (exitCode) => {
    page.running = false;
    page.finished = true;
    page.exitCode = exitCode;
    const lines = page.printed.length ? page.printed.join('\n') + '\n' : '';
    showMessage(lines + 'A program véget ért. Enter: újraindítás.');
  };

  // ---------------------------------------------------------------- input

  function pointerAt(event) {
    const box = canvas.getBoundingClientRect();
    return fed(Module._vx11_pointer(event.clientX - box.left, event.clientY - box.top, box.width,
                                    box.height, event.pointerType === 'mouse' ? 1 : 0));
  }

  // The driver knows the left (1) and the right (2) button; a touch is the left one.
  function button(event, down) {
    const which = {0: 1, 2: 2}[event.button];
    return which !== undefined && fed(Module._vx11_button(which, down ? 1 : 0));
  }

  // Rows of scrolling for a distance on the canvas: one text row's height each.
  function rowsFor(distance, box) {
    return distance / (box.height / 25);
  }

  function scroll(rows) {
    const key = rows > 0 ? 'ArrowDown' : 'ArrowUp';
    for (let i = 0; i < Math.abs(rows); ++i) page.key(key, key, 0);
  }

  let wheelRows = 0;
  function onWheel(event) {
    if (!page.running || event.ctrlKey) return;  // Ctrl+wheel zooms the page
    event.preventDefault();
    const box = canvas.getBoundingClientRect();
    const pixels = event.deltaMode === 1 ? event.deltaY * (box.height / 25) :
        event.deltaMode === 2 ? event.deltaY * box.height : event.deltaY;
    wheelRows += rowsFor(pixels, box);
    const whole = Math.trunc(wheelRows);
    wheelRows -= whole;
    scroll(whole);
  }

  // A finger: a tap is a click where it ends; a vertical swipe scrolls as the arrows do (the
  // text follows the finger). Two fingers are the browser's (pinch-zoom).
  const touches = new Map();
  function onTouchDown(event) {
    touches.set(event.pointerId, {y: event.clientY, startX: event.clientX,
                                  startY: event.clientY, swiping: false, rows: 0});
  }

  function onTouchMove(event) {
    const touch = touches.get(event.pointerId);
    if (!touch || touches.size > 1) return;
    const box = canvas.getBoundingClientRect();
    if (!touch.swiping && Math.abs(event.clientY - touch.startY) > 10) touch.swiping = true;
    if (!touch.swiping) return;
    touch.rows += rowsFor(touch.y - event.clientY, box);
    touch.y = event.clientY;
    const whole = Math.trunc(touch.rows);
    touch.rows -= whole;
    scroll(whole);
  }

  function onTouchUp(event) {
    const touch = touches.get(event.pointerId);
    touches.delete(event.pointerId);
    if (!touch || touch.swiping || !page.running) return;
    pointerAt(event);
    button(event, true);
    button(event, false);
  }

  function connect() {
    canvas = $('display');
    screenBox = $('screen');
    context = canvas.getContext('2d');
    if (mousePresent) canvas.style.cursor = 'none';  // the driver draws its own pointer
    new ResizeObserver(layout).observe(screenBox);
    showProgress();
    if (location.protocol === 'file:') {
      $('loading').textContent =
          'Ez a lap nem nyitható meg fájlként (file://): a böngésző így nem tölti be a ' +
          'programot. Indíts egy webszervert a mappában (például: python3 -m http.server), ' +
          'és nyisd meg a címét.';
      return;
    }

    window.addEventListener('keydown', (event) => {
      if (event.isComposing) return;
      if (page.finished) {
        if (event.key === 'Enter') location.reload();
        return;
      }
      // Tab and Shift+Tab reach the page's own controls, and a key on them is theirs.
      if (event.key === 'Tab' || !isReaderTarget(event.target)) return;
      if (page.key(event.code, event.key, modifiersOf(event))) event.preventDefault();
    });
    const typing = $('typing');
    typing.addEventListener('input', () => {
      const text = typing.value;
      typing.value = '';
      if (text) page.type(text);
    });

    canvas.addEventListener('pointerdown', (event) => {
      canvas.focus();
      if (!page.running) return;
      if (event.pointerType === 'touch') {
        onTouchDown(event);
        return;
      }
      canvas.setPointerCapture(event.pointerId);
      pointerAt(event);
      button(event, true);
      event.preventDefault();
    });
    canvas.addEventListener('pointermove', (event) => {
      if (!page.running) return;
      if (event.pointerType === 'touch') {
        onTouchMove(event);
      } else {
        pointerAt(event);
      }
    });
    canvas.addEventListener('pointerup', (event) => {
      if (!page.running) return;
      if (event.pointerType === 'touch') {
        onTouchUp(event);
        return;
      }
      pointerAt(event);
      button(event, false);
    });
    canvas.addEventListener('pointercancel', (event) => {
      touches.delete(event.pointerId);
      if (page.running) fed(Module._vx11_focus_lost());
    });
    canvas.addEventListener('wheel', onWheel, {passive: false});
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('blur', () => page.running && fed(Module._vx11_focus_lost()));

    for (const key of document.querySelectorAll('#bar [data-code]')) {
      key.addEventListener('click', (event) => {
        const modifiers = Number(key.dataset.modifiers || 0);
        page.key(key.dataset.code, key.dataset.key || key.dataset.code, modifiers);
        // A click or a tap gives the keyboard back to the reader; Enter on a focused button
        // leaves the focus there.
        if (event.detail > 0) canvas.focus();
      });
    }
    $('keyboard').addEventListener('click', () => typing.focus());
    $('reader-button').addEventListener('click', toggleReaderView);
    $('fullscreen').addEventListener('click', () => {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        $('app').requestFullscreen().catch(() => {});
      }
      canvas.focus();
    });
    $('forget').addEventListener('click', () => {
      try {
        localStorage.removeItem(answersKey);
      } catch (error) {
        // nothing kept
      }
      $('forget').textContent = 'Elfelejtve: a következő indításkor kérdez';
      $('forget').disabled = true;
    });
    $('restart').addEventListener('click', () => location.reload());
    $('rotate-hint').addEventListener('click', () => {
      $('rotate-hint').hidden = true;
    });
    const portrait = matchMedia('(orientation: portrait) and (max-width: 600px)');
    const hint = () => {
      $('rotate-hint').hidden = !portrait.matches;
    };
    portrait.addEventListener('change', hint);
    hint();

    // Leaving the page ends the reader as "LOGOUT" does, so that it saves its bookmarks; it
    // runs to its end right here, and the files go to the storage before the page is gone.
    window.addEventListener('pagehide', () => {
      if (page.running && Module._vx11_close()) wake();
    });
    // A page brought back from the back-forward cache has no reader left: start it again.
    window.addEventListener('pageshow', (event) => {
      if (event.persisted) location.reload();
    });
    canvas.focus();
    loadProgram();
  }

  // Keys go to the reader unless a control of the page has the focus.
  function isReaderTarget(target) {
    const control = target && target.closest &&
        target.closest('button, a, summary, details, input, #reader');
    return !control || control === $('typing');
  }

  // The program's script, and its WebAssembly fetched here so that its progress shows.
  function loadProgram() {
    const script = document.createElement('script');
    script.src = files.program || 'vx11.js';
    script.async = true;
    script.onload = () => {
      progress.program = files.programSize || 0;
      showProgress();
    };
    script.onerror = () => notice('A program nem tölthető le. Frissítsd a lapot.');
    document.body.appendChild(script);
  }

  function instantiateWasm(imports, done) {
    fetch(files.wasm || 'vx11.wasm').then((response) => {
      if (!response.ok) throw new Error(response.status);
      const [counted, compiled] = response.body.tee();
      (async () => {
        const reader = counted.getReader();
        for (;;) {
          const {done: end, value} = await reader.read();
          if (end) break;
          progress.wasm += value.length;
          showProgress();
        }
      })();
      return WebAssembly.instantiateStreaming(
          new Response(compiled, {headers: {'Content-Type': 'application/wasm'}}), imports);
    }).then((result) => done(result.instance, result.module), (error) => {
      notice('A program nem tölthető le (' + (error.message || error) + '). Frissítsd a lapot.');
    });
    return {};
  }

  page.start = () => {
    const args = [];
    if (params.get('adapter')) args.push('--adapter=' + params.get('adapter'));
    if (!mousePresent) args.push('--no-mouse');
    const given = params.getAll('arg');
    for (const arg of given.length ? given : keptAnswers()) args.push(arg);
    return {
      arguments: args,
      vx11Page: page,
      preRun: [prepareFiles],
      instantiateWasm,
      onRuntimeInitialized: () => {
        page.running = true;  // the program's main runs next
      },
      print: (line) => {
        page.printed.push(line);
        console.log(line);
      },
      printErr: (line) => console.warn(line),
      onAbort: (what) => showMessage('A program leállt: ' + what),
    };
  };

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', connect);
  } else {
    connect();
  }
  return page;
})();

var Module = VX11.start();
