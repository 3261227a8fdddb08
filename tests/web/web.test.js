// The reader's web page in Debian's Chromium: loading, the prompts, the menus, an article,
// bookmarks and settings across a reload, printing, the mouse and touch, the keys of other
// layouts, pictures, the pixels against the headless host's, and sleeping while idle.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const {
  answerPrompts, comparePngs, openKeysArticle, press, runHeadless, screenText, serveBuiltPage,
  storedFile, waitForScreen, withBrowser,
} = require('./support.js');

const server = serveBuiltPage();

// Runs `body` with a fresh browser on the page (with `query` in its address).
async function withPage(body, {query = '', hasTouch = false} = {}) {
  await withBrowser(async (browser) => {
    await browser.page.goto(server.url + query);
    await body(browser.page, browser);
  }, {hasTouch});
}

// openKeysArticle's way, for the headless host's script.
const kKeysArticleScript = [
  'key s', 'key n', 'key 1', 'key Up', 'key Up', 'key Up', 'key Enter',
  'key Up', 'key Up', 'key Up', 'key Up', 'key Up', 'key Enter',
];

function statusLine(text) {
  return text.split('\n')[24];
}

test('the page loads its files and asks the first prompt', async (t) => {
  server.requests.clear();
  await withPage(async (page, browser) => {
    await waitForScreen(page, 'Mono vagy Színes mód?');
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('display');
      return [canvas.width, canvas.height];
    });
    assert.deepEqual(size, [720, 400], 'text mode at one whole multiple in an 800 x 600 view');
    // The reader itself runs in the page: nothing but the page and its script, the program and
    // the issue (by names that carry their content's hash), and the page's icon.
    const unhashed = (name) => name.replace(/\.[0-9a-f]{12}\./, '.');
    const requested = new Set([...server.requests.keys()].map(unhashed));
    for (const name of ['VX11.DAT', 'index.html', 'page.js', 'vx11.js', 'vx11.wasm']) {
      assert.ok(requested.has(name), `${name} was fetched`);
    }
    const known = ['VX11.DAT', 'index.html', 'page.js', 'vx11.js', 'vx11.wasm', 'icon.svg',
                   'manifest.webmanifest', 'service_worker.js'];
    assert.deepEqual([...requested].filter((name) => !known.includes(name)), []);
    const timing = await page.evaluate(() => VX11.timing);
    t.diagnostic(`first prompt ${timing.firstWait.toFixed(0)} ms after navigation`);
    assert.equal(browser.problems.length, 0);
  });
});

test('keys from other layouts answer the prompts, and the menu is walked', async () => {
  await withPage(async (page) => {
    // Dvorak types "s" on the US ";" key and "n" on the US "L" key: the character counts.
    const dispatch = (code, key) => page.evaluate(([c, k]) => {
      window.dispatchEvent(new KeyboardEvent('keydown', {code: c, key: k, bubbles: true}));
    }, [code, key]);
    await waitForScreen(page, 'Mono vagy Színes mód?');
    await dispatch('Semicolon', 's');
    await waitForScreen(page, 'VGA vagy nem?');
    await dispatch('KeyL', 'n');
    await waitForScreen(page, 'Karakterkészlet[1,2,3,4]?');
    // An on-screen keyboard sends text, not keys: the key bar's keyboard button takes it.
    await page.click('#keyboard');
    await page.keyboard.insertText('1');
    await waitForScreen(page, 'LOGOUT');
    // Three up from LOGIN wraps to "Vegyes savanyúság"; its menu opens, and Esc closes it.
    await press(page, 'ArrowUp', 'ArrowUp', 'ArrowUp', 'Enter');
    await waitForScreen(page, 'Receptsarok: bitleves');
    await press(page, 'Escape');
    await waitForScreen(page, 'LOGOUT');
    assert.ok(!(await screenText(page)).includes('Receptsarok'), 'the submenu is closed');
    // The menu keeps its row: one down from there is the settings menu.
    await press(page, 'ArrowDown', 'Enter');
    await waitForScreen(page, 'Beállítások elmentése');
  });
});

test('the full-screen button puts the page in full screen and back', async () => {
  await withPage(async (page) => {
    await waitForScreen(page, 'Mono vagy Színes mód?');
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'app');
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null);
    // The keyboard goes to the reader again.
    await press(page, 's');
    await waitForScreen(page, 'VGA vagy nem?');
  });
});

test('key presses become the PC keys of their place and character', async () => {
  await withPage(async (page) => {
    await waitForScreen(page, 'Mono vagy Színes mód?');
    const kShift = 1;
    const kCtrl = 2;
    const kAlt = 4;
    const kAltGraph = 8;
    const pc = (character, scan) => character | (scan << 8);
    const cases = [
      // code, key, modifiers, expected (character | scan << 8, or -1 for none)
      ['KeyA', 'a', 0, pc(0x61, 30), 'a plain letter'],
      ['KeyA', 'A', kShift, pc(0x41, 30), 'a shifted letter'],
      ['KeyY', 'z', 0, pc(0x7A, 21), 'German layout: the character, the place\'s scan code'],
      ['BracketLeft', 'ő', 0, pc(0x93, 26), 'Hungarian ő through the code page'],
      ['Quote', 'á', 0, pc(0xA0, 40), 'Hungarian á'],
      ['Backslash', 'Ű', kShift, pc(0x98, 43), 'Hungarian Ű'],
      ['KeyQ', '@', kAltGraph | kCtrl | kAlt, pc(0x40, 16), 'AltGr types the character'],
      ['Digit1', '1', kAlt, pc(0, 120), 'Alt+1 opens bookmark 1'],
      ['Digit0', '0', kAlt, pc(0, 129), 'Alt+0 opens bookmark 10'],
      ['KeyQ', 'q', kAlt, pc(0, 16), 'Alt+letter by place'],
      ['KeyY', 'z', kAlt, pc(0, 21), 'Alt+letter by place on another layout'],
      ['F1', 'F1', kCtrl, pc(0, 94), 'Ctrl+F1 sets bookmark 1'],
      ['F1', 'F1', kShift, pc(0, 84), 'Shift+F1 sets bookmark 1 too'],
      ['F10', 'F10', kAlt, pc(0, 113), 'Alt+F10 opens bookmark 10'],
      ['ArrowDown', 'ArrowDown', 0, pc(0, 80), 'an arrow'],
      ['PageDown', 'PageDown', 0, pc(0, 81), 'Page Down'],
      ['Enter', 'Enter', 0, pc(13, 28), 'Enter'],
      ['NumpadEnter', 'Enter', 0, pc(13, 28), 'the keypad\'s Enter'],
      ['Escape', 'Escape', 0, pc(27, 1), 'Esc'],
      ['Space', ' ', 0, pc(32, 57), 'the space bar'],
      ['Numpad8', 'ArrowUp', 0, pc(0, 72), 'the keypad without Num Lock'],
      ['Numpad8', '8', 0, pc(0x38, 9), 'the keypad with Num Lock'],
      ['', 'Backspace', 0, pc(8, 14), 'a named key from a keyboard without places'],
      ['F5', 'F5', 0, -1, 'F5 alone reloads the page'],
      ['F11', 'F11', 0, -1, 'F11 alone is the browser\'s full screen'],
      ['F12', 'F12', kShift, -1, 'F12 is the browser\'s'],
      ['KeyR', 'r', kCtrl, -1, 'Ctrl with a character key is the browser\'s'],
      ['ShiftLeft', 'Shift', kShift, -1, 'a modifier alone'],
      ['BracketRight', 'Dead', 0, -1, 'a dead key'],
      ['KeyE', '€', kAltGraph, -1, 'a character the code page lacks'],
    ];
    for (const [code, key, modifiers, expected, what] of cases) {
      const got = await page.evaluate(([c, k, m]) => VX11.translateKey(c, k, m),
                                      [code, key, modifiers]);
      assert.equal(got, expected, what);
    }
  });
});

test('an article opens and pages with the keys and the key bar', async () => {
  await withPage(async (page) => {
    await answerPrompts(page);
    await openKeysArticle(page);
    assert.match(statusLine(await screenText(page)), /Sor: +1 /);
    await page.click('#bar [data-code="PageDown"]');
    await waitForScreen(page, 'Sor:   21');
    await press(page, 'PageDown');
    await waitForScreen(page, 'Sor:   41');
    await page.click('#bar [data-code="PageUp"]');
    await waitForScreen(page, 'Sor:   21');
    await press(page, 'Home');
    await waitForScreen(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
    await page.click('#bar [data-code="Escape"]');
    await waitForScreen(page, 'Receptsarok: bitleves');
  });
});

// A page of its own (not copied into a site) has no site to link back to: its page menu shows
// no such link, and it asks for nothing to find one.
test('a page that belongs to no site shows no link to one and asks for no map', async () => {
  await withBrowser(async ({page}) => {
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(server.url);
    await answerPrompts(page);
    await openKeysArticle(page);
    await page.click('#bar details summary');
    assert.ok(await page.locator('#contrast').isVisible(), 'the page menu is open');
    for (const id of ['#site-index', '#site-article']) {
      assert.equal(await page.locator(id).isVisible(), false, id);
    }
    assert.equal(await page.evaluate(() => VX11.siteMap), null);
    const unhashed = (name) => name.replace(/^\//, '').replace(/\.[0-9a-f]{12}\./, '.');
    const known = ['', 'VX11.DAT', 'VX11.dir', 'index.html', 'page.js', 'vx11.js', 'vx11.wasm',
                   'icon.svg', 'manifest.webmanifest', 'service_worker.js'];
    assert.deepEqual(asked.map(unhashed).filter((name) => !known.includes(name)), []);
  });
});

test('the key bar\'s help and search buttons: the reader\'s help over the screen, a search from a menu',
     async () => {
       await withPage(async (page) => {
         await waitForScreen(page, 'Mono vagy Színes mód?');
         // Help at the first prompt, closed by any key; the prompt is asked on.
         await page.getByRole('button', {name: 'F1: súgó / help'}).click();
         await waitForScreen(page, 'Súgó / Help');
         await press(page, 'Escape');
         await page.waitForFunction(() => !VX11.screenText().includes('Súgó / Help'));
         await answerPrompts(page);
         await waitForScreen(page, 'LOGOUT');
         await page.getByRole('button', {name: 'F3: keresés / search'}).click();
         await waitForScreen(page, 'Keresés:');
         await page.keyboard.type('orult');
         await press(page, 'Enter');
         await waitForScreen(page, '9 találat');
         await press(page, 'Enter');
         await waitForScreen(page, 'Sor:');
         assert.match(await screenText(page), /Eredményhirdetés/);
       });
     });

test('a bookmark set from the key bar survives a reload', async () => {
  await withPage(async (page) => {
    await answerPrompts(page);
    await openKeysArticle(page);
    await press(page, 'PageDown', 'PageDown');
    await waitForScreen(page, 'Sor:   41');
    // The bar's first "set" button is Shift+F1, the keyboard's way round the browser's Ctrl+F1.
    await page.click('#bar [data-code="F1"][data-modifiers="1"]');
    await press(page, 'Escape');
    await waitForScreen(page, 'Receptsarok: bitleves');
    // Leaving the page ends the reader as LOGOUT does, and it saves the bookmark file.
    await page.reload();
    const kept = await storedFile(page, 'VX11.KJL');
    assert.equal(kept.length, 50, 'the bookmark file keeps its own 50-byte format');
    assert.deepEqual(kept.slice(0, 5), [69, 41, 0, 0, 0], 'bookmark 1: row 69, line 41');
    assert.deepEqual(kept.slice(5), new Array(45).fill(0), 'the other nine are empty');
    // The answers to the prompts are remembered: the reader starts at its menu.
    await waitForScreen(page, 'LOGOUT');
    await press(page, 'Alt+1');
    await waitForScreen(page, 'Sor:   41');
    assert.match(await screenText(page), /Billentyűk és egérgombok: az olvasó használata/);
  });
});

test('saved settings survive a reload, and the prompts are not asked again', async () => {
  await withPage(async (page) => {
    await answerPrompts(page, 'm', 'n', '2');
    await waitForScreen(page, 'LOGOUT');
    // Two up from LOGIN is the settings menu; its fifth row saves.
    await press(page, 'ArrowUp', 'ArrowUp', 'Enter');
    await waitForScreen(page, 'Beállítások elmentése');
    await press(page, 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
    await page.waitForFunction(() => VX11.keptFile('VX11.CFG') !== null);
    const kept = await storedFile(page, 'VX11.CFG');
    assert.equal(kept.length, 268, 'the settings file keeps its own 268-byte format');
    assert.equal(kept[262], 1, 'the monochrome display was chosen');
    assert.equal(kept[267], 2, 'character set 2 was chosen');
    await page.reload();
    await waitForScreen(page, 'LOGOUT');
    assert.ok(!(await screenText(page)).includes('Mono vagy'), 'no prompt after a reload');
  });
});

test('a printout becomes a UTF-8 download equal to the headless host\'s printout', async () => {
  const folder = runHeadless([...kKeysArticleScript, 'key p', 'key Esc'],
                             ['--printer=VX11.PRN', '--printer-charset=utf8']);
  const expected = fs.readFileSync(path.join(folder, 'VX11.PRN'));
  fs.rmSync(folder, {recursive: true, force: true});
  await withPage(async (page) => {
    await answerPrompts(page);
    await openKeysArticle(page);
    const download = page.waitForEvent('download');
    await press(page, 'p');
    const file = await (await download).path();
    const printed = fs.readFileSync(file);
    assert.ok(printed.equals(expected), 'the same bytes as the headless host printed');
    const text = printed.toString('utf8');
    assert.match(text, /^\r\nVexmorandil XI\. +Billentyűk és egérgombok: az olvasó használata\r\n/);
    assert.match(text, /BILLENTYŰK ÉS EGÉRGOMBOK/, 'the letters arrive as UTF-8');
    assert.equal(await page.locator('#printout').isVisible(), true, 'a link to it stays');
  });
});

test('P in a tale that may not be printed rings the bell: the screen flashes, nothing prints',
     async () => {
  await withPage(async (page) => {
    // The first tale, through the address as a shared link opens it.
    await answerPrompts(page);
    await waitForScreen(page, 'Sor:    1');
    assert.equal(await page.evaluate(() => VX11.bells), 0);
    await press(page, 'p');
    await page.waitForFunction(() => VX11.bells === 1);
    assert.equal(await page.evaluate(() => document.getElementById('screen').classList
      .contains('bell')), true, 'the screen flashes');
    assert.equal(await page.evaluate(() => VX11.printouts), 0, 'nothing was printed');
  }, {query: '?sound=0#cikk=14:1'});
});

test('the canvas shows what the headless host\'s png dump shows', async () => {
  const folder = runHeadless(['key s', 'key n', 'key 1', 'png @/menu.png',
                              ...kKeysArticleScript.slice(3), 'key PgDn', 'png @/article.png'],
                             ['--no-mouse']);
  const menu = fs.readFileSync(path.join(folder, 'menu.png'));
  const article = fs.readFileSync(path.join(folder, 'article.png'));
  fs.rmSync(folder, {recursive: true, force: true});
  // Without a mouse driver there is no pointer to draw, as in the dumps.
  await withPage(async (page) => {
    const canvas = page.locator('#display');
    assert.ok((await comparePngs(page, menu, article)).differing > 0, 'the comparison sees');
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    assert.deepEqual(await comparePngs(page, await canvas.screenshot(), menu),
                     {first: [720, 400], second: [720, 400], differing: 0});
    await openKeysArticle(page);
    await press(page, 'PageDown');
    await waitForScreen(page, 'Sor:   21');
    assert.deepEqual(await comparePngs(page, await canvas.screenshot(), article),
                     {first: [720, 400], second: [720, 400], differing: 0});
  }, {query: '?mouse=0'});
});

test('the driver\'s pointer is drawn only once a mouse has moved', async () => {
  const folder = runHeadless(['key s', 'key n', 'key 1', 'png @/menu.png']);
  const menu = fs.readFileSync(path.join(folder, 'menu.png'));
  fs.rmSync(folder, {recursive: true, force: true});
  await withPage(async (page) => {
    const canvas = page.locator('#display');
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    // The dumps never draw the pointer: before the mouse moves the canvas is the same.
    assert.equal((await comparePngs(page, await canvas.screenshot(), menu)).differing, 0);
    const box = await canvas.boundingBox();
    await page.mouse.move(box.x + 100, box.y + 40);
    await page.waitForFunction(() => VX11.sleepKind() === 'input');
    assert.ok((await comparePngs(page, await canvas.screenshot(), menu)).differing > 0,
              'the pointer shows after a move');
  });
});

// The middle of text cell (column, row) on the canvas, shown pixel for pixel.
async function cellCentre(page, column, row) {
  const box = await page.locator('#display').boundingBox();
  return {x: box.x + (column - 1) * 9 + 4, y: box.y + (row - 1) * 16 + 8};
}

test('a mouse click opens a menu row, and LOGOUT ends the run and saves', async () => {
  await withPage(async (page) => {
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    // Row 17 is "Süppesztő, avagy beállítások", row 18 LOGOUT.
    const settings = await cellCentre(page, 40, 17);
    await page.mouse.click(settings.x, settings.y);
    await waitForScreen(page, 'Beállítások elmentése');
    await press(page, 'Escape');
    await waitForScreen(page, 'LOGOUT');
    const logout = await cellCentre(page, 40, 18);
    await page.mouse.click(logout.x, logout.y);
    await page.waitForFunction(() => VX11.finished);
    assert.equal(await page.evaluate(() => VX11.exitCode), 0);
    assert.match(await page.locator('#message').textContent(), /A program véget ért\./);
    assert.equal((await storedFile(page, 'VX11.KJL')).length, 50, 'the shutdown saved');
    // The end screen has no key bar; Enter starts the reader again (at its menu: the answers
    // are remembered).
    assert.equal(await page.isHidden('#bar'), true, 'no key bar at the end');
    await press(page, 'Enter');
    await waitForScreen(page, 'LOGOUT');
    assert.equal(await page.isVisible('#bar'), true);
  });
});

test('a tap on a touch screen opens a menu row', async () => {
  await withPage(async (page) => {
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    const settings = await cellCentre(page, 40, 17);
    await page.touchscreen.tap(settings.x, settings.y);
    await waitForScreen(page, 'Beállítások elmentése');
  }, {hasTouch: true});
});

test('a picture is shown at 4:3 and a key goes on', async () => {
  await withPage(async (page) => {
    // With VGA the start shows a logo picture in mode 13h until a key or a click.
    await answerPrompts(page, 's', 'v', '1');
    await page.waitForFunction(() => VX11.sleepKind() === 'input' &&
                                     document.getElementById('display').width === 533);
    assert.equal(await page.evaluate(() => document.getElementById('display').height), 400);
    await press(page, 'Enter');
    await waitForScreen(page, 'LOGOUT');
    assert.equal(await page.evaluate(() => document.getElementById('display').width), 720);
  });
});

test('an idle reader sleeps until input, and a hidden page asks for no wake-up', async () => {
  await withPage(async (page) => {
    const state = () => page.evaluate(() => [VX11.sleepKind(), VX11.wakePending()]);
    // The prompt's cursor blinks: the reader waits for input, or for the next blink phase.
    await waitForScreen(page, 'Mono vagy Színes mód?');
    assert.deepEqual(await state(), ['input', true]);
    // Hidden, the page keeps no timer and asks for no frame; shown again, the blink goes on.
    const setHidden = (hidden) => page.evaluate((h) => {
      if (h) {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      } else {
        delete document.hidden;
      }
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    assert.deepEqual(await state(), ['input', false]);
    await setHidden(false);
    assert.deepEqual(await state(), ['input', true]);
    // The menu shows no cursor and nothing blinks: nothing but input wakes the reader.
    await answerPrompts(page);
    await waitForScreen(page, 'LOGOUT');
    assert.deepEqual(await state(), ['input', false]);
    // A held button scrolls at the frame rate: the reader waits for frames until it is let go.
    const corner = await cellCentre(page, 2, 25);
    await page.mouse.move(corner.x, corner.y);
    await page.mouse.down();
    await page.waitForFunction(() => VX11.sleepKind() === 'frame');
    await setHidden(true);
    assert.deepEqual(await state(), ['frame', false]);
    await setHidden(false);
    assert.deepEqual(await state(), ['frame', true]);
    await page.mouse.up();
    await page.waitForFunction(() => VX11.sleepKind() === 'input' && !VX11.wakePending());
  });
});
