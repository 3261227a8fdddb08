// The page in Debian's Firefox ESR: the first prompt, the prompts answered, an article opened
// and paged, the text view's dark scrollbars, a menu as a list of rows on a phone's screen, and
// the packed copies from a bare server.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {test} = require('node:test');
const puppeteer = require('puppeteer-core');

const {openFirefox} = require('../browsers/firefox.js');
const {serve} = require('./server.js');
const {serveBuiltPage, siteDir, siteFile} = require('./support.js');

const kWaitLimit = 30000;
const server = serveBuiltPage();

function waitForScreen(page, text) {
  return page.waitForFunction(
      (wanted) => typeof VX11 !== 'undefined' && VX11.sleepKind() === 'input' &&
          VX11.screenText().includes(wanted), {timeout: kWaitLimit, polling: 'raf'}, text);
}

test('Firefox: the first prompt, the menus and an article', async () => {
  const firefox = await openFirefox(puppeteer);
  try {
    const {page} = firefox;
    await page.goto(server.url);
    await waitForScreen(page, 'Mono vagy Színes mód?');
    for (const [key, next] of [['s', 'VGA vagy nem?'], ['n', 'Karakterkészlet'], ['1', 'LOGOUT']]) {
      await page.keyboard.press(key);
      await waitForScreen(page, next);
    }
    // The keys article: three rows up in the main menu, then five up in its menu.
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'Receptsarok: bitleves');
    for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
    await page.click('#bar [data-code="PageDown"]');
    await waitForScreen(page, 'Sor:   21');
    assert.equal(await page.evaluate(() => location.hash), '#cikk=69:21');
    // The text view shows the article, with scrollbars in the screen's dark colours.
    await page.click('#reader-button');
    const view = await page.evaluate(() => {
      const reader = document.getElementById('reader');
      return {text: reader.textContent, scrollbar: getComputedStyle(reader).scrollbarColor};
    });
    assert.match(view.text, /BILLENTYŰK ÉS EGÉRGOMBOK/);
    assert.notEqual(view.scrollbar, 'auto', 'the scrollbars have the page\'s colours');
    assert.deepEqual(firefox.problems, []);
  } finally {
    await firefox.close();
  }
});

test('Firefox: upright at 390 x 844, a menu is a list of rows and a click opens its row', async () => {
  const firefox = await openFirefox(puppeteer, {width: 390, height: 844});
  try {
    const {page} = firefox;
    await page.goto(server.url);
    for (const [text, key] of [['Mono vagy Színes mód?', 's'], ['VGA vagy nem?', 'n'],
                               ['Karakterkészlet', '1']]) {
      await waitForScreen(page, text);
      await page.keyboard.press(key);
    }
    await waitForScreen(page, 'LOGOUT');
    const rows = () => page.evaluate(() => [...document.querySelectorAll(
        '#menu-list.shown [role=option]')].map((row) => row.textContent.trim()));
    await page.waitForFunction(() => document.querySelector('#menu-list.shown [role=option]'),
                               {timeout: kWaitLimit, polling: 'raf'});
    const main = await rows();
    assert.equal(main[0], 'LOGIN');
    assert.equal(main.at(-1), 'LOGOUT');
    await page.click(`#menu-options [role=option]:nth-child(${main.indexOf('Vegyes savanyúság') + 1})`);
    await waitForScreen(page, 'Receptsarok: bitleves');
    await page.waitForFunction(() => document.getElementById('menu-heading').textContent ===
                                     'Vegyes savanyúság', {timeout: kWaitLimit, polling: 'raf'});
    assert.equal((await rows())[0], 'Receptsarok: bitleves');
    assert.deepEqual(firefox.problems, []);
  } finally {
    await firefox.close();
  }
});

test('Firefox: from a bare server the page unpacks the .gz copies itself', async () => {
  const bare = await serve(siteDir, 0, {ranges: false, compress: false});
  const firefox = await openFirefox(puppeteer);
  try {
    const {page} = firefox;
    await page.goto(bare.url);
    await waitForScreen(page, 'Mono vagy Színes mód?');
    for (const name of ['page.js', 'vx11.js', 'vx11.wasm']) {
      const file = path.basename(siteFile(name));
      assert.ok(bare.requests.has(file + '.gz'), `${name} came packed`);
      assert.ok(!bare.requests.has(file), `${name} did not come as it is`);
    }
    assert.deepEqual(firefox.problems, []);
  } finally {
    await firefox.close();
    await bare.close();
  }
});
