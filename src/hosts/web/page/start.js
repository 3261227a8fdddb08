// The program's run: the files before it, the program and its WebAssembly loaded with their
// progress shown, what follows the first prompt, its end, and the page's start.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$, files, issueFolder, issuePath, keptFiles, mousePresent, notice, params, progress,
         showProgress} = parts;

  // Before the run: the archive (as far as it has arrived) and the kept files into the
  // in-memory file system.
  function prepareFiles() {
    Module.addRunDependency('vx11-issue');
    parts.directory.catch((error) => {
      parts.failedFetch(error);
      page.printed.push(String(error.message || error));
    }).finally(() => {
      Module.FS.mkdirTree(issueFolder);
      const archiveBytes = parts.archiveBytes();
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

  // Once the reader is up: the rest of the archive, then the offline copy; the site's map.
  function whenSettled() {
    parts.streamWhole();
    parts.loadSiteMap();
    parts.whenArchiveComplete(() => {
      if ('serviceWorker' in navigator && files.version) {
        // From a server that does not compress, the worker fetches the .gz copies too.
        const worker = 'service_worker.js' + (parts.serverCompresses ? '' : '?gz');
        navigator.serviceWorker.register(worker).catch(() => {});
      }
    });
  }
  parts.whenSettled = whenSettled;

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

  // The program's script and its WebAssembly, asked for beside the page's script (index.html);
  // the WebAssembly is read here so that its progress shows.
  const programScript = window.VX11_LOAD.program;
  const wasmResponse = window.VX11_LOAD.wasm;

  function loadProgram() {
    programScript.then((address) => {
      const script = document.createElement('script');
      script.src = address;
      script.async = true;
      script.onload = () => {
        progress.program = files.programSize || 0;
        showProgress();
      };
      script.onerror = () => notice('A program nem tölthető le. Frissítsd a lapot.');
      document.body.appendChild(script);
    });
  }

  function instantiateWasm(imports, done) {
    wasmResponse.then((response) => {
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
    for (const arg of given.length ? given : parts.keptAnswers()) args.push(arg);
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


  function connect() {
    parts.attachScreen();
    const canvas = parts.canvas;
    if (mousePresent) canvas.style.cursor = 'none';  // the driver draws its own pointer
    showProgress();
    if (location.protocol === 'file:') {
      $('loading').textContent =
          'Ez a lap nem nyitható meg fájlként (file://): a böngésző így nem tölti be a ' +
          'programot. Indíts egy webszervert a mappában (például: python3 -m http.server), ' +
          'és nyisd meg a címét.';
      return;
    }
    parts.connectInput();
    parts.connectControls();
    parts.connectGuide();
    parts.connectContrast();

    // Leaving the page ends the reader as "LOGOUT" does, so that it saves its bookmarks; it
    // runs to its end right here, and the files go to the storage before the page is gone.
    window.addEventListener('pagehide', () => {
      if (page.running && Module._vx11_close()) parts.wake();
    });
    // A page brought back from the back-forward cache has no reader left: start it again.
    window.addEventListener('pageshow', (event) => {
      if (event.persisted) location.reload();
    });
    canvas.focus();
    loadProgram();
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', connect);
  } else {
    connect();
  }
})();

// The page as the tests and the console see it, and the program's settings.
const VX11 = pageParts.page;
var Module = VX11.start();
