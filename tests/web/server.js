// A tiny static file server for the page: one folder, GET and HEAD only, on localhost, with
// byte ranges and the folder's .br/.gz copies served as a real server would serve them.
// `node server.js FOLDER [PORT]` serves FOLDER until stopped; tests call serve() instead.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.xml': 'application/xml',
};

// Resolves with {url, requests, bytes, close()} once the server listens; `requests` counts the
// files served by name, `bytes` the body bytes sent. `options.ranges` false makes it a server
// that ignores Range headers, `options.compress` false one that never serves the .br/.gz copies
// for a name (a bare static server).
function serve(folder, port = 0, options = {}) {
  const root = path.resolve(folder);
  const requests = new Map();
  const served = {bytes: 0, ranges: 0};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if ((request.method !== 'GET' && request.method !== 'HEAD') || !file.startsWith(root)) {
      response.writeHead(405).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, {'Content-Type': types['.txt']}).end('not found');
        return;
      }
      requests.set(path.basename(file), (requests.get(path.basename(file)) || 0) + 1);
      const headers = {
        'Content-Type': types[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'Accept-Ranges': options.ranges === false ? 'none' : 'bytes',
        'Vary': 'Accept-Encoding',
      };
      const range = /^bytes=(\d+)-(\d*)$/.exec(request.headers.range || '');
      let status = 200;
      let body = file;
      let start = 0;
      let end = stat.size;
      if (range && options.ranges !== false) {
        start = Number(range[1]);
        end = Math.min(range[2] ? Number(range[2]) + 1 : stat.size, stat.size);
        if (start >= stat.size) {
          response.writeHead(416, {'Content-Range': `bytes */${stat.size}`}).end();
          return;
        }
        status = 206;
        served.ranges += 1;
        headers['Content-Range'] = `bytes ${start}-${end - 1}/${stat.size}`;
      } else if (options.compress !== false) {
        const accepted = request.headers['accept-encoding'] || '';
        for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
          if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
            headers['Content-Encoding'] = encoding;
            body = file + suffix;
            end = fs.statSync(body).size;
            break;
          }
        }
      }
      headers['Content-Length'] = end - start;
      response.writeHead(status, headers);
      if (request.method === 'HEAD' || end === start) {
        response.end();
        return;
      }
      served.bytes += end - start;
      fs.createReadStream(body, {start, end: end - 1}).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        served,
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections();
        }),
      });
    });
  });
}

module.exports = {serve};

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node server.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port || 8011)).then(({url}) => console.log(`serving ${folder} at ${url}`));
}
