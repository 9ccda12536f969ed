// The page as a player meets it: on a phone, under a keyboard, with files
// from disk, and installed.
import assert from 'node:assert/strict';
import { configure, download, run, setValue, text, upload } from './browser.mjs';
import { serve } from './server.mjs';

const MODES = ['letters', 'pieces', 'like'];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The visible controls smaller than 24 x 24 px, as "id or text: w x h".
function smallControls(page) {
  return page.evaluate(() => {
    const out = [];
    for (const e of document.querySelectorAll('a, button, input, select, summary, [tabindex]')) {
      const r = e.getBoundingClientRect();
      if (r.width === 0 || r.height === 0 || e.closest('[hidden]')) continue;
      if (r.width < 24 || r.height < 24) {
        out.push(`${e.id || e.getAttribute('aria-label') || e.textContent.trim()}: ${r.width.toFixed(0)}x${r.height.toFixed(0)}`);
      }
    }
    return out;
  });
}

async function tabsTo(page, id) {
  for (let presses = 1; presses <= 40; presses++) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((want) => document.activeElement.id === want, id)) return presses;
  }
  return Infinity;
}

const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.getAttribute('aria-label'));

export async function usabilityTests(ctx) {
  const { test, write, url, browser, openPage, shots } = ctx;

  await test('a phone: the button on the first screen, the nicks in view after a run, no sideways scroll, ' +
    'every control at least 24 px', async () => {
    const page = await openPage(browser, url);
    try {
      await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
      await page.waitForSelector('body[data-state=idle]');
      for (const mode of MODES) {
        await page.click('#reset');
        await page.click(`input[name=mode][value=${mode}]`);
        await page.evaluate(() => window.scrollTo(0, 0));
        const button = await page.$eval('#run', (b) => b.getBoundingClientRect().bottom);
        assert.ok(button <= 844, `${mode}: the button ends at ${button}`);
        assert.deepEqual(await smallControls(page), [], mode);
        await page.screenshot({ path: `${shots}/web-phone-${mode}.png` });
        await run(page);
        await sleep(300);
        const first = await page.$eval('#rows button', (b) => {
          const r = b.getBoundingClientRect();
          return { top: r.top, bottom: r.bottom };
        });
        assert.ok(first.top >= 0 && first.bottom <= 844, `${mode}: the first nick at ${first.top}..${first.bottom}`);
        assert.deepEqual(await smallControls(page), [], `${mode} after a run`);
        await page.screenshot({ path: `${shots}/web-phone-${mode}-run.png` });
      }
      // The longest field, and the largest figure it gives.
      await page.click('#reset');
      await page.click('#grid-box summary');
      await setValue(page, '#pattern', 'r'.repeat(32));
      await page.waitForFunction(() => /Разных ников/.test(document.querySelector('#figures').textContent));
      await page.click('#run');
      await page.waitForFunction(() => document.body.dataset.state === 'idle');
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 390);
      assert.deepEqual(await smallControls(page), [], 'the grid of 32 positions');
      await page.evaluate(() => document.querySelector('#grid-box').scrollIntoView());
      await page.screenshot({ path: `${shots}/web-phone-grid.png` });
    } finally {
      await page.close2();
    }
  });

  await test('the keyboard: the button within 15 Tab presses in each mode; the grid and the list are one stop each; ' +
    'nick 10,000 reached and copied', async () => {
    const page = await openPage(browser, url);
    try {
      for (const mode of MODES) {
        await page.click(`input[name=mode][value=${mode}]`);
        await page.reload(); // the mode is kept, the focus starts over
        await page.waitForSelector('body[data-state=idle]');
        const presses = await tabsTo(page, 'run');
        assert.ok(presses <= 15, `${mode}: ${presses} Tab presses`);
      }
      await configure(page, { mode: 'letters', pattern: 'cvcv', count: 10000, seed: 3 });
      // The grid: arrows move inside it, Space ticks, Tab leaves it.
      await page.focus('#pattern');
      await page.keyboard.press('Tab'); // the grid's fold
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'Позиция 1: латинская согласная');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowRight');
      assert.equal(await focused(page), 'Позиция 2: русская согласная');
      await page.keyboard.press('Space');
      assert.equal(await page.$eval('#pattern', (e) => e.value), 'c[vC]cv');
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'count');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await focused(page), 'Позиция 2: русская согласная');
      await setValue(page, '#pattern', 'cvcv');
      await run(page);
      // The skip link to the list, then the list's keys.
      await page.focus('a.skip[href="#run"]');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      assert.equal(await focused(page), 'list');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('End');
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('ArrowDown');
      await sleep(100);
      assert.equal(await focused(page), 'list', 'the focus stays while the list scrolls');
      assert.equal(await page.$eval('#list', (e) => e.getAttribute('aria-activedescendant')), 'nick-9999');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /Скопирован ник 10\u202f000/.test(document.querySelector('#status').textContent));
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
        await page.evaluate(() => window.klichkoplet.store.text(9999)));
      await page.keyboard.press('Home');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /Скопирован ник 1:/.test(document.querySelector('#status').textContent));
      assert.deepEqual(await page.evaluate(() => navigator.clipboard.readText()), await page.$eval('#nick-0', (b) => b.textContent));
    } finally {
      await page.close2();
    }
  });

  await test('files: each says how it was read; a refused file stays refused; a link names the sender\'s file ' +
    'and waits for it', async () => {
    const page = await openPage(browser, url);
    try {
      const utf8 = await write('слоги.txt', 'ба\nру\nки\nЁж\n');
      const cp1251 = await write('win.txt', Buffer.from([0xE1, 0xE0, 13, 10, 0xF0, 0xF3, 13, 10, 0xEA, 0xE8, 13, 10]));
      const cases = [
        [utf8, /В работе: «слоги\.txt» — 4 строки, прочитан как UTF-8\./],
        [cp1251, /В работе: «win\.txt» — 3 строки, прочитан как Windows-1251\./],
      ];
      await page.click('input[name=mode][value=pieces]');
      for (const [file, note] of cases) {
        await upload(page, '#pieces-file', file);
        await page.waitForFunction((re) => new RegExp(re).test(document.querySelector('#pieces-name').textContent), {},
          note.source);
      }
      const words = await write('words.txt', 'xx\nyy\n');
      await upload(page, '#rules-file', words);
      await page.waitForFunction(() => /words\.txt· 2 строки, прочитан как ASCII/.test(document.querySelector('#rules-list').textContent));

      // Refused: the message stays and nothing runs until another file is chosen.
      await configure(page, { mode: 'pieces', pieces: 'syllables-ru.txt', count: 5, seed: 1 });
      await run(page);
      await upload(page, '#pieces-file', await write('picture.png', Buffer.from([0x89, 0x50, 0, 0, 1])));
      await page.click('#run');
      await sleep(300);
      assert.match(await text(page, '#pieces-error'), /«picture\.png» не похож на текст/);
      assert.match(await text(page, '#pieces-name'), /«picture\.png» не принят/);
      assert.match(await text(page, '#status'), /Готово: 5/, 'no second run');
      await setValue(page, '#pieces-starter', 'starter-syllables-latin.txt');
      await run(page);
      assert.equal(await text(page, '#pieces-error'), '');
      assert.match(await text(page, '#status'), /Готово: 5/);
      await upload(page, '#rules-file', await write('empty.txt', ''));
      await page.click('#run');
      await sleep(300);
      assert.match(await text(page, '#rules-error'), /«empty\.txt» пуст/);
      await page.click('#rules-forget');
      await run(page);
      assert.equal(await text(page, '#rules-error'), '');

      // A link from a run on a file from disk.
      await configure(page, { mode: 'pieces', piecesFile: utf8, rulesFiles: [words], perNick: 2, count: 30, seed: 9 });
      await run(page);
      const before = await download(page, 'utf-8');
      await page.click('#share');
      const link = await page.evaluate(() => location.href);
      const fresh = await openPage(browser, link);
      try {
        await sleep(500);
        assert.equal(await fresh.evaluate(() => window.klichkoplet.store.count), 0, 'no run on another file');
        assert.match(await text(fresh, '#pieces-error'), /Ссылка сделана на файле «слоги\.txt» с диска отправителя/);
        await fresh.click('#run');
        await sleep(300);
        assert.equal(await fresh.evaluate(() => window.klichkoplet.store.count), 0, 'no run before the file is chosen');
        await upload(fresh, '#pieces-file', cp1251);
        assert.match(await text(fresh, '#pieces-name'), /не тот файл, что у отправителя/);
        await upload(fresh, '#pieces-file', utf8);
        assert.doesNotMatch(await text(fresh, '#pieces-name'), /не тот файл/);
        assert.match(await text(fresh, '#rules-list'), /words\.txt· выберите этот файл/);
        assert.match(await text(fresh, '#rules-error'), /«words\.txt»/);
        await upload(fresh, '#rules-file', words);
        assert.equal(await fresh.$$eval('#rules-list li', (li) => li.length), 1);
        await run(fresh);
        assert.ok((await download(fresh, 'utf-8')).equals(before));
      } finally {
        await fresh.close2();
      }

      // A large examples file: the model's build says so, and stops.
      const names = [];
      for (let i = 0; i < 300000; i++) names.push(`Имя${i.toString(36)}ка${(i * 7919).toString(36)}`);
      await configure(page, { mode: 'like', likeFile: await write('many.txt', names.join('\n')), count: 20, seed: 1 });
      await page.click('#run');
      await page.waitForFunction(() => /Читаю примеры|Строю модель/.test(document.querySelector('#made').textContent),
        { polling: 10 });
      await page.click('#stop');
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'idle');
      assert.match(await text(page, '#status'), /Остановлено/);
      assert.doesNotMatch(await text(page, '#made'), /модел|примеры/);
    } finally {
      await page.close2();
    }
  });

  await test('installable: a manifest Chromium accepts, its icons kept for offline use', async () => {
    const own = await serve(ctx.site);
    // Not in a context of its own: Chromium installs nothing from an incognito one.
    const page = await browser.newPage();
    try {
      await page.goto(own.url);
      await page.waitForSelector('body[data-state=idle]');
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      assert.equal(manifest.display, 'standalone');
      const kept = await page.evaluate(async (icons) => {
        const cache = await caches.open('klichkoplet');
        return Promise.all(icons.map(async (src) => Boolean(await cache.match(src))));
      }, ['manifest.webmanifest', ...manifest.icons.map((i) => i.src)]);
      assert.deepEqual(kept, kept.map(() => true));
      assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
    } finally {
      await page.close();
      await own.close();
    }
  });

  await test('figures in Russian number format', async () => {
    const page = await openPage(browser, url);
    try {
      await setValue(page, '#pattern', 'rrrrrrrr');
      await page.waitForFunction(() => /Совпадут/.test(document.querySelector('#figures').textContent));
      const figures = await text(page, '#figures');
      assert.match(figures, /с вероятностью \d,\d\d·10⁻[¹²³⁴⁵⁶⁷⁸⁹][⁰¹²³⁴⁵⁶⁷⁸⁹]*Повторов/);
      assert.doesNotMatch(figures, /\^|e[+-]|\d\.\d/);
    } finally {
      await page.close2();
    }
  });
}
