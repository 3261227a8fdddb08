// The page as a visitor meets it: a phone held upright (its menus as lists of rows), a slow
// network, remembered answers, an address that holds the article, Back, two tabs, storage that
// refuses, the keyboard reaching the page's controls, the screen as text, the article as HTML,
// and a visit without a network.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test} = require('node:test');

const {serve} = require('./server.js');
const {
  answerPrompts, awaitMenuList, menuList, openKeysArticle, press, screenText, serveBuiltPage,
  siteDir, siteFile, storedFile, waitForScreen, withBrowser,
} = require('./support.js');

const server = serveBuiltPage();

test('a phone held upright: the screen spans the width, every key fits and is a finger tall',
     async () => {
       await withBrowser(async ({page}) => {
         await page.goto(server.url);
         await answerPrompts(page);
         await waitForScreen(page, 'LOGOUT');
         const look = () => page.evaluate(() => {
           const canvas = document.getElementById('display');
           const box = canvas.getBoundingClientRect();
           const keys = [...document.querySelectorAll('#bar button, #bar summary')]
               .filter((b) => b.checkVisibility()).map((b) => {
                 const r = b.getBoundingClientRect();
                 return {label: b.getAttribute('aria-label') || b.textContent, left: r.left,
                         right: r.right, top: r.top, bottom: r.bottom, height: r.height};
               });
           return {width: innerWidth, height: innerHeight, canvasWidth: box.width,
                   devicePixels: canvas.width,
                   bar: document.getElementById('bar').getBoundingClientRect().height, keys};
         });
         const seen = await look();
         // One row of the keys an article needs, and "⋯" for the rest.
         assert.ok(seen.bar <= 60, `the key bar is one row: ${seen.bar} px`);
         assert.deepEqual(seen.keys.map((k) => k.label),
                          ['Esc', 'Enter', 'Fel', 'Le', 'PgUp: lapozás fel', 'PgDn: lapozás le',
                           'Szöveg: a cikk szövegként', 'A lap menüje']);
         await page.click('summary');
         await page.waitForSelector('#bar.expanded');
         const all = await look();
         assert.ok(all.keys.length > 30, 'the page menu brings every key');
         assert.equal(seen.canvasWidth, seen.width, 'the screen uses the full width');
         assert.ok(seen.devicePixels / 720 > 1, 'more than one device pixel per pixel');
         for (const key of [...seen.keys, ...all.keys]) {
           assert.ok(key.left >= 0 && key.right <= seen.width && key.top >= 0 &&
                     key.bottom <= seen.height, `${key.label} inside the view`);
           assert.ok(key.height >= 40, `${key.label} at least 40 px tall`);
         }
       }, {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true,
           isMobile: true});
     });

// The turn hint: whether it is shown, its box and the screen's, the screen area's bottom, and
// whether the menu list's heading is the element at its own middle.
function turnHint(page) {
  return page.evaluate(() => {
    const hint = document.getElementById('rotate-hint');
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    const heading = document.getElementById('menu-heading');
    const headingBox = heading.getBoundingClientRect();
    const atHeading = document.elementFromPoint(headingBox.left + headingBox.width / 2,
                                                headingBox.top + headingBox.height / 2);
    return {
      shown: hint.checkVisibility(),
      top: box('rotate-hint').top,
      bottom: box('rotate-hint').bottom,
      screenBottom: box('screen').bottom,
      canvasBottom: box('display').bottom,
      canvasTop: box('display').top,
      headingSeen: heading.checkVisibility() && heading.contains(atHeading),
    };
  });
}

// Waits until the turn hint is shown (or not), then tells turnHint.
async function awaitTurnHint(page, shown) {
  await page.waitForFunction(
      (wanted) => document.getElementById('rotate-hint').checkVisibility() === wanted, shown);
  return turnHint(page);
}

test('a phone held upright: the turn hint only over the 80 x 25 screen, under it, covering nothing',
     async () => {
       await withBrowser(async ({page}) => {
         await page.goto(server.url);
         await answerPrompts(page);
         // The menu list is made for upright: no hint over its heading.
         await awaitMenuList(page, {shown: true, heading: 'Vexmorandil XI.'});
         let seen = await awaitTurnHint(page, false);
         assert.equal(seen.headingSeen, true, 'the heading is in sight');
         // An article on the screen: the hint lies in the room under it, above the key bar.
         await openKeysArticle(page);
         seen = await awaitTurnHint(page, true);
         assert.ok(seen.top >= seen.canvasBottom && seen.bottom <= seen.screenBottom,
                   JSON.stringify(seen));
         // The text view is made for upright too.
         await page.tap('#reader-button');
         await awaitTurnHint(page, false);
         await page.tap('#reader-button');
         await awaitTurnHint(page, true);
         // Where the room under the screen is too small for it, it is not shown.
         await page.setViewportSize({width: 360, height: 360});
         await awaitTurnHint(page, false);
         await page.setViewportSize({width: 390, height: 844});
         seen = await awaitTurnHint(page, true);
         // A tap puts it away for the visit, and moves nothing.
         await page.tap('#rotate-hint');
         assert.equal((await awaitTurnHint(page, false)).canvasTop, seen.canvasTop);
         await page.tap('#bar [data-code="Escape"]');
         await awaitMenuList(page, {shown: true, heading: 'Vegyes savanyúság'});
         await press(page, 'Enter');
         await waitForScreen(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
         await awaitMenuList(page, {shown: false});
         assert.equal((await turnHint(page)).shown, false, 'put away');
       }, {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, hasTouch: true,
           isMobile: true});
     });

test('a phone held upright: a menu is a list of large rows, a tap opens its row', async () => {
  await withBrowser(async ({page}) => {
    await page.goto(server.url);
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    // The main menu's titles, the name above them, the first row lit.
    const main = await awaitMenuList(page, {shown: true, heading: 'Vexmorandil XI.', lit: 'LOGIN'});
    assert.deepEqual(main.rows.map((row) => row.text),
                     ['LOGIN', 'Eredményhirdetés', 'Az 1001(+23) karakter meséi',
                      'Az új mázolmányok', 'Mentünk, láttunk, jöttünk', 'Lapszemle (fanti newsok)',
                      'Stoberpunk rovat (kübermánia!)', 'AUD&D-rovat (Advanced Upgraded...)',
                      'Vegyes savanyúság', 'Süppesztő, avagy beállítások', 'LOGOUT']);
    assert.equal(main.atMiddle, 'list', 'the list lies over the screen');
    for (const row of main.rows) {
      assert.ok(row.height >= 44, `${row.text} is ${row.height} px tall`);
      assert.ok(row.fontSize >= 16, `${row.text} is set at ${row.fontSize} px`);
    }
    // The titles are in the scheme's colours (the brown digits), and the higher contrast of the
    // page menu reaches them as it reaches the text view.
    const digitColour = () => page.evaluate(() => getComputedStyle(
        [...document.querySelectorAll('#menu-options span')]
            .find((span) => span.textContent.includes('1001'))).color);
    assert.equal(await digitColour(), 'rgb(170, 85, 0)');
    await page.tap('summary');
    await page.tap('#contrast');
    await page.waitForFunction(() => document.getElementById('contrast').ariaPressed === 'true');
    assert.notEqual(await digitColour(), 'rgb(170, 85, 0)');
    await page.tap('summary');
    // The lit row follows the bar, moved by the keys.
    await page.focus('#display');
    await press(page, 'ArrowDown');
    await awaitMenuList(page, {shown: true, lit: 'Eredményhirdetés'});
    await press(page, 'ArrowUp', 'ArrowUp');
    await awaitMenuList(page, {shown: true, lit: 'LOGOUT'});
    // A tap opens its row's menu, its title above it, the row the reader remembers lit.
    await page.tap('#menu-options [role=option]:nth-child(9)');
    await waitForScreen(page, 'Receptsarok: bitleves');
    const sub = await awaitMenuList(page, {shown: true, heading: 'Vegyes savanyúság',
                                           lit: 'Receptsarok: bitleves'});
    assert.equal(sub.rows.at(-1).text, 'Vissza');
    // Help over the menu leaves the list for the screen, until Esc.
    await press(page, 'F1');
    assert.equal((await awaitMenuList(page, {shown: false})).atMiddle, 'display');
    await press(page, 'Escape');
    await awaitMenuList(page, {shown: true, lit: 'Receptsarok: bitleves'});
    // A tap on an article's row opens the article: the screen again, and no options.
    const keys = sub.rows.findIndex((row) => row.text.startsWith('Billentyűk és egérgombok'));
    await page.tap(`#menu-options [role=option]:nth-child(${keys + 1})`);
    await waitForScreen(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
    const article = await awaitMenuList(page, {shown: false});
    assert.deepEqual(article.rows, []);
    assert.equal(article.atMiddle, 'display');
    // Esc (the key bar's) goes back to the menu, on the article's row.
    await page.tap('#bar [data-code="Escape"]');
    await awaitMenuList(page, {shown: true, heading: 'Vegyes savanyúság',
                               lit: sub.rows[keys].text});
    // Turned sideways the phone shows the screen, a list box still; upright the list again.
    await page.setViewportSize({width: 844, height: 390});
    const sideways = await awaitMenuList(page, {shown: false});
    assert.equal(sideways.atMiddle, 'display');
    assert.equal(sideways.rows.length, sub.rows.length, 'the options stay for screen readers');
    assert.equal(await page.getAttribute('#display', 'role'), 'listbox');
    await page.setViewportSize({width: 390, height: 844});
    await awaitMenuList(page, {shown: true, lit: sub.rows[keys].text});
  }, {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
});

test('a phone held sideways or a desktop: a menu is the screen, with no list', async () => {
  for (const viewport of [{width: 844, height: 390}, {width: 800, height: 600}]) {
    await withBrowser(async ({page}) => {
      await page.goto(server.url);
      await answerPrompts(page);
      await waitForScreen(page, 'LOGOUT');
      await page.waitForFunction(() => document.getElementById('display').getAttribute('role') ===
                                       'listbox');
      const seen = await menuList(page);
      assert.equal(seen.shown, false, `${viewport.width} x ${viewport.height}`);
      assert.equal(seen.atMiddle, 'display');
      assert.ok(seen.rows.length >= 5, 'the options are there for screen readers');
    }, {viewport, hasTouch: viewport.width > 800, isMobile: viewport.width > 800});
  }
});

// Chromium's slow 4G profile: every request waits 562.5 ms, 1.6 Mbit/s down.
async function slowNetwork(page, context) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 562.5, downloadThroughput: 1.6e6 / 8 * 0.9,
    uploadThroughput: 750e3 / 8 * 0.9,
  });
  return cdp;
}

// What the first prompt needs from a bare server: the page as it is, its script, the program
// and its WebAssembly as their .gz copies, the directory, and room for headers.
function leastForTheFirstPrompt() {
  const size = (file) => fs.statSync(file).size;
  const plain = ['index.html', 'manifest.webmanifest', 'icon.svg'].map((name) => size(siteFile(name)));
  const packed = ['page.js', 'vx11.js', 'vx11.wasm'].map((name) => size(siteFile(name) + '.gz'));
  const kDirectoryAndHeaders = 32 * 1024;
  return [...plain, ...packed].reduce((sum, bytes) => sum + bytes, kDirectoryAndHeaders);
}

// At most this much on the wire before the first prompt, from any server.
const kFirstPromptBytes = 300000;

test('a bare server (no compression, no ranges): the first prompt needs only the packed program and the directory', async (t) => {
  const bare = await serve(siteDir, 0, {ranges: false, compress: false});
  try {
    await withBrowser(async ({page, context}) => {
      const cdp = await slowNetwork(page, context);
      // The bytes on the wire by request: what has arrived, or all of it once finished.
      const received = new Map();
      cdp.on('Network.dataReceived', (event) => {
        received.set(event.requestId, (received.get(event.requestId) || 0) + event.encodedDataLength);
      });
      cdp.on('Network.loadingFinished', (event) => {
        received.set(event.requestId, event.encodedDataLength);
      });
      await page.goto(bare.url, {waitUntil: 'commit'});
      await waitForScreen(page, 'Mono vagy Színes mód?');
      const before = [...received.values()].reduce((sum, bytes) => sum + bytes, 0);
      const least = leastForTheFirstPrompt();
      t.diagnostic(`bare server, slow 4G: ${before} bytes before the first prompt (at most ` +
                   `${kFirstPromptBytes}; the files it needs: ${least})`);
      assert.ok(before <= least, `${before} bytes before the first prompt, more than the ` +
                `${least} it needs`);
      assert.ok(before <= kFirstPromptBytes, `${before} bytes before the first prompt`);
      // The directory came as the site's copy of it, not as the start of the whole issue (whose
      // packed copy is asked for at the prompt).
      assert.ok(bare.requests.has(path.basename(siteFile('VX11.dir')) + '.gz'), 'the directory');
      assert.ok(!bare.requests.has(path.basename(siteFile('VX11.DAT'))), 'the issue as it is');
      // The offline copy is made only after the prompt: its worker has fetched nothing yet.
      assert.equal(await page.evaluate(async () =>
        (await navigator.serviceWorker.getRegistrations()).length), 0);
      assert.equal(await page.evaluate(() => VX11.archiveComplete()), false);
      // The whole archive follows (its .gz copy, unpacked in the page), and the reader goes on.
      await answerPrompts(page);
      await page.waitForFunction(() => VX11.archiveComplete(), null, {timeout: 60000});
      await openKeysArticle(page);
    });
  } finally {
    await bare.close();
  }
});

test('on a slow network the loading line shows at once and the prompt does not wait for the issue', async (t) => {
  const whole = await serve(siteDir, 0, {ranges: false});
  try {
    for (const [url, what] of [[server.url, 'ranges'], [whole.url, 'a server without ranges']]) {
      await withBrowser(async ({page, context}) => {
        await slowNetwork(page, context);
        await page.goto(url, {waitUntil: 'commit'});
        await page.waitForFunction(() => document.getElementById('loading')?.textContent
                                             .includes('Betöltés'));
        assert.equal(await page.evaluate(() => typeof VX11 === 'undefined' ||
                                                !VX11.timing.firstFrame),
                     true, 'the loading line comes before the first frame');
        await waitForScreen(page, 'Mono vagy Színes mód?');
        const timing = await page.evaluate(() => VX11.timing);
        // The time itself is measured by make web-measure; here it is only reported.
        t.diagnostic(`slow 4G, ${what}: first prompt ${timing.firstWait.toFixed(0)} ms`);
        assert.equal(await page.evaluate(() => VX11.archiveComplete()), false,
                     `${what}: the prompt came before the whole issue`);
        assert.equal(await page.isHidden('#loading'), true, 'the loading line is gone');
      });
    }
  } finally {
    await whole.close();
  }
});

test('a first visit: the prompts are answered by buttons with their keys, the logo has a hint, and ? shows the keys',
     async () => {
       await withBrowser(async ({page}) => {
         await page.goto(server.url);
         const answers = async () => page.$$eval('#answers-buttons button',
                                                 (buttons) => buttons.map((b) => b.textContent));
         const cases = [
           ['Mono vagy Színes mód?', ['M Mono', 'S Színes'], 'S Színes'],
           ['VGA vagy nem?', ['V VGA', 'N Nem'], 'V VGA'],
           ['Karakterkészlet[1,2,3,4]?',
            ['1 1. készlet', '2 2. készlet', '3 3. készlet', '4 4. készlet'], '1 1. készlet'],
         ];
         for (const [question, buttons, chosen] of cases) {
           await waitForScreen(page, question);
           await page.waitForFunction((q) => document.getElementById('answers-question')
                                                 .textContent === q, question);
           assert.deepEqual(await answers(), buttons, question);
           const screen = await page.locator('#display').boundingBox();
           const box = await page.locator('#answers').boundingBox();
           assert.ok(box.y >= screen.y + screen.height, 'the answers are under the screen');
           await page.getByRole('button', {name: chosen}).click();
         }
         // The logo waits for a key or a tap; the hint says so, the answers are gone.
         await page.waitForSelector('#logo-hint:not([hidden])');
         assert.equal(await page.isHidden('#answers'), true);
         // A screen reader gets the picture's name, not the text page behind it.
         assert.equal(await page.textContent('#text-copy'), 'Vexmorandil XI. – a lap logója');
         assert.equal(await page.getAttribute('#display', 'aria-label'),
                      'Vexmorandil XI. – a lap logója');
         assert.match(await page.textContent('#logo-hint'), /Tap or press any key/);
         await page.click('#logo-hint');
         await waitForScreen(page, 'LOGOUT');
         await page.waitForSelector('#logo-hint[hidden]', {state: 'attached'});
         // The legend of keys, in Hungarian and English, closed by Esc.
         await page.click('#legend-button');
         await page.waitForSelector('#legend[open]');
         assert.match(await page.textContent('#legend'), /könyvjelző letétele[\s\S]*set a bookmark/);
         await page.keyboard.press('Escape');
         await page.waitForSelector('#legend:not([open])', {state: 'attached'});
         assert.match(await screenText(page), /LOGOUT/, 'Esc closed the legend, not the menu');
       });
     });

test('on a slow network the first prompt is there at once, in the program\'s words, and answers before the program runs count',
     async () => {
       await withBrowser(async ({page, context}) => {
         await slowNetwork(page, context);
         await page.goto(server.url, {waitUntil: 'commit'});
         await page.waitForSelector('#early:not([hidden])');
         const notYet = () => page.evaluate(() => typeof VX11 === 'undefined' || !VX11.running);
         assert.equal(await notYet(), true, 'the prompt comes before the program');
         assert.equal((await page.textContent('#early')).trim(), 'Mono vagy Színes mód?');
         // Typed at once (the page's modules may not have come yet), then the next two.
         await page.keyboard.press('s');
         await page.waitForFunction(() => document.getElementById('answers-question')
                                               .textContent === 'VGA vagy nem?');
         assert.match(await page.textContent('#early'), /Mono vagy Színes mód\?\n {2}VGA vagy nem\?/);
         await page.getByRole('button', {name: 'N Nem'}).click();
         await page.keyboard.press('1');
         // The program takes the three answers as it asks, and the main menu follows.
         await waitForScreen(page, 'LOGOUT');
         const shown = await page.evaluate(() => VX11.screenText());
         assert.doesNotMatch(shown, /Mono vagy/);
         assert.equal(await page.isHidden('#early'), true);
         assert.equal(await page.evaluate(() => localStorage.getItem(
             Object.keys(localStorage).find((k) => k.endsWith(':answers')))), 'sn1');
       });
     });

test('the early prompt\'s text is the program\'s own', async () => {
  await withBrowser(async ({page}) => {
    await page.goto(server.url + '?mouse=0');
    const early = (await page.textContent('#early')).split('\n')[0];
    await waitForScreen(page, 'Mono vagy Színes mód?');
    const lines = (await screenText(page)).split('\n').map((line) => line.trimEnd());
    assert.ok(lines.includes(early), `"${early}" is a line of the screen`);
  });
});

test('the answers are remembered, and the page menu forgets them', async () => {
  await withBrowser(async ({page}) => {
    await page.goto(server.url);
    await answerPrompts(page, 'm', 'n', '2');
    await waitForScreen(page, 'LOGOUT');
    await page.reload();
    await waitForScreen(page, 'LOGOUT');
    assert.equal(await page.evaluate(() => VX11.screenText().includes('Mono vagy')), false);
    await page.click('summary');
    await page.click('#forget');
    await page.reload();
    await waitForScreen(page, 'Mono vagy Színes mód?');
  });
});

test('the address keeps the article and its line, and Back acts as Esc', async () => {
  await withBrowser(async ({page}) => {
    await page.goto(server.url);
    await answerPrompts(page);
    await openKeysArticle(page);
    await page.waitForFunction(() => location.hash === '#cikk=69:1');
    await press(page, 'PageDown');
    await waitForScreen(page, 'Sor:   21');
    await page.waitForFunction(() => location.hash === '#cikk=69:21');
    // A reload opens the same place.
    await page.reload();
    await waitForScreen(page, 'Sor:   21');
    assert.match(statusOf(await screenText(page)), /Sor: {3}21/);
    const link = page.url();
    // So does the link in another browser, once the prompts are answered.
    await withBrowser(async ({page: other}) => {
      await other.goto(link);
      await answerPrompts(other);
      await waitForScreen(other, 'Sor:   21');
      assert.match(await screenText(other), /Billentyűk és egérgombok: az olvasó használata/);
      // Back leaves the article as Esc does, into its menu, and the page stays.
      await other.goBack();
      await waitForScreen(other, 'Receptsarok: bitleves');
      assert.equal(await other.evaluate(() => location.hash), '');
      // The link went through bookmark 1 for a moment; it was never kept as one.
      assert.equal(await other.evaluate(() => {
        const kept = VX11.keptFile('VX11.KJL');
        return !kept || kept[0] === 0;
      }), true, 'bookmark 1 is still empty');
    });
  });
});

test('a link opened in a fresh browser skips the logo, keeps its address and opens the article',
     async () => {
       await withBrowser(async ({page}) => {
         // The answers come with the address (VGA: the logo is shown), so no key is pressed.
         const link = server.url + '?arg=s&arg=v&arg=1#cikk=69:21';
         await page.goto(link);
         assert.equal(await page.evaluate(() => location.hash), '#cikk=69:21');
         await waitForScreen(page, 'Sor:   21');
         assert.match(await screenText(page), /Billentyűk és egérgombok: az olvasó használata/);
         assert.equal(await page.evaluate(() => location.hash), '#cikk=69:21');
         assert.equal(await page.title(),
                      'Billentyűk és egérgombok: az olvasó használata · Vexmorandil XI.');
         await press(page, 'Escape');
         await waitForScreen(page, 'Receptsarok: bitleves');
         await page.waitForFunction(() => document.title === 'Vexmorandil XI.');
       });
     });

test('a link to a place that opens no article is dropped from the address at the menu',
     async () => {
       await withBrowser(async ({page}) => {
         await page.goto(server.url + '?arg=s&arg=n&arg=1#cikk=99:3');
         await waitForScreen(page, 'LOGOUT');
         await page.waitForFunction(() => location.hash === '');
         // Bookmark 1 pointed at the link for that one key only.
         await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
         assert.equal(await page.evaluate(() => {
           const kept = VX11.keptFile('VX11.KJL');
           return !kept || kept[0] === 0;
         }), true, 'bookmark 1 is still empty');
       });
     });

function statusOf(text) {
  return text.split('\n')[24];
}

test('two tabs keep each other\'s bookmarks', async () => {
  await withBrowser(async ({page, context}) => {
    await page.goto(server.url);
    await answerPrompts(page);
    const second = await context.newPage();
    await second.goto(server.url);
    await openKeysArticle(page);
    await openKeysArticle(second);
    await page.click('#bar [data-code="F1"][data-modifiers="1"]');
    await press(second, 'PageDown');
    await waitForScreen(second, 'Sor:   21');
    await second.click('#bar [data-code="F2"][data-modifiers="1"]');
    await page.waitForFunction(() => {
      const kept = VX11.keptFile('VX11.KJL');
      return kept && kept[0] === 69 && kept[5] === 69;
    });
    // Each tab ends as LOGOUT does and saves its table: neither loses the other's.
    await second.close({runBeforeUnload: true});
    await page.reload();
    const kept = await storedFile(page, 'VX11.KJL');
    assert.deepEqual(kept.slice(0, 10), [69, 1, 0, 0, 0, 69, 21, 0, 0, 0]);
  });
});

test('a save the browser refuses shows a notice', async () => {
  await withBrowser(async ({page}) => {
    await page.addInitScript(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('full', 'QuotaExceededError');
      };
    });
    await page.goto(server.url);
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    await page.waitForSelector('#notice:not([hidden])');
    assert.match(await page.textContent('#notice'), /nem engedi menteni.*QuotaExceededError/);
  });
});

// The screen as the accessibility tree has it: its role and name, and with a list box its
// options' names and the active one's (what a screen reader says as the bar moves).
async function screenAccessibility(page, cdp) {
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const {node: canvas} = await cdp.send('DOM.describeNode', {
    objectId: (await cdp.send('Runtime.evaluate', {expression: 'document.getElementById("display")'}))
        .result.objectId,
  });
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const screen = nodes.find((node) => node.backendDOMNodeId === canvas.backendNodeId);
  const property = (node, name) => (node.properties || []).find((p) => p.name === name);
  const options = (screen.childIds || []).map((id) => byId.get(id))
      .filter((node) => node && node.role.value === 'option').map((node) => node.name.value);
  const active = property(screen, 'activedescendant');
  const activeNode = active &&
      nodes.find((node) => node.backendDOMNodeId === active.value.relatedNodes[0].backendDOMNodeId);
  return {
    role: screen.role.value,
    options,
    active: activeNode ? `${activeNode.role.value}: ${activeNode.name.value}` : null,
  };
}

test('a menu is a list box whose active option follows the bar', async () => {
  await withBrowser(async ({page}) => {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    await cdp.send('DOM.getDocument');
    await page.goto(server.url);
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    // Waits until the tree shows `active` as the active option (the tree follows the page).
    const awaitActive = async (active) => {
      let seen;
      for (let tries = 0; tries < 200; ++tries) {
        seen = await screenAccessibility(page, cdp);
        if (seen.active === active) return seen;
        await page.waitForTimeout(25);
      }
      assert.fail(`the active option is ${seen.active}, not ${active}`);
    };
    const first = await awaitActive('option: LOGIN');
    assert.equal(first.role, 'listbox');
    // The options are the menu's rows as the text copy reads them, and only those.
    const copy = (await page.textContent('#text-copy')).split('\n');
    assert.ok(first.options.length >= 5, first.options.join(' | '));
    assert.equal(first.options.at(-1), 'LOGOUT');
    for (const option of first.options) assert.ok(copy.includes(option), option);
    assert.ok(!first.options.some((option) => option.includes('Vexmorandil')));
    await page.focus('#display');
    await press(page, 'ArrowDown');
    await awaitActive(`option: ${first.options[1]}`);
    // The bar wraps from the first row to the last.
    await press(page, 'ArrowUp', 'ArrowUp');
    await awaitActive('option: LOGOUT');
    // The help over the menu is no list: the screen is a picture of text again, until Esc.
    await press(page, 'F1');
    const help = await awaitActive(null);
    assert.equal(help.role, 'image');
    assert.deepEqual(help.options, []);
    await press(page, 'Escape');
    await awaitActive('option: LOGOUT');
    // An article is no menu either (the way there starts from the first row).
    await press(page, 'ArrowDown');
    await awaitActive('option: LOGIN');
    await openKeysArticle(page);
    assert.equal((await awaitActive(null)).role, 'image');
    assert.equal(await page.$$eval('#menu-options [role=option]', (o) => o.length), 0);
  });
});

test('Tab reaches the key bar, the screen is there as text, and the article as HTML', async () => {
  await withBrowser(async ({page}) => {
    await page.goto(server.url);
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    // The text copy reads the menu's rows, without its frame and the background around it.
    const copy = (await page.textContent('#text-copy')).split('\n');
    const screen = await screenText(page);
    assert.ok((screen.match(/Vexmorandil XI\./g) || []).length > 20, 'the background is there');
    for (const row of ['LOGIN', 'Eredményhirdetés', 'Az 1001(+23) karakter meséi', 'LOGOUT']) {
      assert.ok(copy.includes(row), `${row} is a line of its own in ${copy.join(' | ')}`);
    }
    assert.ok(copy.filter((line) => line.includes('Vexmorandil XI.')).length <= 2,
              copy.join(' | '));
    assert.doesNotMatch(copy.join('\n'), /[\u2500-\u259f]/, 'no frame characters');
    for (const line of (await page.textContent('#spoken')).split('\n')) {
      assert.ok(copy.includes(line), `the live region's "${line}" is a line of the copy`);
    }
    assert.equal(await page.getAttribute('#spoken', 'aria-live'), 'polite');
    assert.match(await page.textContent('#spoken'), /LOGOUT/);
    await press(page, 'Tab');
    assert.equal(await page.evaluate(() => document.activeElement.closest('#bar') !== null), true);
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')),
                 'Esc');
    const labels = await page.$$eval('#bar [data-modifiers]', (keys) =>
      keys.map((k) => k.getAttribute('aria-label')));
    assert.ok(labels.includes('Könyvjelző 1 letétele') && labels.includes('Könyvjelző 1 megnyitása'));
    // A control's name holds the text it shows, so that speaking what one sees reaches it.
    const mismatched = await page.$$eval('#bar button', (buttons) => buttons
        .filter((b) => b.getAttribute('aria-label') && b.textContent.trim() &&
                !b.getAttribute('aria-label').toLowerCase().includes(
                    b.textContent.trim().toLowerCase()) && /\w/.test(b.textContent))
        .map((b) => b.textContent.trim()));
    assert.deepEqual(mismatched, []);
    assert.equal(await page.evaluate(() => document.getElementById('bar').closest('main') !== null),
                 true, 'the key bar is in the main landmark');
    await page.focus('#display');
    await openKeysArticle(page);
    await page.click('#reader-button');
    const view = await page.$$eval('#reader p', (lines) => lines.map((p) => p.textContent));
    // The article's lines as the viewer shows them in rows 2 to 24.
    const rows = (await screenText(page)).split('\n').slice(1, 24);
    assert.deepEqual(view.slice(0, 23).map((line) => line.trim()),
                     rows.map((line) => line.trim()));
    assert.ok(view.length > 23, 'the whole article, not only the page on the screen');
    const coloured = await page.$$eval('#reader span', (spans) =>
      spans.filter((s) => /^a[0-9A-F]{2}$/.test(s.className)).length);
    assert.ok(coloured > 0, 'in the scheme\'s colour classes');
    assert.match(await page.textContent('#scheme'), /\.a[0-9A-F]{2}/);
  });
});

test('a second visit works without a network, after a first from either server', async () => {
  // From the bare server the offline copy is made of the .gz copies, unpacked by the worker.
  const bare = await serve(siteDir, 0, {ranges: false, compress: false});
  try {
    for (const url of [server.url, bare.url]) {
      await withBrowser(async ({page, context}) => {
        await page.goto(url);
        await answerPrompts(page);
        await waitForScreen(page, 'LOGOUT');
        await page.waitForFunction(() => VX11.archiveComplete());
        await page.evaluate(() => navigator.serviceWorker.ready);
        await context.setOffline(true);
        await page.reload();
        await openKeysArticle(page);
        await press(page, 'End');
        await page.waitForFunction(() => !/Sor: +1 /.test(VX11.screenText().split('\n')[24]));
      });
    }
    assert.ok(bare.requests.has(path.basename(siteFile('page.js')) + '.gz'),
              'the bare server was asked for the packed copies');
  } finally {
    await bare.close();
  }
});

// The site's files linked into a folder that holds other pages too, as a web server's folder
// would.
function folderWithOthers() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vx11-folder-'));
  for (const name of fs.readdirSync(siteDir)) {
    fs.symlinkSync(path.join(siteDir, name), path.join(folder, name));
  }
  fs.mkdirSync(path.join(folder, 'blog'));
  fs.writeFileSync(path.join(folder, 'blog', 'post.html'), '<!doctype html><title>Post</title><p>A post.');
  fs.writeFileSync(path.join(folder, 'notes.txt'), 'notes');
  return folder;
}

test('once offline, the page answers only its own files: other addresses go to the server', async () => {
  const folder = folderWithOthers();
  const others = await serve(folder);
  try {
    await withBrowser(async ({page}) => {
      await page.goto(others.url);
      await answerPrompts(page);
      await waitForScreen(page, 'LOGOUT');
      await page.waitForFunction(() => VX11.archiveComplete());
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const cases = [
        ['blog/post.html', 200, 'A post.'],
        ['notes.txt', 200, 'notes'],
        ['no-such-page', 404, 'not found'],
        ['blog/', 404, 'not found'],
      ];
      for (const [address, status, text] of cases) {
        const response = await page.goto(others.url + address);
        assert.equal(response.status(), status, address);
        assert.equal(response.fromServiceWorker(), false, `${address} came from the server`);
        assert.equal((await page.textContent('body')).trim(), text, address);
      }
      for (const address of ['', 'index.html?adapter=mono']) {
        const response = await page.goto(others.url + address);
        assert.equal(response.fromServiceWorker(), true, `${address || 'the folder'} is the page`);
        await page.waitForSelector('#display');
      }
    });
  } finally {
    await others.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
});

test('the wheel and a vertical swipe scroll an article as the arrow keys do', async () => {
  await withBrowser(async ({page, context}) => {
    await page.goto(server.url);
    await answerPrompts(page);
    await openKeysArticle(page);
    const box = await page.locator('#display').boundingBox();
    const row = box.height / 25;
    // Three rows' worth of wheel, at one text row (16 px here) a row.
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, 3 * row);
    await waitForScreen(page, 'Sor:    4');
    await page.mouse.wheel(0, -2 * row);
    await waitForScreen(page, 'Sor:    2');
    // A finger moved up by five rows brings five more lines, as the text follows it.
    const cdp = await context.newCDPSession(page);
    const x = box.x + box.width / 2;
    const at = (y) => [{x, y, id: 1}];
    const top = box.y + box.height * 0.7;
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(top)});
    for (let step = 1; step <= 10; ++step) {
      await cdp.send('Input.dispatchTouchEvent',
                     {type: 'touchMove', touchPoints: at(top - step * row / 2)});
    }
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await waitForScreen(page, 'Sor:    7');
  }, {hasTouch: true});
});

test('opened as a file or without JavaScript, the page says why it cannot run', async () => {
  await withBrowser(async ({page}) => {
    await page.goto('file://' + path.join(siteDir, 'index.html'));
    await page.waitForFunction(() => document.getElementById('loading').textContent
                                         .includes('file://'));
  });
  await withBrowser(async ({page}) => {
    await page.goto(server.url);
    assert.match(await page.textContent('noscript p'), /JavaScript nélkül nem működik/);
    assert.equal(await page.isVisible('noscript p'), true);
    assert.equal(await page.isVisible('#loading'), false, 'no loading line that never ends');
  }, {javaScriptEnabled: false});
});

test('a phone held upright: the text view wraps the article at 16 px, frames scroll on their own',
     async () => {
       await withBrowser(async ({page}) => {
         await page.goto(server.url);
         await answerPrompts(page);
         await openKeysArticle(page);
         await page.click('#reader-button');
         const seen = await page.evaluate(() => {
           const view = document.getElementById('reader');
           const paragraphs = [...view.querySelectorAll('.wrapped > p')];
           const blocks = [...view.querySelectorAll('.wrapped > pre.block')];
           return {
             fontSize: parseFloat(getComputedStyle(view).fontSize),
             viewWide: view.scrollWidth <= view.clientWidth,
             longest: Math.max(...paragraphs.map((p) => p.textContent.trim().length)),
             coloured: paragraphs.some((p) => p.querySelector('span[class^="a"]')),
             blocks: blocks.length,
             framed: blocks.some((b) => /[╔║═]/.test(b.textContent)),
             blockWidths: blocks.map((b) => b.getBoundingClientRect().right <= innerWidth),
           };
         });
         assert.ok(seen.fontSize >= 16, `${seen.fontSize} px`);
         assert.ok(seen.viewWide, 'the view itself never scrolls sideways');
         assert.ok(seen.longest > 80, 'lines that belong together are one paragraph');
         assert.ok(seen.coloured, 'in the article\'s colours');
         assert.ok(seen.framed, 'the frame is a block of its own');
         assert.ok(seen.blockWidths.every(Boolean), 'each block fits the width, scrolling inside');
         // The article quotes the start-up prompts: they are not asked again.
         assert.equal(await page.isHidden('#answers'), true, 'no answer buttons in an article');
       }, {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true,
           isMobile: true});
     });

test('the text view offers a higher contrast, kept across a reload', async () => {
  await withBrowser(async ({page}) => {
    await page.goto(server.url);
    await answerPrompts(page);
    await openKeysArticle(page);
    await page.click('#reader-button');
    // The lowest contrast of any coloured text in the view (WCAG's ratio).
    const lowest = () => page.evaluate(() => {
      const channels = (css) => css.match(/\d+/g).slice(0, 3).map(Number);
      const luminance = (rgb) => {
        const [r, g, b] = rgb.map((c) => {
          const s = c / 255;
          return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      let least = 21;
      for (const span of document.querySelectorAll('#reader span')) {
        if (!span.textContent.trim()) continue;
        const style = getComputedStyle(span);
        const [a, b] = [luminance(channels(style.color)), luminance(channels(style.backgroundColor))]
            .sort((x, y) => y - x);
        least = Math.min(least, (a + 0.05) / (b + 0.05));
      }
      return least;
    });
    assert.ok(await lowest() < 4.5, 'the issue\'s own colours include faint ones');
    await page.click('summary');
    await page.click('#contrast');
    assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'true');
    assert.ok(await lowest() >= 4.5, `every colour reads: ${await lowest()}`);
    await page.reload();  // the address brings the article back
    await waitForScreen(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
    await page.click('#reader-button');
    assert.ok(await lowest() >= 4.5, 'the choice was kept');
  });
});

test('printing shows the article\'s text and not the screen', async () => {
  await withBrowser(async ({page}) => {
    await page.goto(server.url);
    await answerPrompts(page);
    await openKeysArticle(page);
    await page.emulateMedia({media: 'print'});
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    assert.equal(await page.isVisible('#display'), false, 'no picture of the screen');
    assert.equal(await page.isVisible('#bar'), false, 'no key bar');
    assert.equal(await page.isVisible('#reader'), true);
    assert.match(await page.textContent('#reader'), /BILLENTYŰK ÉS EGÉRGOMBOK/);
  });
});
