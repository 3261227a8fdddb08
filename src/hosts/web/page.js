// The page around the reader: loads the issue, draws frames into the canvas, turns keys, the
// pointer and the key bar into the reader's input, keeps the settings and bookmark files in the
// browser's storage and offers printouts as downloads. vx11.js calls it as Module.vx11Page.
'use strict';

const VX11 = (() => {
  const keptFiles = ['VX11.CFG', 'VX11.KJL'];
  const issueFolder = '/issue';
  const params = new URLSearchParams(location.search);
  const mousePresent = params.get('mouse') !== '0';
  const storagePrefix = 'vx11:' + location.pathname.replace(/[^/]*$/, '') + ':';
  // The issue is fetched while the program compiles.
  const issue = fetch('VX11.DAT').then((response) => {
    if (!response.ok) throw new Error('VX11.DAT: ' + response.status);
    return response.arrayBuffer();
  });

  const page = {
    running: false,
    finished: false,
    printed: [],
    printouts: 0,
    wakes: 0,
    timing: {firstFrame: 0, firstWait: 0},
  };
  let canvas, screenBox, context, source, sourceContext, image, sharp;
  let wakeUp = null;
  let wakeAt = 0;
  let sleepingFor = 0;
  let frameRequest = 0;
  let timer = 0;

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
    if (!page.timing.firstWait) page.timing.firstWait = performance.now();
    wakeUp = resume;
    wakeAt = performance.now() + delayMs;
    sleepingFor = wakeAlso;
    schedule();
  };

  // 'input' while the reader sleeps until input (or a blink), 'frame' while it waits for the
  // next tick, 'awake' while it runs or before and after its run.
  page.sleepKind = () => (wakeUp ? (sleepingFor === 1 ? 'frame' : 'input') : 'awake');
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
    } else {
      schedule();
    }
  });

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

  function modifiersOf(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
        (altGraph ? 8 : 0);
  }

  // ---------------------------------------------------------------- drawing

  // The picture's size in device pixels, as the window host places it: text mode at whole
  // multiples of 720 x 400, mode 13h at whole multiples of 400 lines and 4:3 wide; a screen
  // too small for one multiple gets the largest fit.
  function pictureSize(graphics, outW, outH) {
    const fit = (aw, ah) => {
      let w = outW;
      let h = Math.floor(outW * ah / aw);
      if (h > outH) {
        h = outH;
        w = Math.floor(outH * aw / ah);
      }
      return {w: Math.max(w, 1), h: Math.max(h, 1)};
    };
    if (graphics) {
      const k = Math.min(Math.floor(outH / 400), Math.floor(outW * 3 / (4 * 400)));
      if (k < 1) return fit(4, 3);
      return {w: Math.floor((400 * k * 4 + 1) / 3), h: 400 * k};
    }
    const k = Math.min(Math.floor(outW / 720), Math.floor(outH / 400));
    if (k < 1) return fit(720, 400);
    return {w: 720 * k, h: 400 * k};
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
    const kx = Math.ceil(w / source.width);
    const ky = Math.ceil(h / source.height);
    if (w === source.width * kx && h === source.height * ky) {
      context.imageSmoothingEnabled = false;
      const r = region || {x: 0, y: 0, w: source.width, h: source.height};
      context.drawImage(source, r.x, r.y, r.w, r.h, r.x * kx, r.y * ky, r.w * kx, r.h * ky);
      return;
    }
    if (!sharp) sharp = document.createElement('canvas');
    if (sharp.width !== source.width * kx || sharp.height !== source.height * ky) {
      sharp.width = source.width * kx;
      sharp.height = source.height * ky;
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
    if (!page.timing.firstFrame) page.timing.firstFrame = performance.now();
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

  page.storeFile = (name, bytes) => {
    try {
      localStorage.setItem(storagePrefix + name, toBase64(bytes));
    } catch (error) {
      console.warn('vx11: cannot keep ' + name + ': ' + error);
    }
  };

  page.keptFile = (name) => {
    try {
      const kept = localStorage.getItem(storagePrefix + name);
      return kept === null ? null : fromBase64(kept);
    } catch (error) {
      return null;
    }
  };

  page.offerPrintout = (bytes) => {
    const link = document.getElementById('printout');
    if (link.href) URL.revokeObjectURL(link.href);
    page.printouts += 1;
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain;charset=utf-8'}));
    link.download = 'VX11-' + page.printouts + '.txt';
    link.hidden = false;
    link.click();
  };

  // Before the run: the issue and the kept files into the in-memory file system.
  function prepareFiles() {
    Module.addRunDependency('vx11-issue');
    issue.then((bytes) => {
      Module.FS.mkdirTree(issueFolder);
      Module.FS.writeFile(issueFolder + '/VX11.DAT', new Uint8Array(bytes));
    }).catch((error) => {
      page.printed.push(String(error.message || error));
    }).finally(() => {
      for (const name of keptFiles) {
        const bytes = page.keptFile(name);
        if (bytes) {
          Module.FS.mkdirTree(issueFolder);
          Module.FS.writeFile(issueFolder + '/' + name, bytes);
        }
      }
      Module.removeRunDependency('vx11-issue');
    });
  }

  // ---------------------------------------------------------------- the end of the run

  function showMessage(text) {
    document.getElementById('message').textContent = text;
    document.getElementById('overlay').hidden = false;
  }

  page.ended = (exitCode) => {
    page.running = false;
    page.finished = true;
    page.exitCode = exitCode;
    const lines = page.printed.length ? page.printed.join('\n') + '\n' : '';
    showMessage(lines + 'A program véget ért.');
  };

  // ---------------------------------------------------------------- input

  function pointerAt(event) {
    const box = canvas.getBoundingClientRect();
    return fed(Module._vx11_pointer(event.clientX - box.left, event.clientY - box.top, box.width,
                                    box.height));
  }

  // The driver knows the left (1) and the right (2) button; a touch is the left one.
  function button(event, down) {
    const which = {0: 1, 2: 2}[event.button];
    return which !== undefined && fed(Module._vx11_button(which, down ? 1 : 0));
  }

  function connect() {
    canvas = document.getElementById('display');
    screenBox = document.getElementById('screen');
    context = canvas.getContext('2d');
    if (mousePresent) canvas.style.cursor = 'none';  // the driver draws its own pointer
    new ResizeObserver(layout).observe(screenBox);

    window.addEventListener('keydown', (event) => {
      if (event.isComposing) return;
      if (page.key(event.code, event.key, modifiersOf(event))) event.preventDefault();
    });
    const typing = document.getElementById('typing');
    typing.addEventListener('input', () => {
      const text = typing.value;
      typing.value = '';
      if (text) page.type(text);
    });

    canvas.addEventListener('pointerdown', (event) => {
      canvas.focus();
      if (!page.running) return;
      canvas.setPointerCapture(event.pointerId);
      pointerAt(event);
      button(event, true);
      event.preventDefault();
    });
    canvas.addEventListener('pointermove', (event) => {
      if (page.running) pointerAt(event);
    });
    canvas.addEventListener('pointerup', (event) => {
      if (!page.running) return;
      pointerAt(event);
      button(event, false);
    });
    canvas.addEventListener('pointercancel', () => page.running && fed(Module._vx11_focus_lost()));
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('blur', () => page.running && fed(Module._vx11_focus_lost()));

    for (const key of document.querySelectorAll('#bar [data-code]')) {
      key.addEventListener('click', () => {
        const modifiers = Number(key.dataset.modifiers || 0);
        page.key(key.dataset.code, key.dataset.key || key.dataset.code, modifiers);
        if (document.activeElement === key) canvas.focus();
      });
    }
    document.getElementById('keyboard').addEventListener('click', () => typing.focus());
    document.getElementById('fullscreen').addEventListener('click', () => {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        document.getElementById('app').requestFullscreen().catch(() => {});
      }
      canvas.focus();
    });
    document.getElementById('restart').addEventListener('click', () => location.reload());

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
  }

  page.start = () => {
    const args = [];
    if (params.get('adapter')) args.push('--adapter=' + params.get('adapter'));
    if (!mousePresent) args.push('--no-mouse');
    for (const arg of params.getAll('arg')) args.push(arg);
    return {
      arguments: args,
      vx11Page: page,
      preRun: [prepareFiles],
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
