// Drives the page in Debian's Chromium: sets the controls as a user would,
// runs, and takes the downloaded file's bytes.
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // The tests run as root on CI, where Chromium's sandbox cannot start.
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions'],
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A fresh page of its own (nothing kept from other tests) at url.
export async function openPage(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await context.overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && page.errors.push(m.text()));
  await page.setViewport({ width: 1280, height: 900 });
  const downloads = await mkdtemp(join(tmpdir(), 'klichkoplet-web-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
  page.downloads = downloads;
  page.close2 = async () => {
    await context.close();
    await rm(downloads, { recursive: true, force: true });
  };
  await page.goto(url);
  await page.waitForSelector('body[data-state=idle]', { timeout: 30000 });
  return page;
}

export async function setValue(page, selector, value) {
  await page.$eval(selector, (e, v) => {
    e.value = v;
    e.dispatchEvent(new Event('input', { bubbles: true }));
    e.dispatchEvent(new Event('change', { bubbles: true }));
  }, String(value));
}

export async function setChecked(page, selector, on) {
  const checked = await page.$eval(selector, (e) => e.checked);
  if (checked !== Boolean(on)) await page.click(selector);
}

export async function upload(page, selector, ...paths) {
  const input = await page.$(selector);
  await input.uploadFile(...paths);
  await page.waitForFunction((s) => document.querySelector(s).value === '', {}, selector);
  await sleep(50);
}

// Puts a case's settings on the page, from the defaults.
export async function configure(page, c) {
  await page.click('#reset');
  await page.click(`input[name=mode][value=${c.mode}]`);
  if (c.pattern) await setValue(page, '#pattern', c.pattern);
  if (c.pieces) await setValue(page, '#pieces-starter', 'starter-' + c.pieces);
  if (c.piecesFile) await upload(page, '#pieces-file', c.piecesFile);
  if (c.perNick) await setValue(page, '#per-nick', c.perNick);
  if (c.separator) await setValue(page, '#separator', c.separator);
  if (c.like) await setValue(page, '#like-starter', 'starter-' + c.like);
  if (c.likeFile) await upload(page, '#like-file', c.likeFile);
  if (c.order) await setValue(page, '#order', c.order);
  if (c.minLength) await setValue(page, '#min-length', c.minLength);
  if (c.maxLength) await setValue(page, '#max-length', c.maxLength);
  if (c.allowExamples) await setChecked(page, '#allow-examples', true);
  if (c.starterRules) await page.click('#rules-starter');
  if (c.rulesFiles) await upload(page, '#rules-file', ...c.rulesFiles);
  if (c.takenFiles) await upload(page, '#taken-file', ...c.takenFiles);
  for (const [id, key] of await page.$$eval('input[data-switch]', (boxes) => boxes.map((b) => [b.id, b.dataset.switch]))) {
    await setChecked(page, `#${id}`, Boolean(c[key]));
  }
  await setValue(page, '#count', c.count);
  await setValue(page, '#seed', c.seed);
  await setChecked(page, '#new-seed', false);
}

// Presses the run button and waits for the run to end.
export async function run(page) {
  await page.click('#run');
  await page.waitForFunction(() => document.body.dataset.state === 'idle', { timeout: 120000 });
}

// The bytes of the list downloaded in the encoding given.
export async function download(page, encoding) {
  return downloaded(page, encoding, '#download', encoding === 'cp1251' ? 'nicks-cp1251.txt' : 'nicks.txt');
}

// The bytes of the file named that a press of the button gives, in the
// encoding given.
export async function downloaded(page, encoding, button, name) {
  for (const file of await readdir(page.downloads)) await rm(join(page.downloads, file));
  await page.select('#download-format', encoding);
  await page.click(button);
  for (let i = 0; i < 600; i++) {
    const names = await readdir(page.downloads);
    if (names.includes(name)) return readFile(join(page.downloads, name));
    await sleep(50);
  }
  throw new Error('no download');
}

export const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
