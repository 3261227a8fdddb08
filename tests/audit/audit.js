// Lighthouse and axe on the reader's page (its first prompt, an open article and the main menu
// on a phone held upright) and on the site (the contents and an article), in Debian's Chromium:
// the scores and the rules that fail are printed, never asserted (not a test). `make web-audit`.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const {serve} = require('../web/server.js');

const repo = path.resolve(__dirname, '..', '..');
const webDir = path.resolve(process.env.VX11_WEB_DIR || path.join(repo, 'build', 'web'));
const siteDir = path.resolve(process.env.VX11_SITE_DIR || path.join(repo, 'build', 'site'));
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const kWaitLimit = 30000;

function findChromium() {
  if (process.env.VX11_CHROMIUM) return process.env.VX11_CHROMIUM;
  for (const candidate of ['/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium: apt-get install chromium');
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vx11-audit-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args: ['--disable-gpu', '--no-first-run', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  return {browser, close: async () => {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }};
}

// The reader's screen showing `text` while it waits for input.
function screenShows(page, text) {
  return page.waitForFunction(
      (wanted) => typeof VX11 !== 'undefined' && VX11.sleepKind() === 'input' &&
          VX11.screenText().includes(wanted), {timeout: kWaitLimit}, text);
}

// axe's violations on the page as it is now: "rule (count)" each.
async function axe(page) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((v) => `${v.id} (${v.nodes.length})`);
}

async function lighthouseScores(url, formFactor) {
  const {default: lighthouse} = await import('lighthouse');
  const {browser, close} = await launch();
  try {
    const page = await browser.newPage();
    const desktop = formFactor === 'desktop';
    const flags = {
      output: 'json', logLevel: 'error', formFactor,
      screenEmulation: desktop ?
          {mobile: false, width: 1350, height: 940, deviceScaleFactor: 1, disabled: false} :
          {mobile: true, width: 412, height: 823, deviceScaleFactor: 1.75, disabled: false},
      throttlingMethod: 'simulate',
    };
    const {lhr} = await lighthouse(url, flags, undefined, page);
    const scores = Object.values(lhr.categories)
        .map((c) => `${c.title} ${Math.round((c.score || 0) * 100)}`).join(', ');
    const failing = Object.values(lhr.audits)
        .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode === 'binary')
        .map((a) => a.id);
    return `${scores}${failing.length ? `; below: ${failing.join(', ')}` : ''}`;
  } finally {
    await close();
  }
}

async function main() {
  const report = [];
  const web = await serve(webDir);
  for (const formFactor of ['mobile', 'desktop']) {
    report.push(`Lighthouse, the page, ${formFactor}: ${await lighthouseScores(web.url, formFactor)}`);
  }
  const {browser, close} = await launch();
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600});
  await page.goto(web.url);
  await screenShows(page, 'Mono vagy Színes mód?');
  report.push(`axe, the page at the first prompt: ${(await axe(page)).join(', ') || 'no violations'}`);
  for (const key of ['s', 'n', '1']) await page.keyboard.press(key);
  await screenShows(page, 'LOGOUT');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await screenShows(page, 'Receptsarok: bitleves');
  for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await screenShows(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
  await page.click('#reader-button');
  report.push(`axe, the page with an article as text: ${(await axe(page)).join(', ') || 'no violations'}`);
  // A phone held upright: the main menu as a list of rows (the answers are remembered now).
  const phone = await browser.newPage();
  await phone.setViewport({width: 390, height: 844, isMobile: true, hasTouch: true});
  await phone.goto(web.url);
  await screenShows(phone, 'LOGOUT');
  await phone.waitForSelector('#menu-list.shown [role=option]', {timeout: kWaitLimit});
  report.push(`axe, the page's main menu on a phone held upright: ${
      (await axe(phone)).join(', ') || 'no violations'}`);
  await close();
  await web.close();

  if (fs.existsSync(path.join(siteDir, 'index.html'))) {
    const site = await serve(siteDir);
    for (const file of ['index.html', 'hajos.html']) {
      report.push(`Lighthouse, the site's ${file}, mobile: ${
          await lighthouseScores(site.url + file, 'mobile')}`);
      const {browser: b, close: done} = await launch();
      const p = await b.newPage();
      await p.goto(site.url + file);
      report.push(`axe, the site's ${file}: ${(await axe(p)).join(', ') || 'no violations'}`);
      await done();
    }
    await site.close();
  } else {
    report.push(`no site in ${siteDir} (make site): the site is left out`);
  }
  console.log(report.join('\n'));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
