// The site in Debian's Firefox ESR: the web font, the search without accents, and every page
// on a phone's width with no sideways scrolling where scrollbars are always drawn.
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

// The pages the contents link, and the contents themselves.
async function sitePages(page) {
  await page.goto(server.url + 'index.html');
  const links = await page.evaluate(
      () => [...document.querySelectorAll('.toc a')].map((a) => a.getAttribute('href')));
  return ['index.html', ...new Set(links)];
}

// Where scrollbars are always drawn they take the page's room: the 80 columns are measured
// from their frame, not from the window (which counts the scrollbar), and the wrapped lines
// break inside it. With JavaScript the narrow pages wrap; without it they show the columns.
test('Firefox with drawn scrollbars: no page and no frame scrolls sideways at 390 px', async () => {
  const wide = [];
  for (const javascript of [true, false]) {
    const firefox = await openFirefox(puppeteer, {
      width: 390,
      height: 844,
      prefs: {'widget.gtk.overlay-scrollbars.enabled': false, 'javascript.enabled': javascript},
    });
    try {
      const {page} = firefox;
      const pages = await sitePages(page);
      assert.ok(pages.length > 40, pages.join(' '));
      for (const file of pages) {
        await page.goto(server.url + file);
        await page.evaluate(() => document.fonts.ready);
        const sizes = await page.evaluate(() => {
          const scrolling = document.scrollingElement;
          return {
            window: innerWidth,
            view: scrolling.clientWidth,
            page: scrolling.scrollWidth,
            frames: [...document.querySelectorAll('.scroll')]
                .map((frame) => [frame.scrollWidth, frame.clientWidth]),
            wrapped: document.querySelectorAll('.wrapped').length,
          };
        });
        if (file === 'hajos.html') {
          // A long page: its scrollbar is drawn and takes room.
          assert.ok(sizes.view < sizes.window, JSON.stringify(sizes));
          assert.equal(sizes.wrapped, javascript ? 1 : 0);
        }
        if (sizes.page > sizes.view || sizes.frames.some(([content, box]) => content > box)) {
          wide.push(`JavaScript ${javascript ? 'on' : 'off'}: ${file} ${JSON.stringify(sizes)}`);
        }
      }
      assert.deepEqual(firefox.problems, []);
    } finally {
      await firefox.close();
    }
  }
  assert.deepEqual(wide, []);
});
