// Draws the page's PNG icons from web/page/icon.svg with Debian's Chromium:
// 192 and 512 px as they are, and a maskable 512 px one whose picture fills
// the square and keeps its letter inside the middle 80 %.
// node tests/icons.mjs (from web/), then commit the PNGs.
import { readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';

const page = join(dirname(fileURLToPath(import.meta.url)), '../page');
const svg = await readFile(join(page, 'icon.svg'), 'utf8');
const maskable = svg.replace(' rx="96"', '').replace('<g fill="#fff">', '<g fill="#fff" transform="translate(256 256) scale(.72) translate(-256 -256)">');

const browser = await launch();
try {
  const tab = await browser.newPage();
  for (const [name, size, picture] of [['icon-192.png', 192, svg], ['icon-512.png', 512, svg], ['icon-maskable-512.png', 512, maskable]]) {
    await tab.setViewport({ width: size, height: size });
    await tab.setContent(`<body style="margin:0">${picture.replace('<svg ', `<svg width="${size}" height="${size}" `)}</body>`);
    await tab.screenshot({ path: join(page, name), omitBackground: true });
  }
} finally {
  await browser.close();
}
