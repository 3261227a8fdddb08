// The site in Debian's Firefox ESR: the web font, the search without accents, and an article
// on a phone's width with no sideways scrolling where scrollbars take room.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test, before, after} = require('node:test');
const puppeteer = require('puppeteer-core');

const {openFirefox} = require('../browsers/firefox.js');
const {siteDir, serve} = require('./browser.js');

let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(siteDir, 'index.html')), `no site in ${siteDir}: run make site`);
  server = await serve();
});

after(async () => {
  await server?.close();
});

test('Firefox: the font, the search and an article on a phone', async () => {
  const firefox = await openFirefox(puppeteer, {width: 390, height: 844});
  try {
    const {page} = firefox;
    await page.goto(server.url + 'hajos.html');
    await page.evaluate(() => document.fonts.ready);
    assert.ok(await page.evaluate(() => document.fonts.check('16px "VX11 Font 4"')));
    const sizes = await page.evaluate(() => ({
      view: document.documentElement.clientWidth,
      page: document.documentElement.scrollWidth,
      right: Math.max(...[...document.querySelector('.wrapped').children]
          .map((e) => e.getBoundingClientRect().right)),
    }));
    assert.ok(sizes.page <= sizes.view && sizes.right <= sizes.view, JSON.stringify(sizes));
    for (const query of ['orult', 'őrült']) {
      await page.goto(server.url + 'kereses.html?q=' + encodeURIComponent(query));
      await page.waitForFunction(() => document.querySelectorAll('#results a').length > 0);
      const links = await page.evaluate(
          () => [...document.querySelectorAll('#results a')].map((a) => a.getAttribute('href').split('#')[0]));
      assert.ok(links.includes('kaland.html'), `${query}: ${links}`);
    }
    assert.deepEqual(firefox.problems, []);
  } finally {
    await firefox.close();
  }
});
