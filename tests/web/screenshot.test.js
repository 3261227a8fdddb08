// The README's picture of the page on a phone held upright (docs/screenshots/phone.png): the
// main menu as Chromium shows it at 390 x 844, twice the pixels. The test fails when the page
// looks different today; `make web-screenshots` makes the picture again.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const {
  answerPrompts, comparePngs, serveBuiltPage, waitForScreen, withBrowser,
} = require('./support.js');

const kPhonePicture = path.resolve(__dirname, '..', '..', 'docs', 'screenshots', 'phone.png');
const kMakeAgain = Boolean(process.env.VX11_UPDATE_SCREENSHOTS);
// The share of the picture's pixels that may differ (anti-aliased letter edges).
const kEdgeShare = 0.002;

const server = serveBuiltPage();

test('the README\'s phone picture shows the page as it is', async () => {
  await withBrowser(async ({page}) => {
    await page.goto(server.url);
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    // Over the menu list, which is made for a phone held upright, no hint to turn the phone.
    await page.waitForSelector('#menu-list.shown [role=option]');
    await page.waitForSelector('#rotate-hint', {state: 'hidden'});
    await page.evaluate(() => document.fonts.ready);
    const shot = await page.screenshot({animations: 'disabled', caret: 'hide'});
    if (kMakeAgain) {
      fs.writeFileSync(kPhonePicture, shot);
      return;
    }
    assert.ok(fs.existsSync(kPhonePicture), `${kPhonePicture} is missing: make web-screenshots`);
    const compared = await comparePngs(page, shot, fs.readFileSync(kPhonePicture));
    assert.deepEqual(compared.first, compared.second, 'the picture has the page\'s size');
    // The key bar's letters come from the system's font; another machine's rasteriser may set
    // a few of their edge pixels differently, while any change to the page's look (a row, a
    // button, a colour) moves far more than this share of the picture.
    const allowed = Math.floor(compared.first[0] * compared.first[1] * kEdgeShare);
    assert.ok(compared.differing <= allowed,
              `${compared.differing} pixels differ from docs/screenshots/phone.png (at most ` +
                  `${allowed} may): check it, then make web-screenshots`);
  }, {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
});
