// What the page's modules share: the page object the program and the tests call, the settings
// from the address, and the notice and loading lines.
'use strict';

// The page's modules (page/*.js, loaded in order by index.html) each add their part to these:
// `page` holds what vx11.js (as Module.vx11Page) and the tests call (as VX11, once the last
// module has made it global), the rest what the modules call in one another.
const pageParts = (() => {
  const params = new URLSearchParams(location.search);
  const storagePrefix = window.VX11_STORAGE_PREFIX;
  return {
    page: {
      running: false,
      finished: false,
      printed: [],
      printouts: 0,
      wakes: 0,
      notices: [],
      timing: {firstFrame: 0, firstWait: 0},
    },
    files: window.VX11_FILES || {},
    keptFiles: ['VX11.CFG', 'VX11.KJL'],
    issueFolder: '/issue',
    issuePath: '/issue/VX11.DAT',
    params,
    mousePresent: params.get('mouse') !== '0',
    storagePrefix,
    answersKey: storagePrefix + 'answers',
    // The archive's header and directory: the magic, the count and at most 100 records.
    kDirectoryBytes: (window.VX11_FILES || {}).directoryBytes || 0,
    $: (id) => document.getElementById(id),
  };
})();

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$, files, kDirectoryBytes} = parts;

  // Whether the server compresses what it sends, and a whole file as its bytes (from a server
  // that does not compress, its .gz copy unpacked), as index.html found and fetches them.
  parts.serverCompresses = window.VX11_LOAD.compresses;
  parts.fetchWhole = window.VX11_LOAD.fetchWhole;

  parts.notice = (text) => {
    page.notices.push(text);
    const box = $('notice');
    if (!box) return;
    box.textContent = text;
    box.hidden = false;
  };

  const progress = {wasm: 0, program: 0, directory: 0};
  parts.progress = progress;
  parts.showProgress = () => {
    const line = $('loading');
    if (!line || page.timing.firstFrame) return;
    const total = (files.wasmSize || 0) + (files.programSize || 0) + kDirectoryBytes;
    const done = progress.wasm + progress.program + progress.directory;
    const percent = total ? Math.min(100, Math.floor(done * 100 / total)) : 0;
    line.textContent = `Vexmorandil XI.  Betöltés... ${percent}%  (${Math.round(done / 1024)} / ${
        Math.round(total / 1024)} KiB)`;
  };
})();
