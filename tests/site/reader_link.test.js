// The reader page copied into the site (make web, then make site) links back: its page menu
// leads to the site's index and, while an article is open, to that article's page; a map that
// names anything but the site's own pages gives no link.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {siteDir, serve, openBrowser} = require('./browser.js');

// Generous, since a slow machine must not fail a test; each wait ends as soon as it is met.
const kWaitLimit = 20000;
const kReaderPage = 'olvaso/index.html';
const skip = fs.existsSync(path.join(siteDir, kReaderPage)) ? false :
    'the site holds no reader page: run make web before make site';

let server;
let browser;

before(async () => {
  if (skip) return;
  server = await serve();
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const kPrompts = [['Mono vagy Színes mód?', 's'], ['VGA vagy nem?', 'n'],
                  ['Karakterkészlet[1,2,3,4]?', '1']];

async function waitFor(page, condition, argument) {
  await page.waitForFunction(condition, argument, {timeout: kWaitLimit, polling: 'raf'});
}

// Answers the start-up prompts, unless the answers are remembered, and waits for the article
// the address opens.
async function answerUntilArticle(page) {
  const first = kPrompts[0][0];
  const handle = await page.waitForFunction((prompt) => {
    if (typeof VX11 === 'undefined' || !VX11.running) return null;
    if (VX11.shownArticle()) return 'article';
    return VX11.screenText().includes(prompt) ? 'asked' : null;
  }, first, {timeout: kWaitLimit, polling: 'raf'});
  if (await handle.jsonValue() === 'asked') {
    for (const [prompt, key] of kPrompts) {
      await waitFor(page, (text) => VX11.screenText().includes(text), prompt);
      await page.keyboard.press(key);
    }
  }
  await waitFor(page, () => Boolean(VX11.shownArticle()));
}

// The two links of the page menu: [shown, address] each.
function siteLinks(page) {
  return page.evaluate(() => ['site-index', 'site-article'].map((id) => {
    const link = document.getElementById(id);
    return [!link.hidden, link.href];
  }));
}

// The reader link of the site's article page `file`, as the site writes it.
async function readerLinkOf(page, file) {
  await page.goto(server.url + file);
  const link = await page.locator('a.reader-link').getAttribute('href');
  assert.match(link, /^olvaso\/index\.html#cikk=\d+:1$/);
  return link;
}

test('the reader in the site links to the index, and to the open article\'s page', {skip},
     async () => {
       const page = await browser.context.newPage();
       const problems = [];
       page.on('pageerror', (error) => problems.push(error.message));
       page.on('console', (line) => line.type() === 'error' && problems.push(line.text()));
       await page.goto(server.url + 'hajos.html');
       await page.locator('a.reader-link').click();
       await answerUntilArticle(page);
       await waitFor(page, () => !document.getElementById('site-article').hidden);
       assert.deepEqual(await siteLinks(page),
                        [[true, server.url + 'index.html'], [true, server.url + 'hajos.html']]);
       await page.click('#bar details summary');
       assert.equal(await page.locator('#site-index').innerText(),
                    'Az újság honlapja · The magazine\'s website');
       assert.equal(await page.locator('#site-article').innerText(),
                    'Ez a cikk a honlapon · This article on the website');
       // Closed, the article takes its link along; the index's stays.
       await page.click('#bar [data-code="Escape"]');
       await waitFor(page, () => !VX11.shownArticle());
       await waitFor(page, () => document.getElementById('site-article').hidden);
       assert.deepEqual((await siteLinks(page))[0], [true, server.url + 'index.html']);
       // The article's link leads to its page.
       await page.goto(server.url + await readerLinkOf(page, 'hajos.html'));
       await answerUntilArticle(page);
       await waitFor(page, () => !document.getElementById('site-article').hidden);
       await page.click('#bar details summary');
       await page.locator('#site-article').click();
       await page.waitForURL(server.url + 'hajos.html', {timeout: kWaitLimit});
       assert.deepEqual(problems, []);
       await page.close();
     });

// Each map names the article's page (or the index) in a way that leaves the site's own pages.
const kForeignMaps = [
  {name: 'a script as the index', index: 'javascript:alert(1)//.html', page: 'hajos.html',
   links: [false, false]},
  {name: 'the index from the server\'s root', index: '/index.html', page: 'hajos.html',
   links: [false, false]},
  {name: 'a page of the folder above', index: 'index.html', page: '../hajos.html',
   links: [true, false]},
  {name: 'a page of another site', index: 'index.html', page: 'https://example.org/hajos.html',
   links: [true, false]},
  {name: 'a page in a folder', index: 'index.html', page: 'olvaso/index.html',
   links: [true, false]},
];

test('a map that names other places than the site\'s pages gives no link there', {skip},
     async (t) => {
       const page = await browser.context.newPage();
       const address = server.url + await readerLinkOf(page, 'hajos.html');
       const row = /#cikk=(\d+):/.exec(address)[1];
       let map = null;
       await page.route('**/oldalak.json', (route) => route.fulfill({
         contentType: 'application/json',
         body: JSON.stringify(map),
       }));
       for (const foreign of kForeignMaps) {
         await t.test(foreign.name, async () => {
           map = {index: foreign.index, rows: {[row]: foreign.page}};
           await page.goto(address);
           await answerUntilArticle(page);
           await waitFor(page, () => VX11.siteMap === 'read' || VX11.siteMap === 'refused');
           const shown = (await siteLinks(page)).map(([visible]) => visible);
           assert.deepEqual(shown, foreign.links);
           if (foreign.links[0]) {
             assert.equal((await siteLinks(page))[0][1], server.url + 'index.html');
           }
           await page.goto('about:blank');
         });
       }
       await page.close();
     });

// A server that sends the precompressed copies sends the page that knows its site too.
test('the reader page\'s compressed copies are the page that names the site\'s map', {skip}, () => {
  const zlib = require('node:zlib');
  const page = path.join(siteDir, kReaderPage);
  const plain = fs.readFileSync(page);
  assert.match(plain.toString(), /<meta name="vx11-site" content="\.\.\/oldalak\.json">/);
  assert.ok(fs.existsSync(path.join(siteDir, 'oldalak.json')));
  assert.deepEqual(zlib.gunzipSync(fs.readFileSync(page + '.gz')), plain);
  if (fs.existsSync(page + '.br')) {
    assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(page + '.br')), plain);
  }
});
