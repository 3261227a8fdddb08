// page/wrap.js on its own, in Chromium: which article lines join into paragraphs, which stay
// preformatted blocks, which read as spaced-out titles (the page's text view and the site both
// wrap with it).
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {test} = require('node:test');

const {withBrowser} = require('./support.js');

const kWrapScript = path.resolve(__dirname, '..', '..', 'src', 'hosts', 'web', 'page', 'wrap.js');
const kRule = '~'.repeat(72);

// Each case: the article's lines, and what wrap.js makes of them (the kind of each element in
// order: "p" a paragraph, "pre" a block, "title" a spaced-out title, with its text).
const kCases = [
  {name: 'lines that follow one another are one paragraph',
   lines: ['  Azon a nyáron mindenki', '  a partira készült.'],
   wanted: [['p', 'Azon a nyáron mindenki a partira készült.']]},
  {name: 'a frame is a block',
   lines: ['  ┌────┐', '  │ Kép │', '  └────┘'],
   wanted: [['pre', '┌────┐\n  │ Kép │\n  └────┘']]},
  {name: 'a rule of "~" between two paragraphs is a block of its own',
   lines: ['  Első bekezdés.', `   ${kRule}`, '  Második bekezdés.'],
   wanted: [['p', 'Első bekezdés.'], ['pre', kRule], ['p', 'Második bekezdés.']]},
  {name: 'rules of "-", "=" and "*" are blocks, even indented as a centred line is',
   lines: ['-'.repeat(40), '', '          ' + '='.repeat(30), '', '*****'],
   wanted: [['pre', '-'.repeat(40)], ['pre', '='.repeat(30)], ['pre', '*****']]},
  {name: 'a title between two rules of the symbol is a drawn line',
   lines: ['~~~~~~~~ Tartalom ~~~~~~~~'],
   wanted: [['pre', '~~~~~~~~ Tartalom ~~~~~~~~']]},
  {name: 'a rule next to a frame joins its block',
   lines: ['  ┌──┐', '  ==========', '  └──┘'],
   wanted: [['pre', '┌──┐\n  ==========\n  └──┘']]},
  {name: 'rows of a table whose columns a leader joins are one block',
   lines: ['   Zene ........................ DJ Floppy', '   Mesék, partibeszámoló ......... Szilícium Szilvia'],
   wanted: [['pre', 'Zene ........................ DJ Floppy\n   Mesék, partibeszámoló ......... Szilícium Szilvia']]},
  {name: 'dialogue dashes, an ellipsis and short runs in a sentence are text',
   lines: ['  - Mentsetek! - ordította Kálmán...', '  ez --- nem vonal!!!! Csak szöveg.....'],
   wanted: [['p', '- Mentsetek! - ordította Kálmán... ez --- nem vonal!!!! Csak szöveg.....']]},
  {name: 'letters and digits repeated are no drawn line',
   lines: ['  aaaaaaaaaa', '  1111111111'],
   wanted: [['p', 'aaaaaaaaaa 1111111111']]},
  {name: 'dot leaders that are not most of the line stay text',
   lines: ['  Bevezető a lapszámhoz ..... 3'],
   wanted: [['p', 'Bevezető a lapszámhoz ..... 3']]},
  {name: 'a spaced-out title reads as its words',
   lines: ['                   K I B E R  B O L T'],
   wanted: [['title', 'KIBER BOLT']]},
  {name: 'words three spaces apart are still a spaced-out title, not columns, between its rules',
   lines: [`   ${kRule}`, '                 H A J Ó S   K A L A N D O K', `   ${kRule}`],
   wanted: [['pre', kRule], ['title', 'HAJÓS KALANDOK'], ['pre', kRule]]},
];

test('wrap.js: paragraphs, blocks, rules of one repeated symbol and titles', async () => {
  await withBrowser(async ({page}) => {
    await page.setContent('<!doctype html><meta charset="utf-8"><body></body>');
    await page.addScriptTag({path: kWrapScript});
    for (const {name, lines, wanted} of kCases) {
      const made = await page.evaluate((given) => {
        const wrapped = vx11WrapLines(given.map((line) => [document.createTextNode(line)]));
        return [...wrapped.children].map((element) => [
          element.matches('p.title') ? 'title' : element.localName,
          element.localName === 'pre' ? element.textContent.trim() :
                                        element.textContent.replace(/\s+/g, ' ').trim(),
        ]);
      }, lines);
      assert.deepEqual(made, wanted, name);
    }
  });
});
