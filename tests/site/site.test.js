// The site in Chromium: the pages are drawn in the issue's own font, cell for cell and without
// gaps; the search finds words typed without accents; an article fits a phone's width.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {repo, siteDir, serve, openBrowser} = require('./browser.js');

let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(siteDir, 'index.html')), `no site in ${siteDir}: run make site`);
  server = await serve();
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Glyph `code` of a glyph source file: 16 rows of 8 booleans.
function glyph(fontFile, code) {
  const lines = fs.readFileSync(path.join(repo, 'src', 'settings', 'fonts', fontFile), 'utf8')
      .split('\n');
  const header = 'glyph ' + code.toString(16).toUpperCase().padStart(2, '0');
  const at = lines.findIndex((line) => line === header || line.startsWith(header + ' '));
  assert.ok(at >= 0, header);
  return lines.slice(at + 1, at + 17).map((row) => [...row].map((c) => c === '#'));
}

test('the web font draws every pixel of a glyph, and blocks join without gaps', async () => {
  const page = await browser.context.newPage();
  await page.setViewportSize({width: 800, height: 300});  // wide enough for 16 px cells
  await page.goto(server.url + 'hajos.html');
  await page.evaluate(() => document.fonts.ready);
  assert.ok(await page.evaluate(() => document.fonts.check('16px "VX11 Font 4"')));
  // Two lines of two cells in the page's own style, white on black: "██" over "█A".
  await page.evaluate(() => {
    const pre = document.createElement('pre');
    pre.className = 'page';
    pre.id = 'probe';
    pre.style.cssText = 'position:fixed;left:0;top:0;width:auto;color:#fff;background:#000;z-index:9';
    pre.textContent = '\u2588\u2588\n\u2588A';
    document.body.appendChild(pre);
  });
  const shot = await page.screenshot({clip: {x: 0, y: 0, width: 16, height: 32}, type: 'png'});
  const pixels = await page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = 16;
    canvas.height = 32;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return Array.from(context.getImageData(0, 0, 16, 32).data);
  }, shot.toString('base64'));
  const letterA = glyph('font4.txt', 0x41);
  const wrong = [];
  for (let y = 0; y < 32; ++y) {
    for (let x = 0; x < 16; ++x) {
      const lit = pixels[(y * 16 + x) * 4 + 1] > 128;
      const expected = x < 8 || y < 16 ? true : letterA[y - 16][x - 8];
      if (lit !== expected) wrong.push(`${x},${y}`);
    }
  }
  assert.deepEqual(wrong, [], 'pixels that differ from the glyphs');
  await page.close();
});

test('the search finds a word typed with or without its accents', async () => {
  const page = await browser.context.newPage();
  for (const query of ['orult', 'őrült', 'ORULT']) {
    await page.goto(server.url + 'kereses.html?q=' + encodeURIComponent(query));
    const links = await page.locator('#results a').evaluateAll(
        (anchors) => anchors.map((a) => a.getAttribute('href').split('#')[0]));
    assert.ok(links.includes('kaland.html'), `${query}: ${links}`);
  }
  await page.fill('#q', 'hajoval kalman');
  await page.waitForFunction(() => document.querySelectorAll('#results a').length > 0);
  const links = await page.locator('#results a').evaluateAll(
      (anchors) => anchors.map((a) => a.getAttribute('href').split('#')[0]));
  assert.ok(links.includes('hajos.html'), String(links));
  await page.close();
});

test('each result shows the words around its hit and leads to that place', async () => {
  const page = await browser.context.newPage();
  await page.goto(server.url + 'kereses.html?q=orult');
  await page.waitForFunction(() => [...document.querySelectorAll('#results li')]
      .some((li) => li.querySelector('a').getAttribute('href').startsWith('kaland.html') &&
                    li.querySelector('.snippet')));
  const result = await page.evaluate(() => {
    const item = [...document.querySelectorAll('#results li')]
        .find((li) => li.querySelector('a').getAttribute('href').startsWith('kaland.html'));
    return {snippet: item.querySelector('.snippet').textContent,
            href: item.querySelector('a').getAttribute('href')};
  });
  assert.match(result.snippet, /őrült/i, result.snippet);
  assert.ok(result.snippet.split(' ').length >= 3, 'words around the hit');
  assert.match(decodeURIComponent(result.href), /^kaland\.html#:~:text=.*[Őő]rült/i);
  // A hit far down the page: its link scrolls there.
  await page.fill('#q', 'implantatumot');
  await page.waitForFunction(() => document.querySelector('#results a[href^="szotar.html#"]'));
  await page.click('#results a[href^="szotar.html#"]');
  await page.waitForURL(/szotar\.html/);
  await page.waitForFunction(() => scrollY > 0, null, {timeout: 5000});
  await page.close();
});

test('on a phone the article wraps at 16 px, frames scroll on their own, the page never sideways', async () => {
  const page = await browser.context.newPage();
  await page.setViewportSize({width: 390, height: 844});
  await page.goto(server.url + 'hajos.html');
  await page.evaluate(() => document.fonts.ready);
  const seen = await page.evaluate(() => {
    const wrapped = document.querySelector('.wrapped');
    return {
      page: document.documentElement.scrollWidth,
      fontSize: parseFloat(getComputedStyle(wrapped.querySelector('p')).fontSize),
      right: Math.max(...[...wrapped.children].map((e) => e.getBoundingClientRect().right)),
      longest: Math.max(...[...wrapped.querySelectorAll(':scope > p')]
          .map((p) => p.textContent.trim().length)),
      coloured: Boolean(wrapped.querySelector('p span[class^="a"]')),
      columns: Boolean(document.querySelector('pre.page')),
      // The lines of the story's two rules of "~": in blocks, or in paragraphs.
      rules: ['pre.block', 'p'].map((kind) => [...wrapped.querySelectorAll(':scope > ' + kind)]
          .flatMap((element) => element.textContent.split('\n'))
          .filter((line) => /^ *~{8,} *$/.test(line)).length),
    };
  });
  assert.ok(seen.page <= 390, JSON.stringify(seen));
  assert.ok(seen.right <= 390, JSON.stringify(seen));
  assert.ok(seen.fontSize >= 16, JSON.stringify(seen));
  assert.ok(seen.longest > 80, 'lines that belong together are one paragraph');
  assert.ok(seen.coloured, 'in the article\'s colours');
  assert.equal(seen.columns, false, 'the 80 columns give way');
  assert.deepEqual(seen.rules, [2, 0], 'a rule of one repeated symbol is a drawn line');
  // Wide again, the 80 columns come back.
  await page.setViewportSize({width: 1300, height: 844});
  await page.waitForSelector('pre.page');
  assert.equal(await page.$('.wrapped'), null);
  await page.close();
});

test('printed, the text is black on white without the links around it', async () => {
  const page = await browser.context.newPage();
  await page.goto(server.url + 'hajos.html');
  await page.emulateMedia({media: 'print'});
  const looks = await page.evaluate(() => {
    const span = document.querySelector('pre.page span');
    return {
      header: getComputedStyle(document.querySelector('header')).display,
      pager: getComputedStyle(document.querySelector('nav.pager')).display,
      colour: getComputedStyle(span).color,
      ground: getComputedStyle(span).backgroundColor,
      body: getComputedStyle(document.body).backgroundColor,
    };
  });
  assert.deepEqual(looks, {
    header: 'none',
    pager: 'none',
    colour: 'rgb(0, 0, 0)',
    ground: 'rgba(0, 0, 0, 0)',
    body: 'rgb(255, 255, 255)',
  });
  await page.close();
});

// Every coloured piece of an article's text: its colour, its ground and how they contrast.
function articleColours(page) {
  return page.evaluate(() => {
    const channels = (css) => css.match(/\d+/g).slice(0, 3).map(Number);
    const luminance = (rgb) => {
      const [r, g, b] = rgb.map((c) => {
        const s = c / 255;
        return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => {
      const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
      return (light + 0.05) / (dark + 0.05);
    };
    return [...document.querySelectorAll('pre.page span')].map((span) => {
      const style = getComputedStyle(span);
      return {
        colour: style.color,
        ground: style.backgroundColor,
        ratio: ratio(channels(style.color), channels(style.backgroundColor)),
      };
    });
  });
}

test('the higher-contrast choice makes every colour read at 4.5:1, on every page, kept', async () => {
  const page = await browser.context.newPage();
  await page.emulateMedia({reducedMotion: 'reduce'});  // a blinking piece is read in full
  await page.setViewportSize({width: 1300, height: 900});
  await page.goto(server.url + 'hajos.html');
  const before = await articleColours(page);
  const faint = before.filter((piece) => piece.ratio < 4.5);
  assert.ok(faint.length > 0, 'the article has colours that read below 4.5:1 as the issue has them');
  assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'false');
  await page.click('#contrast');
  assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'true');
  const after = await articleColours(page);
  assert.deepEqual(after.filter((piece) => piece.ratio < 4.5), []);
  assert.deepEqual(after.map((piece) => piece.ground), before.map((piece) => piece.ground),
                   'the grounds stay');
  // Colours that read already stay as they are.
  after.forEach((piece, i) => {
    if (before[i].ratio >= 4.5) assert.equal(piece.colour, before[i].colour);
  });
  // Kept for the next page and the next visit, until it is turned off.
  await page.goto(server.url + 'index.html');
  assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'true');
  await page.goto(server.url + 'hajos.html');
  assert.deepEqual((await articleColours(page)).filter((piece) => piece.ratio < 4.5), []);
  await page.click('#contrast');
  assert.deepEqual((await articleColours(page)).map((piece) => piece.colour),
                   before.map((piece) => piece.colour));
  await page.reload();
  assert.equal(await page.getAttribute('#contrast', 'aria-pressed'), 'false');
  await page.close();
});

test('the cover: the logo drawn, the introduction\'s opening in its colours, the date and the colophon', async () => {
  const page = await browser.context.newPage();
  for (const width of [1300, 390]) {
    await page.setViewportSize({width, height: 900});
    await page.goto(server.url + 'index.html');
    await page.evaluate(() => document.fonts.ready);
    const cover = await page.evaluate(() => {
      const logo = document.querySelector('figure.logo img');
      const opening = document.querySelector('.introduction pre.page, .introduction .wrapped');
      const order = ['figure.logo', '.date', '.introduction', 'nav.toc', 'footer.colophon']
          .map((selector) => document.querySelector(selector).getBoundingClientRect().top);
      return {
        logo: logo.complete && logo.naturalWidth === 320 && logo.alt,
        opening: opening.className.split(' ')[0],
        coloured: Boolean(opening.querySelector('span[class^="a"]')),
        text: opening.textContent,
        date: document.querySelector('.date').textContent,
        colophon: document.querySelector('footer.colophon').textContent,
        more: document.querySelector('.introduction .more a').getAttribute('href'),
        inOrder: order.every((top, i) => i === 0 || top > order[i - 1]),
        page: document.scrollingElement.scrollWidth <= document.scrollingElement.clientWidth,
      };
    });
    assert.equal(cover.logo, 'Vexmorandil XI. logója');
    // On a phone the opening wraps as the articles do.
    assert.equal(cover.opening, width > 680 ? 'page' : 'wrapped');
    assert.ok(cover.coloured);
    assert.match(cover.text, /Kedves Olvasó/);
    assert.doesNotMatch(cover.text, /Tudjuk, tudjuk/, 'the opening ends with its first paragraph');
    assert.equal(cover.date, '1996 kora nyara');
    assert.match(cover.colophon, /Főszerkesztő: Zorbló/);
    assert.equal(cover.more, 'bevezeto.html');
    assert.ok(cover.inOrder, 'logo, date, introduction, contents, colophon');
    assert.ok(cover.page, 'the page never scrolls sideways');
  }
  // An article's picture is told in the article's own words.
  await page.goto(server.url + 'hajos.html');
  assert.equal(await page.getAttribute('#kep img', 'alt'),
               'Mázoló Margit festette meg a Szárnyas Bájtot a viharban.');
  await page.close();
});
