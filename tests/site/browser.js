// What the site's browser runs share: the built site served on localhost, and Debian's
// Chromium through playwright-core.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {chromium} = require('playwright-core');

const repo = path.resolve(__dirname, '..', '..');
const siteDir = path.resolve(process.env.VX11_SITE_DIR || path.join(repo, 'build', 'site'));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.wasm': 'application/wasm',
};

// Serves the site folder (GET only) until close(); resolves once it listens.
function serve(folder = siteDir) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (request.method !== 'GET' || !file.startsWith(root + path.sep)) {
      response.writeHead(405).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      });
      response.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

function findChromium() {
  if (process.env.VX11_CHROMIUM) return process.env.VX11_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH: apt-get install chromium');
}

// A fresh headless Chromium (`scale` device pixels to the CSS pixel); the sandbox is off only
// for root, where Chromium refuses it.
async function openBrowser(scale = 1) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vx11-site-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--force-color-profile=srgb',
           '--disable-font-subpixel-positioning', '--disable-lcd-text'],
    deviceScaleFactor: scale,
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

module.exports = {repo, siteDir, serve, openBrowser};
