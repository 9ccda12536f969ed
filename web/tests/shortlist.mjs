// «Избранное» as a player uses it, on a laptop and on a phone: starred nicks
// that outlive reloads and runs, copied, downloaded, shared by a link and
// cleared, with every note where the eye is.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { configure, downloaded, run, text } from './browser.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const SIZES = [
  { name: 'desktop', viewport: { width: 1280, height: 800 } },
  { name: 'phone', viewport: { width: 390, height: 844, isMobile: true, hasTouch: true } },
];

const kept = (page) => page.$$eval('#shortlist-items li', (items) => items.map((li) => li.dataset.nick));
const nickText = (page, i) => page.evaluate((k) => window.klichkoplet.store.text(k), i);

// Whether the element is wholly inside the viewport (scrolling to it may
// leave a fraction of a pixel over).
const inView = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return r.height > 0 && r.top >= -1 && r.bottom <= innerHeight + 1 && r.left >= 0 && r.right <= innerWidth;
});

// Presses the star of nick i as the pointer would: a tap on a phone, a click elsewhere.
async function star(page, i, touch) {
  // The list draws its rows in the next frame after a run: a loaded machine may not have drawn them yet.
  await page.waitForSelector(`#nick-${i}`);
  await page.$eval(`#nick-${i}`, (b) => b.scrollIntoView({ block: 'nearest' }));
  const { x, y } = await page.$eval(`#nick-${i} + .star`, (b) => {
    const r = b.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

async function noViolations(page, what) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => axe.run(document));
  assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], what);
}

export async function shortlistTests(ctx) {
  const { test, tool, url, browser, openPage, shots } = ctx;

  for (const { name, viewport } of SIZES) {
    await test(`the shortlist (${name}): three starred nicks outlive a reload and a run, copy one a line, ` +
      'travel by a link without touching its recipient\'s own, and stay cleared; every note in view', async () => {
      const page = await openPage(browser, url);
      try {
        await page.setViewport(viewport);
        await page.waitForSelector('body[data-state=idle]');
        await configure(page, { mode: 'letters', pattern: 'CVCVCV', pronounceable: true, count: 50, seed: 11 });
        await run(page);
        const want = [await nickText(page, 0), await nickText(page, 2), await nickText(page, 5)];
        await star(page, 0, viewport.hasTouch);
        await star(page, 2, viewport.hasTouch);
        // The third by the keyboard: S on the nick in hand.
        await page.focus('#list');
        await page.keyboard.press('Home');
        for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowDown');
        await page.keyboard.press('s');
        await page.waitForFunction((n) => document.querySelector('#status').textContent === `«${n}» в избранном: 3 из 1\u202f000.`,
          {}, want[2]);
        assert.ok(await inView(page, '#status'), 'the star\'s note');
        assert.deepEqual(await kept(page), want);
        await page.waitForFunction(() => /, в избранном$/.test(document.querySelector('#nick-5').getAttribute('aria-label')));
        // Enter copies the nick in hand: its note is in view too.
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => /Скопирован ник 6/.test(document.querySelector('#status').textContent));
        assert.ok(await inView(page, '#status'), 'the copied note');
        await noViolations(page, `${name} with a shortlist`);
        // On a phone the list and the shortlist at the foot of the screen; the laptop shows both from the top.
        await page.evaluate(() => (innerWidth < 800 ? document.querySelector('#shortlist').scrollIntoView({ block: 'end' })
          : scrollTo(0, 0)));
        if (!viewport.hasTouch) await page.mouse.move(0, 0);
        await page.screenshot({ path: `${shots}/web-shortlist-${name}.png` });

        await page.reload();
        await page.waitForSelector('body[data-state=idle]');
        await page.click('#new-seed');
        await run(page);
        assert.deepEqual(await kept(page), want, 'after a reload and a run');

        await page.click('#shortlist-copy');
        await page.waitForFunction(() => /Скопировано из избранного: 3 ника/.test(document.querySelector('#shortlist-note').textContent));
        assert.ok(await inView(page, '#shortlist-note'), 'the copy note');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), want.join('\n'));

        await page.click('#shortlist-share');
        await page.waitForFunction(() => /Ссылка на избранное скопирована/.test(document.querySelector('#shortlist-note').textContent));
        const link = await page.evaluate(() => navigator.clipboard.readText());
        const fresh = await openPage(browser, link);
        try {
          await fresh.setViewport(viewport);
          await fresh.waitForSelector('body[data-state=idle]');
          assert.deepEqual(await fresh.$$eval('#shared-items li', (items) => items.map((li) => li.textContent)), want);
          assert.deepEqual(await kept(fresh), [], 'the recipient\'s own is untouched');
          assert.ok(await inView(fresh, '#shared'), 'the shared list');
          await noViolations(fresh, `${name} with a shared list`);
          await fresh.screenshot({ path: `${shots}/web-shortlist-shared-${name}.png` });
          await fresh.click('#shared-adopt');
          assert.deepEqual(await kept(fresh), want);
          assert.equal(await fresh.$eval('#shared', (e) => e.hidden), true);
        } finally {
          await fresh.close2();
        }

        await page.click('#shortlist-clear');
        assert.deepEqual(await kept(page), []);
        assert.ok(await inView(page, '#shortlist-note'), 'the clearing note');
        await page.reload();
        await page.waitForSelector('body[data-state=idle]');
        assert.deepEqual(await kept(page), [], 'cleared after a reload');
        assert.match(await text(page, '#shortlist-empty'), /Пока пусто/);
      } finally {
        await page.close2();
      }
    });
  }

  await test('the shortlist downloads in both encodings as the tool writes the nicks; «Вернуть» undoes a clearing; ' +
    'a star pressed again and a nick\'s × take it out', async () => {
    const page = await openPage(browser, url);
    try {
      await configure(page, { mode: 'letters', pattern: 'CVcv{ё}', capitalize: true, count: 20, seed: 8 });
      await run(page);
      for (const i of [3, 1, 7]) await star(page, i, false);
      const args = ['--field', 'CVcv{ё}', '--capitalize', '--count', '20', '--seed', '8'];
      for (const [encoding, file, lineEnd, extra] of [['utf-8', 'izbrannoe.txt', '\n', []],
        ['cp1251', 'izbrannoe-cp1251.txt', '\r\n', ['--raw']]]) {
        const lines = tool([...args, ...extra]).out.toString('latin1').split(lineEnd);
        const want = Buffer.from([3, 1, 7].map((i) => lines[i] + lineEnd).join(''), 'latin1');
        assert.ok((await downloaded(page, encoding, '#shortlist-download', file)).equals(want), encoding);
      }
      assert.match(await text(page, '#shortlist-note'), /izbrannoe-cp1251\.txt: 3 ника/);
      assert.ok(await inView(page, '#shortlist-note'), 'the shortlist\'s download note');
      await downloaded(page, 'utf-8', '#download', 'nicks.txt');
      assert.match(await text(page, '#actions-note'), /nicks\.txt: 20 ников/);
      assert.ok(await inView(page, '#actions-note'), 'the list\'s download note');
      await page.click('#shortlist-clear');
      await page.click('#shortlist-undo');
      assert.equal((await kept(page)).length, 3);
      // A star pressed again, or a nick's × in the region, takes the nick out.
      const [n3, n1, n7] = [await nickText(page, 3), await nickText(page, 1), await nickText(page, 7)];
      await star(page, 3, false);
      await page.waitForFunction((n) => document.querySelector('#status').textContent === `«${n}» убран из избранного.`, {}, n3);
      await page.click(`#shortlist-items button[aria-label="Убрать из избранного: ${n1}"]`);
      assert.deepEqual(await kept(page), [n7]);
      assert.equal(await page.evaluate(() => document.activeElement.dataset.nick), n7, 'the focus goes on to the next nick');
      await page.waitForFunction((n) => document.querySelector('#nick-1 + .star').title === `В избранное: ${n}`, {}, n1);
      await page.reload();
      await page.waitForSelector('body[data-state=idle]');
      assert.deepEqual(await kept(page), [n7], 'kept after a reload');
    } finally {
      await page.close2();
    }
  });

  await test('the shortlist holds 1,000 nicks and says so when full; a link\'s list is cleaned and cut', async () => {
    const page = await openPage(browser, url);
    try {
      await page.evaluate(() => localStorage.setItem('klichkoplet.shortlist',
        JSON.stringify(Array.from({ length: 1000 }, (_, i) => `кот${i}`))));
      await page.reload();
      await page.waitForSelector('body[data-state=idle]');
      await configure(page, { mode: 'letters', pattern: 'cvcv', count: 5, seed: 1 });
      await run(page);
      await star(page, 0, false);
      await page.waitForFunction(() => /больше не поместится/.test(document.querySelector('#status').textContent));
      assert.equal((await kept(page)).length, 1000);
      // A hand-made link: control characters dropped, over-long lines and the lines past 1,000 left out.
      const lines = ['ab\u0007c', 'x'.repeat(100), ...Array.from({ length: 1500 }, (_, i) => `пёс${i}`)];
      await page.goto(`${url}#fav=${encodeURIComponent(lines.join('\n'))}`);
      await page.reload();
      await page.waitForSelector('body[data-state=idle]');
      const shared = await page.$$eval('#shared-items li', (items) => items.map((li) => li.textContent));
      assert.equal(shared.length, 1000);
      assert.equal(shared[0], 'abc');
      assert.ok(!shared.includes('x'.repeat(100)));
      await page.click('#shared-adopt');
      assert.match(await text(page, '#shortlist-note'), /добавлено: 0 ников\. Не поместилось: 1\u202f000/);
    } finally {
      await page.close2();
    }
  });
}
