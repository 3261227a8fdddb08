// The "Szöveg" text view as a reader meets it: turned on, it follows the articles (it gives way
// to the menu when one closes and comes back with the next), on a desktop and on a phone held
// upright; upright, drawn lines stay blocks and the view never scrolls sideways.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');

const {
  answerPrompts, awaitMenuList, openKeysArticle, press, serveBuiltPage, waitForScreen, withBrowser,
} = require('./support.js');

const server = serveBuiltPage();

const kPhone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, hasTouch: true,
  isMobile: true};

// Waits until the text view is shown (or not), then tells whether the "Szöveg" button is
// pressed, what the view holds, where the focus is and what lies at the screen's middle.
async function textView(page, shown) {
  await page.waitForFunction((wanted) => document.getElementById('reader').hidden !== wanted,
                             shown);
  return page.evaluate(() => {
    const view = document.getElementById('reader');
    const screen = document.getElementById('screen').getBoundingClientRect();
    const middle = document.elementFromPoint(screen.left + screen.width / 2,
                                             screen.top + screen.height / 2);
    const place = (element) => !element ? null :
        element.closest('#reader') ? 'reader' : element.closest('#menu-list') ? 'list' : element.id;
    return {
      pressed: document.getElementById('reader-button').getAttribute('aria-pressed') === 'true',
      visible: view.checkVisibility(),
      text: view.textContent,
      focus: place(document.activeElement),
      atMiddle: place(middle),
    };
  });
}

test('a desktop: the text view gives way to the menu when the article closes, and comes back with the next',
     async () => {
       await withBrowser(async ({page}) => {
         await page.goto(server.url);
         await answerPrompts(page);
         await openKeysArticle(page);
         await page.click('#reader-button');
         let seen = await textView(page, true);
         assert.match(seen.text, /BILLENTYŰK ÉS EGÉRGOMBOK/);
         assert.equal(seen.focus, 'reader', 'the arrows scroll the text');
         // Esc in the text view closes the article as on the screen: the menu, not an empty view.
         await press(page, 'Escape');
         await waitForScreen(page, 'Receptsarok: bitleves');
         seen = await textView(page, false);
         assert.deepEqual([seen.pressed, seen.visible, seen.focus, seen.atMiddle],
                          [true, false, 'display', 'display']);
         // The menu's keys are the reader's: Enter opens the row again, in the text view.
         await press(page, 'Enter');
         await waitForScreen(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
         seen = await textView(page, true);
         assert.match(seen.text, /BILLENTYŰK ÉS EGÉRGOMBOK/);
         assert.deepEqual([seen.focus, seen.atMiddle], ['reader', 'reader']);
         // Back closes it as Esc does.
         await page.goBack();
         await waitForScreen(page, 'Receptsarok: bitleves');
         assert.equal((await textView(page, false)).atMiddle, 'display');
         // Turned off over the menu, the next article opens on the screen.
         await page.click('#reader-button');
         assert.equal((await textView(page, false)).pressed, false);
         await page.focus('#display');
         await press(page, 'Enter');
         await waitForScreen(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
         seen = await textView(page, false);
         assert.deepEqual([seen.pressed, seen.atMiddle], [false, 'display']);
         // Turned on over a menu, it shows nothing there and opens with the next article.
         await press(page, 'Escape');
         await waitForScreen(page, 'Receptsarok: bitleves');
         await page.click('#reader-button');
         seen = await textView(page, false);
         assert.deepEqual([seen.pressed, seen.focus, seen.atMiddle], [true, 'display', 'display']);
         await press(page, 'Enter');
         seen = await textView(page, true);
         assert.match(seen.text, /BILLENTYŰK ÉS EGÉRGOMBOK/);
       });
     });

test('a phone held upright: with the text view on, Esc and Back bring the menu list, the next article its text',
     async () => {
       await withBrowser(async ({page}) => {
         await page.goto(server.url);
         await answerPrompts(page);
         await openKeysArticle(page);
         await page.tap('#reader-button');
         assert.equal((await textView(page, true)).atMiddle, 'reader');
         await page.tap('#bar [data-code="Escape"]');
         const menu = await awaitMenuList(page, {shown: true, heading: 'Vegyes savanyúság'});
         let seen = await textView(page, false);
         assert.deepEqual([seen.pressed, seen.atMiddle], [true, 'list']);
         // A tap on the article's row (the lit one) opens it as wrapped text.
         const lit = menu.rows.findIndex((row) => row.lit);
         assert.match(menu.rows[lit].text, /^Billentyűk és egérgombok/);
         await page.tap(`#menu-options [role=option]:nth-child(${lit + 1})`);
         await waitForScreen(page, 'BILLENTYŰK ÉS EGÉRGOMBOK');
         seen = await textView(page, true);
         assert.equal(seen.atMiddle, 'reader');
         assert.equal(await page.locator('#reader .wrapped').count(), 1, 'wrapped for the phone');
         await page.goBack();
         await awaitMenuList(page, {shown: true, heading: 'Vegyes savanyúság'});
         assert.equal((await textView(page, false)).atMiddle, 'list');
       }, kPhone);
     });

test('the text view gives way to the article\'s picture (K typed in it) and comes back after it',
     async () => {
       await withBrowser(async ({page}) => {
         // The ship story's picture comes with K (table row 70) on the VGA.
         await page.goto(server.url + '?arg=s&arg=v&arg=1#cikk=70:1');
         await waitForScreen(page, 'Hajós kalandok');
         await page.click('#reader-button');
         let seen = await textView(page, true);
         assert.equal(seen.focus, 'reader');
         // K in the text view is the reader's, as on the screen; the picture is not hidden.
         await page.keyboard.press('k');
         await page.waitForFunction(
             () => document.getElementById('text-copy').textContent.startsWith('Kép: '));
         seen = await textView(page, false);
         assert.deepEqual([seen.pressed, seen.atMiddle, seen.focus], [true, 'display', 'display']);
         // A key ends the picture: the article is back in the text view, which has the keys.
         await page.keyboard.press('Enter');
         seen = await textView(page, true);
         assert.match(seen.text, /Szárnyas Bájt utolsó útja/);
         assert.deepEqual([seen.atMiddle, seen.focus], ['reader', 'reader']);
         // The arrows still scroll the view, not the reader's page.
         const top = await page.evaluate(() => document.getElementById('text-copy').textContent);
         await page.keyboard.press('ArrowDown');
         assert.equal(await page.evaluate(() => document.getElementById('text-copy').textContent),
                      top);
       });
     });

test('a phone held upright: a rule of one repeated symbol stays a drawn line, and nothing runs past the view',
     async () => {
       await withBrowser(async ({page}) => {
         // The ship story opens between two rules of "~" (table row 70).
         await page.goto(server.url + '?arg=s&arg=n&arg=1#cikk=70:1');
         await waitForScreen(page, 'Hajós kalandok');
         await page.tap('#reader-button');
         await textView(page, true);
         const seen = await page.evaluate(() => {
           const view = document.getElementById('reader');
           const right = view.getBoundingClientRect().right;
           // The lines of the view's elements of a kind that are a rule of "~".
           const rules = (selector) => [...view.querySelectorAll(selector)]
               .flatMap((element) => element.textContent.split('\n'))
               .filter((line) => /^~{8,}$/.test(line.trim())).length;
           return {
             blockRules: rules('.wrapped > pre.block'),
             paragraphRules: rules('.wrapped > p'),
             sideways: view.scrollWidth - view.clientWidth,
             pastTheView: [...view.querySelectorAll('.wrapped > *')]
                 .filter((element) => element.getBoundingClientRect().right > right).length,
           };
         });
         assert.deepEqual(seen, {blockRules: 2, paragraphRules: 0, sideways: 0, pastTheView: 0});
       }, kPhone);
     });
