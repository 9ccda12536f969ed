// Files as the page reads them: a run always on the file the control shows,
// and a file the engine refuses said in the engine's words.
import assert from 'node:assert/strict';
import { configure, download, run, text, upload } from './browser.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function readingTests(ctx) {
  const { test, tool, write, url, browser, openPage } = ctx;

  await test('a press 0, 100, 500 and 1,500 ms after choosing a 10 MB file runs on that file, never the one before', async () => {
    // Pieces no starter file has: a nick of the file before would show.
    const lines = [];
    for (let i = 0; lines.length * 9 < 10_000_000; i++) lines.push(`q${(i * 7919).toString(36).padStart(7, 'x')}`);
    const big = await write('big-pieces.txt', lines.join('\n') + '\n');
    const want = tool(['--pieces', big, '--per-nick', '2', '--count', '30', '--seed', '3']);
    assert.equal(want.status, 0, want.err);
    const page = await openPage(browser, url);
    try {
      for (const delay of [0, 100, 500, 1500]) {
        await configure(page, { mode: 'pieces', pieces: 'syllables-ru.txt', perNick: 2, count: 30, seed: 3 });
        const input = await page.$('#pieces-file');
        await input.uploadFile(big);
        if (delay) await sleep(delay);
        await page.$eval('#run', (button) => button.click());
        await page.waitForFunction(() => document.body.dataset.state === 'idle' && !window.klichkoplet.waiting &&
          window.klichkoplet.store.count > 0, { timeout: 60000 });
        assert.match(await text(page, '#pieces-name'), /«big-pieces\.txt»/, `${delay} ms`);
        assert.ok((await download(page, 'utf-8')).equals(want.out), `${delay} ms: not the chosen file's nicks`);
      }
      // The choice shows before the file is read, and says so.
      await configure(page, { mode: 'pieces', pieces: 'syllables-ru.txt', perNick: 2, count: 30, seed: 3 });
      const input = await page.$('#pieces-file');
      const [, shown] = await Promise.all([input.uploadFile(big), page.waitForFunction(() =>
        /Читаю файл «big-pieces\.txt»…|В работе: «big-pieces\.txt»/.test(document.querySelector('#pieces-name').textContent), { polling: 5 })]);
      assert.ok(shown);
    } finally {
      await page.close2();
    }
  });

  await test('a file of UTF-8 and Windows-1251 lines, with a stray byte, says which lines it read otherwise', async () => {
    const page = await openPage(browser, url);
    try {
      // Six lines in UTF-8, "киса" in Windows-1251, and a UTF-8 line with a byte that is no character.
      const mixed = await write('mixed.txt', Buffer.concat([Buffer.from('ба\nру\nки\nмо\nлес\nдом\n'),
        Buffer.from([0xEA, 0xE8, 0xF1, 0xE0, 10]), Buffer.from('кошкадом'), Buffer.from([0xC3, 0x28, 10])]));
      await configure(page, { mode: 'like', likeFile: mixed, count: 5, seed: 1 });
      await page.waitForFunction(() => /прочитан как UTF-8, строк в другой кодировке: 1, первая — 7, знаков без пары в Windows-1251 \(стали «\?»\): 1, из них испорченных: 1, первый в строке 8/
        .test(document.querySelector('#like-name').textContent), { timeout: 10000 });
    } finally {
      await page.close2();
    }
  });

  await test('a file the engine refuses is said beside its control in the engine\'s words, and the next run works', async () => {
    // NUL bytes past the first 64 KB, which the page itself looks at (in
    // pieces and examples it looks at every line, for control characters).
    const lines = Buffer.from('ба\nру\nки\n'.repeat(8000));
    const late = await write('late-nul.txt', Buffer.concat([lines, Buffer.from([0, 0, 0, 10])]));
    const page = await openPage(browser, url);
    try {
      const cases = [
        { control: 'rules', c: { mode: 'letters', pattern: 'cv', rulesFiles: [late] } },
        { control: 'taken', c: { mode: 'letters', pattern: 'cv', takenFiles: [late] } },
      ];
      for (const { control, c } of cases) {
        await configure(page, { ...c, count: 5, seed: 1 });
        await run(page);
        assert.match(await text(page, `#${control}-error`), /нулевые байты/, control);
        assert.equal(await text(page, '#run-error'), '', control);
        assert.equal(await text(page, '#made'), '', control);
      }
      await configure(page, { mode: 'letters', pattern: 'cv', count: 5, seed: 1 });
      await run(page);
      assert.equal(await page.evaluate(() => window.klichkoplet.store.count), 5);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close2();
    }
  });
}
