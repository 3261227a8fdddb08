// What the browser tests share: the built page and the native program, Debian's Chromium
// through playwright-core, waits on the reader's screen and the upright menu list, headless runs
// and picture comparison.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before} = require('node:test');
const {chromium} = require('playwright-core');

const {serve} = require('./server.js');

const repo = path.resolve(__dirname, '..', '..');
// The page as `make web` leaves it, and the native program for the headless host's dumps.
const siteDir = path.resolve(process.env.VX11_WEB_DIR || path.join(repo, 'build', 'web'));
const nativeVx11 =
    path.resolve(process.env.VX11_NATIVE || path.join(repo, 'build', 'release', 'vx11'));
// Generous, since a slow machine must not fail a test; each wait ends as soon as it is met.
const kWaitLimit = 20000;

// The site's file of a kind: its fixed name, or its name with the content's hash
// ("vx11.wasm" is vx11.HASH.wasm).
function siteFile(name) {
  const dot = name.lastIndexOf('.');
  const pattern = new RegExp(`^${name.slice(0, dot)}\\.[0-9a-f]{12}\\${name.slice(dot)}$`);
  const found = fs.existsSync(siteDir) &&
      (fs.existsSync(path.join(siteDir, name)) ? name :
                                                   fs.readdirSync(siteDir).find((f) => pattern.test(f)));
  assert.ok(found, `${name} is missing in ${siteDir}: run make web (or set VX11_WEB_DIR)`);
  return path.join(siteDir, found);
}

function requireBuilt() {
  for (const name of ['index.html', 'service_worker.js', 'page.js', 'vx11.js', 'vx11.wasm',
                      'VX11.DAT']) {
    siteFile(name);
  }
}

// The built page, served to the tests of the file that calls this: started before them, once
// the page is known to be built, and closed after them. The result stands for the server
// (`url`, `requests` and the rest) while they run.
function serveBuiltPage() {
  let server = null;
  before(async () => {
    requireBuilt();
    server = await serve(siteDir);
  });
  after(async () => {
    if (server) await server.close();
  });
  return new Proxy({}, {get: (target, name) => server[name]});
}

// The Chromium on PATH (Debian's package installs /usr/bin/chromium).
function findChromium() {
  if (process.env.VX11_CHROMIUM) return process.env.VX11_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH: apt-get install chromium');
}

const kChromiumFlags = [
  '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--force-color-profile=srgb',
];

// A fresh Chromium with a new empty profile; the sandbox is only turned off for root, where
// Chromium refuses to start with it.
async function openBrowser(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vx11-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: options.headless !== false,
    chromiumSandbox: process.getuid?.() !== 0,
    args: options.headless === false ? kChromiumFlags.slice(1) : kChromiumFlags,
    viewport: options.viewport || {width: 800, height: 600},
    deviceScaleFactor: options.deviceScaleFactor || 1,
    isMobile: Boolean(options.isMobile),
    hasTouch: Boolean(options.hasTouch),
    acceptDownloads: true,
    javaScriptEnabled: options.javaScriptEnabled !== false,
  });
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  return {
    context,
    page,
    profile,
    problems,
    close: async () => {
      await context.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Waits until the reader shows `text` somewhere on its text page and sleeps until input, so
// the screen is the settled one.
async function waitForScreen(page, text) {
  try {
    await page.waitForFunction(
        (wanted) => typeof VX11 !== 'undefined' && VX11.sleepKind() === 'input' &&
            VX11.screenText().includes(wanted), text,
        {timeout: kWaitLimit, polling: 'raf'});
  } catch (error) {
    const [state, shown] = await page.evaluate(() => [VX11.sleepKind(), VX11.screenText()])
        .catch(() => ['', '(no page)']);
    throw new Error(`the screen never showed "${text}"; the reader is ${state}, it shows:\n${shown}`);
  }
}

function screenText(page) {
  return page.evaluate(() => VX11.screenText());
}

async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// The three start-up prompts: colour display, VGA or not, character set.
async function answerPrompts(page, display = 's', vga = 'n', charset = '1') {
  await waitForScreen(page, 'Mono vagy Színes mód?');
  await press(page, display);
  await waitForScreen(page, 'VGA vagy nem?');
  await press(page, vga);
  await waitForScreen(page, 'Karakterkészlet[1,2,3,4]?');
  await press(page, charset);
}

// Runs the native program's headless host on a fresh copy of the issue; returns the folder
// (for the dumps and files it wrote).
function runHeadless(scriptLines, args = []) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vx11-headless-'));
  fs.copyFileSync(siteFile('VX11.DAT'), path.join(folder, 'VX11.DAT'));
  const script = path.join(folder, 'script.txt');
  fs.writeFileSync(script, scriptLines.map((line) => line.replaceAll('@', folder)).join('\n') +
                   '\n');
  try {
    execFileSync(nativeVx11, ['--frontend=headless', `--dir=${folder}`, `--script=${script}`,
                              ...args], {stdio: ['ignore', 'ignore', 'pipe']});
  } catch (error) {
    // A script that ends while the reader still waits for input ends the run with 125.
    if (error.status !== 125) throw error;
  }
  return folder;
}

// Compares two PNG images pixel by pixel in the page (the browser decodes them).
function comparePngs(page, first, second) {
  return page.evaluate(async ([a, b]) => {
    const decode = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                             {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = await Promise.all([decode(a), decode(b)]);
    let differing = 0;
    if (x.width === y.width && x.height === y.height) {
      for (let i = 0; i < x.data.length; i += 4) {
        if (x.data[i] !== y.data[i] || x.data[i + 1] !== y.data[i + 1] ||
            x.data[i + 2] !== y.data[i + 2]) {
          ++differing;
        }
      }
    }
    return {first: [x.width, x.height], second: [y.width, y.height], differing};
  }, [first.toString('base64'), second.toString('base64')]);
}

// The kept file's bytes as the page stored them, or null.
function storedFile(page, name) {
  return page.evaluate((wanted) => {
    const bytes = VX11.keptFile(wanted);
    return bytes ? Array.from(bytes) : null;
  }, name);
}

// Runs `body` with a fresh browser ({page, context, problems, ...}), then checks that the page
// raised no errors.
async function withBrowser(body, options = {}) {
  const browser = await openBrowser(options);
  try {
    await body(browser);
    assert.deepEqual(browser.problems, [], 'the page raised errors');
  } finally {
    await browser.close();
  }
}

// From the main menu (LOGIN highlighted) to the article "Billentyűk és egérgombok" (table row
// 69) of the "Vegyes savanyúság" menu: three rows up (wrapping past the top), then five up there.
async function openKeysArticle(page) {
  await waitForScreen(page, 'LOGOUT');
  await press(page, 'ArrowUp', 'ArrowUp', 'ArrowUp', 'Enter');
  await waitForScreen(page, 'Receptsarok: bitleves');
  await press(page, 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'Enter');
  await waitForScreen(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
}

// The menu list a phone held upright shows over the screen: whether it is shown, its heading, its
// rows (text, height, font size, whether lit) and what lies at the screen's middle.
function menuList(page) {
  return page.evaluate(() => {
    const list = document.getElementById('menu-list');
    const screen = document.getElementById('screen').getBoundingClientRect();
    const middle = document.elementFromPoint(screen.left + screen.width / 2,
                                             screen.top + screen.height / 2);
    return {
      shown: list.classList.contains('shown') && list.checkVisibility(),
      heading: document.getElementById('menu-heading').textContent,
      rows: [...list.querySelectorAll('[role=option]')].map((row) => ({
        text: row.textContent.trim(),
        height: row.getBoundingClientRect().height,
        fontSize: parseFloat(getComputedStyle(row).fontSize),
        lit: row.getAttribute('aria-selected') === 'true',
      })),
      atMiddle: middle ? middle.closest('#menu-list') ? 'list' : middle.id : null,
    };
  });
}

// Waits until the menu list is as `wanted` says (shown, heading, the lit row's text).
async function awaitMenuList(page, wanted) {
  let seen;
  for (let tries = 0; tries < 400; ++tries) {
    seen = await menuList(page);
    const lit = (seen.rows.find((row) => row.lit) || {}).text;
    if (seen.shown === wanted.shown && (wanted.heading === undefined || seen.heading === wanted.heading) &&
        (wanted.lit === undefined || lit === wanted.lit)) {
      return seen;
    }
    await page.waitForTimeout(25);
  }
  assert.fail(`the menu list is ${JSON.stringify(seen)}, not ${JSON.stringify(wanted)}`);
}

module.exports = {
  answerPrompts,
  awaitMenuList,
  comparePngs,
  menuList,
  nativeVx11,
  openBrowser,
  openKeysArticle,
  press,
  requireBuilt,
  runHeadless,
  screenText,
  serveBuiltPage,
  siteDir,
  siteFile,
  storedFile,
  waitForScreen,
  withBrowser,
};
