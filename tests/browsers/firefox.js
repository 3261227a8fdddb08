// Debian's Firefox ESR for the browser tests, driven over WebDriver BiDi by puppeteer-core
// (which the caller passes in, from its own node_modules): a fresh profile each time.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

function findFirefox() {
  if (process.env.VX11_FIREFOX) return process.env.VX11_FIREFOX;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['firefox-esr', 'firefox']) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no firefox-esr on PATH: apt-get install firefox-esr');
}

// Resolves with {browser, page, problems, close()}; `problems` collects the page's errors.
// `prefs` are Firefox preferences for this profile (classic scrollbars, say).
async function openFirefox(puppeteer, {width = 800, height = 600, prefs = {}} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vx11-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: findFirefox(),
    headless: true,
    userDataDir: profile,
    protocol: 'webDriverBiDi',
    defaultViewport: {width, height},
    extraPrefsFirefox: prefs,
  });
  const [page] = await browser.pages();
  await page.setViewport({width, height});  // the first page does not take the default
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  return {
    browser,
    page,
    problems,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

module.exports = {openFirefox};
