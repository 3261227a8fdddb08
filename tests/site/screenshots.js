// Desktop and phone screenshots of the built site: `node screenshots.js PREFIX` writes
// PREFIX-desktop.png, PREFIX-phone.png and PREFIX-index.png.
'use strict';

const {serve, openBrowser} = require('./browser.js');

(async () => {
  const prefix = process.argv[2] || 'site';
  const server = await serve();
  const browser = await openBrowser();
  const shots = [
    ['desktop', 'hajos.html', {width: 1280, height: 900}],
    ['phone', 'hajos.html', {width: 390, height: 844}],
    ['index', 'index.html', {width: 1280, height: 900}],
  ];
  for (const [name, file, viewport] of shots) {
    const page = await browser.context.newPage();
    await page.setViewportSize(viewport);
    await page.goto(server.url + file);
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({path: `${prefix}-${name}.png`});
    await page.close();
  }
  await browser.close();
  await server.close();
})();
