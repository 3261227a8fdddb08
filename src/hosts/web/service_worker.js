// The page's offline copy: one version's files in one cache, filled whole before that version
// takes over, so a page never mixes two versions. The archive's ranges are cut from the copy.
'use strict';

const files = @VX11_FILES@;
const cacheName = 'vx11-' + files.version;
const kept = ['./', 'manifest.webmanifest', files.page, files.program, files.wasm, files.icon]
                 .concat(files.issue ? [files.issue] : []);

// From a server that does not compress (the page says so), the scripts, the WebAssembly and
// the issue come as their .gz copies and are unpacked here.
const packed = new URL(location.href).searchParams.has('gz') &&
    typeof DecompressionStream !== 'undefined';
const large = [files.page, files.program, files.wasm, files.issue].filter(Boolean);

function typeOf(name) {
  if (name.endsWith('.js')) return 'text/javascript';
  return name.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
}

async function unpacked(name) {
  const response = await fetch(name + '.gz');
  if (!response.ok) return fetch(name);
  if (/gzip/i.test(response.headers.get('Content-Encoding') || '')) return response;
  const bytes = await new Response(response.body.pipeThrough(new DecompressionStream('gzip')))
                    .arrayBuffer();
  return new Response(bytes, {headers: {'Content-Type': typeOf(name)}});
}

async function fill(cache) {
  const plain = packed ? kept.filter((name) => !large.includes(name)) : kept;
  await cache.addAll(plain);
  if (!packed) return;
  for (const name of large) {
    const response = await unpacked(name);
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    await cache.put(name, response);
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then(fill));
});

// The old version's files go once no page of it is left.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith('vx11-') && name !== cacheName)
          .map((name) => caches.delete(name)))));
});

// The page itself (its folder or its index.html, with any query) and the files above answer
// from the copy; every other address in the folder is the server's.
const scope = new URL(self.registration.scope);
const ownFiles = new Set(kept.map((name) => new URL(name, scope).href));
function isThePage(url) {
  return url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
}

async function fromCache(request, url) {
  const cache = await caches.open(cacheName);
  const isPage = isThePage(url);
  const cached = await cache.match(isPage ? './' : request, {ignoreSearch: isPage});
  if (!cached) return fetch(request);
  const range = /^bytes=(\d+)-(\d*)$/.exec(request.headers.get('Range') || '');
  if (!range) return cached;
  const whole = new Uint8Array(await cached.arrayBuffer());
  const start = Number(range[1]);
  const end = Math.min(range[2] ? Number(range[2]) + 1 : whole.length, whole.length);
  if (start >= whole.length) {
    return new Response(null, {status: 416, headers: {'Content-Range': `bytes */${whole.length}`}});
  }
  return new Response(whole.slice(start, end), {
    status: 206,
    headers: {
      'Content-Type': cached.headers.get('Content-Type') || 'application/octet-stream',
      'Content-Range': `bytes ${start}-${end - 1}/${whole.length}`,
      'Content-Length': String(end - start),
    },
  });
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin) return;
  if (!isThePage(url) && (url.search || !ownFiles.has(url.href))) return;
  event.respondWith(fromCache(event.request, url));
});
