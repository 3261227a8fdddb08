// The page built for another issue (`make web ISSUE=...`), here the starter issue of
// `vx11pack new`: its own name on the bars, its own menus and articles, read from its archive.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');

const {serve} = require('./server.js');
const {answerPrompts, press, screenText, waitForScreen, withBrowser} = require('./support.js');

const starterDir = process.env.VX11_WEB_STARTER_DIR;

test('a page built for the starter issue shows its name, its menus and its articles',
     {skip: starterDir ? false : 'VX11_WEB_STARTER_DIR names no page built for the starter'},
     async () => {
       const server = await serve(starterDir);
       try {
         await withBrowser(async ({page}) => {
           await page.goto(server.url);
           await answerPrompts(page);
           await waitForScreen(page, 'Making an issue of your own');
           const menu = await screenText(page);
           assert.match(menu.split('\n')[0], /^ {36}My Issue {36}$/);
           assert.ok(menu.includes('The issue and publishing'));
           assert.ok(!menu.includes('LOGOUT'), 'the sample issue\'s table is not shown');
           await press(page, 'Enter');
           await waitForScreen(page, 'This guide is also the starter issue');
           const article = await screenText(page);
           assert.match(article.split('\n')[0], /^ My Issue +Making an issue of your own $/);
         });
       } finally {
         await server.close();
       }
     });
