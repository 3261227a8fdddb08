// Desktop and phone screenshots of the built site: `node screenshots.js PREFIX` writes
// PREFIX-desktop.png, PREFIX-index.png, PREFIX-phone.png (one device pixel to the CSS pixel)
// and PREFIX-phone-3x.png (three, as phones have).
'use strict';

const {serve, openBrowser} = require('./browser.js');

(async () => {
  const prefix = process.argv[2] || 'site';
  const server = await serve();
  const browsers = {1: await openBrowser(1), 3: await openBrowser(3)};
  const shots = [
    ['desktop', 'hajos.html', {width: 1280, height: 900}, 1],
    ['index', 'index.html', {width: 1280, height: 900}, 1],
    ['phone', 'hajos.html', {width: 390, height: 844}, 1],
    ['phone-3x', 'hajos.html', {width: 390, height: 844}, 3],
  ];
  for (const [name, file, viewport, scale] of shots) {
    const browser = browsers[scale];
    const page = await browser.context.newPage();
    await page.setViewportSize(viewport);
    await page.goto(server.url + file);
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({path: `${prefix}-${name}.png`});
    await page.close();
  }
  await browsers[1].close();
  await browsers[3].close();
  await server.close();
})();
