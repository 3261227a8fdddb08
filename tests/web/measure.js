// Measurements of the web page (not a test): the files' sizes, the time to the first prompt
// and the bytes on the wire before it, and the CPU time of Chromium's renderer while the
// reader is idle, frame-paced and hidden.
// It drives Chromium over the DevTools protocol itself, since playwright keeps its pages
// visible; hiding is a second tab in front of the page's.
'use strict';

const {spawn, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

// Node.js 20 has its WebSocket client behind a flag.
if (typeof WebSocket === 'undefined' && !process.execArgv.includes('--experimental-websocket')) {
  const run = spawnSync(process.execPath, ['--experimental-websocket', ...process.argv.slice(1)],
                        {stdio: 'inherit'});
  process.exit(run.status ?? 1);
}

const {serve} = require('./server.js');
const {requireBuilt, siteDir, siteFile} = require('./support.js');

const kLoads = 5;
const kWindowMs = 10000;
// Time for the engine to finish optimising the program in the background before a window.
const kSettleMs = 10000;
const kChromium = process.env.VX11_CHROMIUM || 'chromium';
// What the first prompt may cost on any server: bytes on the wire, the page's and its service
// worker's together.
const kGoalBytes = 300000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The browsers still running, ended on an error too.
const running = new Set();

function kib(bytes) {
  return (bytes / 1024).toFixed(1) + ' KiB';
}

function kb(bytes) {
  return (bytes / 1000).toFixed(1) + ' KB';
}

// Every file of the site with its compressed copies' sizes, and the page as a browser fetches
// it (everything but the copies), gzipped and brotli'd.
function sizes() {
  const lines = [];
  const total = {raw: 0, gz: 0, br: 0};
  const files = ['index.html', 'page.js', 'vx11.js', 'vx11.wasm', 'VX11.DAT', 'VX11.dir',
                 'service_worker.js', 'manifest.webmanifest', 'icon.svg'].map(siteFile);
  for (const file of files) {
    const size = (name) => (fs.existsSync(name) ? fs.statSync(name).size : 0);
    const raw = size(file);
    const gz = size(file + '.gz');
    const br = size(file + '.br');
    total.raw += raw;
    total.gz += gz;
    total.br += br;
    lines.push(`  ${path.basename(file).padEnd(26)} ${kib(raw).padStart(10)}  (gzip ${kib(gz)}, br ${
        kib(br)})`);
  }
  lines.push(`  the whole page: ${kib(total.raw)}, gzip ${kib(total.gz)}, br ${kib(total.br)}`);
  return lines;
}

// One Chromium with a new profile, and a DevTools session on its page.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vx11-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--window-size=800,600',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank',
  ];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const child = spawn(kChromium, args, {stdio: ['ignore', 'ignore', 'pipe']});
  running.add(child);
  child.on('exit', () => running.delete(child));
  const endpoint = await new Promise((resolve, reject) => {
    let said = '';
    child.stderr.on('data', (data) => {
      said += data;
      const found = said.match(/DevTools listening on (ws:\S+)/);
      if (found) resolve(found[1]);
    });
    child.on('exit', () => reject(new Error('chromium ended: ' + said)));
  });
  const socket = new WebSocket(endpoint);
  await new Promise((resolve) => socket.addEventListener('open', resolve));
  let lastId = 0;
  const waiting = new Map();
  // Events of every session: listeners(params, sessionId) by method.
  const listeners = new Map();
  socket.addEventListener('message', (event) => {
    const message = JSON.parse(event.data);
    if (message.id && waiting.has(message.id)) {
      waiting.get(message.id)(message);
      waiting.delete(message.id);
    } else if (message.method) {
      for (const listener of listeners.get(message.method) || []) {
        listener(message.params, message.sessionId);
      }
    }
  });
  const on = (method, listener) => listeners.set(method, [...(listeners.get(method) || []), listener]);
  const send = (method, params = {}, sessionId = undefined) => new Promise((resolve, reject) => {
    const id = ++lastId;
    waiting.set(id, (m) => (m.error ? reject(new Error(method + ': ' + m.error.message)) :
                                      resolve(m.result)));
    socket.send(JSON.stringify({id, method, params, sessionId}));
  });
  let targetId;
  while (!targetId) {
    const {targetInfos} = await send('Target.getTargets');
    targetId = targetInfos.find((t) => t.type === 'page')?.targetId;
    if (!targetId) await sleep(20);
  }
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  const page = (method, params) => send(method, params, sessionId);
  const evaluate = async (expression) =>
    (await page('Runtime.evaluate', {expression, returnByValue: true})).result.value;
  return {
    child, profile, send, on, page, evaluate, targetId,
    close: async () => {
      const ended = new Promise((resolve) => child.on('exit', resolve));
      await send('Browser.close').catch(() => child.kill());
      await ended;
      socket.close();
      // Its helpers may still be writing into the profile for a moment.
      for (let attempt = 0;; ++attempt) {
        try {
          fs.rmSync(profile, {recursive: true, force: true});
          break;
        } catch (error) {
          if (attempt === 20) throw error;
          await sleep(100);
        }
      }
    },
  };
}

async function until(browser, expression) {
  for (const started = Date.now(); Date.now() - started < 30000; await sleep(20)) {
    if (await browser.evaluate(expression).catch(() => false)) return;
  }
  throw new Error('never: ' + expression);
}

const screenShows = (text) =>
  `typeof VX11 !== 'undefined' && VX11.sleepKind() === 'input' && ` +
  `VX11.screenText().includes(${JSON.stringify(text)})`;

async function type(browser, character) {
  const code = /[a-z]/.test(character) ? 'Key' + character.toUpperCase() : 'Digit' + character;
  for (const type of ['keyDown', 'keyUp']) {
    await browser.page('Input.dispatchKeyEvent', {type, key: character, code, text: character});
  }
}

// The renderer processes of this browser's pages, not of its own user interface (Chromium's
// children rewrite their command lines).
function renderers(browser) {
  const all = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      all.push({
        pid: Number(entry),
        ppid: Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]),
        cmdline: fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').replaceAll('\0', ' '),
      });
    } catch {
      // gone meanwhile
    }
  }
  const family = new Set([browser.child.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of all) {
      if (!family.has(p.pid) && family.has(p.ppid)) {
        family.add(p.pid);
        grew = true;
      }
    }
  }
  return all
      .filter((p) => family.has(p.pid) && p.cmdline.includes('--type=renderer') &&
                     !p.cmdline.includes('--top-chrome-webui'))
      .map((p) => p.pid);
}

function cpuTicks(pids) {
  let total = 0;
  for (const pid of pids) {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    total += Number(fields[11]) + Number(fields[12]);  // user and system time, 1/100 s
  }
  return total;
}

async function load(browser) {
  await sleep(kSettleMs);
  const pids = renderers(browser);
  const ticks = cpuTicks(pids);
  const wakes = await browser.evaluate('VX11.wakes');
  const started = Date.now();
  await sleep(kWindowMs);
  const seconds = (Date.now() - started) / 1000;
  return `${((cpuTicks(pids) - ticks) / seconds).toFixed(1)} % of a core, ${
      (((await browser.evaluate('VX11.wakes')) - wakes) / seconds).toFixed(1)} wakes/s`;
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[sorted.length >> 1].toFixed(0)} ms (${sorted[0].toFixed(0)} .. ${
      sorted.at(-1).toFixed(0)})`;
}

// The bytes of every request over the network, the page's and its service worker's, as they
// arrive: `bytesBefore(ms)` sums those that came within `ms` of the navigation's start, by file.
async function watchNetwork(browser) {
  const conditions = {
    offline: false, latency: 562.5, downloadThroughput: 1.6e6 / 8 * 0.9,
    uploadThroughput: 750e3 / 8 * 0.9,
  };
  const requests = new Map();
  let navigationStart = null;
  let latest = 0;
  const request = (params, session) => {
    const key = `${session} ${params.requestId}`;
    if (!requests.has(key)) requests.set(key, {url: '', parts: [], finished: null});
    latest = Math.max(latest, params.timestamp);
    return requests.get(key);
  };
  browser.on('Network.requestWillBeSent', (params, session) => {
    request(params, session).url = params.request.url;
    if (params.type === 'Document' && navigationStart === null) navigationStart = params.timestamp;
  });
  // The headers, then the body's parts; the total once it has all come.
  browser.on('Network.responseReceived', (params, session) => {
    request(params, session).parts.push([params.timestamp, params.response.encodedDataLength || 0]);
  });
  browser.on('Network.dataReceived', (params, session) => {
    request(params, session).parts.push([params.timestamp, params.encodedDataLength]);
  });
  browser.on('Network.loadingFinished', (params, session) => {
    request(params, session).finished = [params.timestamp, params.encodedDataLength];
  });
  // A service worker's own fetches: its session is attached as it starts.
  browser.on('Target.attachedToTarget', (params) => {
    if (params.targetInfo.type !== 'service_worker') return;
    browser.send('Network.enable', {}, params.sessionId)
        .then(() => browser.send('Network.emulateNetworkConditions', conditions, params.sessionId))
        .catch(() => {});
  });
  await browser.send('Target.setAutoAttach',
                     {autoAttach: true, waitForDebuggerOnStart: false, flatten: true});
  await browser.page('Network.enable');
  await browser.page('Network.emulateNetworkConditions', conditions);
  return {
    bytesBefore: async (ms) => {
      const end = navigationStart + ms / 1000;
      // Until the network has told of what came after that moment (the whole issue follows the
      // first prompt), or for five seconds at most.
      for (const started = Date.now(); latest <= end && Date.now() - started < 5000;) await sleep(20);
      const files = new Map();
      let total = 0;
      for (const {url, parts, finished} of requests.values()) {
        const bytes = finished && finished[0] <= end ?
            finished[1] :
            parts.filter(([time]) => time <= end).reduce((sum, [, n]) => sum + n, 0);
        if (!bytes) continue;
        const name = new URL(url).pathname.replace(/^.*\//, '').replace(/\.[0-9a-f]{12}\./, '.') ||
            'index.html';
        files.set(name, (files.get(name) || 0) + bytes);
        total += bytes;
      }
      return {total, files: [...files]};
    },
  };
}

async function main() {
  requireBuilt();
  const server = await serve(siteDir);
  const report = ['sizes:', ...sizes()];

  // A new profile each time: nothing cached, the program compiled afresh.
  const times = [];
  for (let i = 0; i < kLoads; ++i) {
    const browser = await launch();
    await browser.page('Page.navigate', {url: server.url});
    await until(browser, screenShows('Mono vagy Színes mód?'));
    times.push(await browser.evaluate('VX11.timing.firstWait'));
    await browser.close();
  }
  report.push(`first prompt after navigation, ${kLoads} fresh profiles: ${spread(times)}`);

  // Chromium's slow 4G profile: the time to the first prompt and the bytes on the wire by then
  // (the page's and its service worker's), from a server that compresses and sends ranges, and
  // from a bare one that does neither.
  const bare = await serve(siteDir, 0, {ranges: false, compress: false});
  const slow = [];
  for (const [what, url] of [['tuned server', server.url], ['bare server', bare.url]]) {
    const slowTimes = [];
    const slowBytes = [];
    let files;
    for (let i = 0; i < kLoads; ++i) {
      const browser = await launch();
      const network = await watchNetwork(browser);
      await browser.page('Page.navigate', {url});
      await until(browser, screenShows('Mono vagy Színes mód?'));
      const firstWait = await browser.evaluate('VX11.timing.firstWait');
      slowTimes.push(firstWait);
      const before = await network.bytesBefore(firstWait);
      slowBytes.push(before.total);
      files = before.files;
      await browser.close();
    }
    const bytes = slowBytes.sort((a, b) => a - b)[kLoads >> 1];
    slow.push([what, spread(slowTimes), bytes, files]);
  }
  await bare.close();
  report.push('slow 4G (562.5 ms a request, 1.6 Mbit/s), first prompt and bytes on the wire by ' +
              `then (the page's and its service worker's; the goal: at most ${kGoalBytes} bytes):`);
  for (const [what, time, bytes, files] of slow) {
    report.push(`  ${what.padEnd(13)} ${time}, ${bytes} bytes (${kb(bytes)}, ${kib(bytes)}), ${
        bytes <= kGoalBytes ? 'within' : 'over'} the goal`);
    report.push(`    last load: ${files.map(([name, n]) => `${name} ${n}`).join(', ')}`);
  }

  const browser = await launch();
  await browser.page('Page.navigate', {url: server.url});
  await until(browser, screenShows('Mono vagy Színes mód?'));
  report.push(`renderer at the first prompt (the cursor blinks): ${await load(browser)}`);

  // Another tab in front hides the page; the blink stops until it is shown again.
  const other = await browser.send('Target.createTarget', {url: 'about:blank', newWindow: false});
  await until(browser, 'document.visibilityState === "hidden"');
  report.push(`renderer hidden at the first prompt: ${await load(browser)}`);
  const wakes = await browser.evaluate('VX11.wakes');
  await browser.send('Target.closeTarget', {targetId: other.targetId});
  await until(browser, `document.visibilityState === "visible" && VX11.wakes > ${wakes}`);
  report.push('shown again, the blink goes on');

  for (const key of ['s', 'n', '1']) await type(browser, key);
  await until(browser, screenShows('LOGOUT'));
  report.push(`renderer idle in the main menu: ${await load(browser)}`);

  // A button held on the background: the reader polls the driver at the frame rate.
  const box = await browser.evaluate(
      'JSON.stringify(document.getElementById("display").getBoundingClientRect())');
  const {x, y, height} = JSON.parse(box);
  const at = {x: x + 10, y: y + height - 8, button: 'left', clickCount: 1};
  await browser.page('Input.dispatchMouseEvent', {type: 'mouseMoved', ...at});
  await browser.page('Input.dispatchMouseEvent', {type: 'mousePressed', ...at});
  await until(browser, 'VX11.sleepKind() === "frame"');
  report.push(`renderer with a button held (frame-paced): ${await load(browser)}`);
  await browser.page('Input.dispatchMouseEvent', {type: 'mouseReleased', ...at});
  await until(browser, screenShows('LOGOUT'));
  await browser.close();
  await server.close();
  console.log(report.join('\n'));
}

main().catch((error) => {
  console.error(error);
  for (const child of running) child.kill();
  process.exit(1);
});
