// The issue's archive as the reader reads it: its directory first, parts by range as reads
// need them, then the whole in order; reads of bytes not there yet sleep until they arrive.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {files, issuePath, kDirectoryBytes, notice, progress, showProgress} = parts;
  // A read this far beyond the arriving stream fetches its own part of the archive.
  const kStreamReach = 64 * 1024;
  const kPartBytes = 256 * 1024;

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

  // Reads a response's body into the archive until `end`, then lets the rest go unread.
  async function receiveUntil(response, end) {
    const reader = response.body.getReader();
    for (let at = 0; at < end;) {
      const {done, value} = await reader.read();
      if (done) return;
      writeArchive(value, at);
      at += value.length;
    }
    reader.cancel().catch(() => {});
  }

  // The archive's bytes from `start` on: a range where the server offers ranges, else the
  // whole file (which then counts as the stream). `partOnly` stops a whole file at `end`: the
  // start needs only the directory, and the whole follows, compressed, after the first prompt.
  async function fetchPart(start, end, partOnly = false) {
    const response = await fetch(files.issue, {headers: {Range: `bytes=${start}-${end - 1}`}});
    if (response.status === 206) {
      const range = /bytes (\d+)-/.exec(response.headers.get('Content-Range') || '');
      await receive(response, range ? Number(range[1]) : start);
    } else if (response.ok && partOnly) {
      await receiveUntil(response, end);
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
    parts.fetchWhole(files.issue).then((response) => {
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

  // The directory is fetched at once, beside the program: by a range, or from a server that
  // does not compress (and may send no ranges) as the site's copy of the issue's first bytes.
  const directory = (() => {
    if (location.protocol === 'file:' || !files.issue) return Promise.resolve();
    archiveBytes = new Uint8Array(files.issueSize);
    const end = Math.min(kDirectoryBytes, files.issueSize);
    const fromCopy = () => parts.fetchWhole(files.directory).then(
        (response) => (response.ok ? receive(response, 0) : fetchPart(0, end, true)));
    const fetched = parts.serverCompresses || !files.directory ? fetchPart(0, end, true) : fromCopy();
    return fetched.then(() => {
      progress.directory = kDirectoryBytes;
      showProgress();
      archiveArrived();
    });
  })();

  parts.directory = directory;
  parts.archiveBytes = () => archiveBytes;
  parts.fetchWaiting = () => fetchWaiters.length > 0;
  parts.streamWhole = streamWhole;
  // Calls `call` once the whole archive is there (at once if it is).
  parts.failedFetch = failedFetch;
  parts.whenArchiveComplete = (call) => {
    onArchive.push(call);
    archiveArrived();
  };
})();
