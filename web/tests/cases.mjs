// What the page must do, each checked against klichkoplet-cli or by what a
// user sees.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { configure, download, run, setChecked, setValue, text, upload } from './browser.mjs';
import { serve } from './server.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const ex = (name) => `examples/${name}`;

// Cases of the page beside the tool's options for the same nicks.
function runTable(t) {
  return [
    { name: 'letters', mode: 'letters', pattern: 'cv[cd]Vr', count: 300, seed: 7, args: ['--field', 'cv[cd]Vr'] },
    { name: 'fixed text and capitals', mode: 'letters', pattern: 'CVCV{_}dd', capitalize: true, count: 200, seed: 12345,
      args: ['--field', 'CVCV{_}dd', '--capitalize'] },
    { name: 'pieces with rules', mode: 'pieces', pieces: 'syllables-ru.txt', perNick: 3, starterRules: true, count: 500, seed: 99,
      args: ['--pieces', ex('syllables-ru.txt'), '--per-nick', '3', '--rules', ex('rules-offensive.txt')] },
    { name: 'rules whatever the case, capitals and Russian spelling', mode: 'pieces', pieces: 'syllables-ru.txt', perNick: 3,
      starterRules: true, ignoreCase: true, capitalize: true, russianSpelling: true, count: 500, seed: 77,
      args: ['--pieces', ex('syllables-ru.txt'), '--per-nick', '3', '--rules', ex('rules-offensive.txt'), '--ignore-case',
        '--capitalize', '--russian-spelling'] },
    { name: 'Russian spelling in letter mode', mode: 'letters', pattern: 'CVCVCV', russianSpelling: true, count: 300, seed: 21,
      args: ['--field', 'CVCVCV', '--russian-spelling'] },
    { name: 'pronounceable in letter mode', mode: 'letters', pattern: 'CVC{-}cvccvc', pronounceable: true, count: 300,
      seed: 8, args: ['--field', 'CVC{-}cvccvc', '--pronounceable'] },
    { name: 'pronounceable pieces', mode: 'pieces', pieces: 'syllables-ru.txt', perNick: 3, pronounceable: true, count: 200,
      seed: 9, args: ['--pieces', ex('syllables-ru.txt'), '--per-nick', '3', '--pronounceable'] },
    { name: 'separator', mode: 'pieces', pieces: 'syllables-latin.txt', perNick: 2, separator: '-', count: 200, seed: 5,
      args: ['--pieces', ex('syllables-latin.txt'), '--per-nick', '2', '--separator', '-'] },
    { name: 'like', mode: 'like', like: 'names.txt', count: 100, seed: 2024, args: ['--like', ex('names.txt')] },
    { name: 'like with lengths and examples', mode: 'like', like: 'names.txt', order: 2, minLength: 4, maxLength: 7,
      allowExamples: true, capitalize: true, count: 100, seed: 31,
      args: ['--like', ex('names.txt'), '--order', '2', '--min-length', '4', '--max-length', '7', '--allow-examples', '--capitalize'] },
    { name: 'unique', mode: 'letters', pattern: 'dd', unique: true, count: 100, seed: 3, args: ['--field', 'dd', '--unique'] },
    { name: 'taken names and one alphabet', mode: 'letters', pattern: '[cC][vV]', singleScript: true, count: 150, seed: 11,
      takenFiles: [t.taken], args: ['--field', '[cC][vV]', '--single-script', '--exclude', t.taken] },
  ];
}

export async function runTests(ctx) {
  const { test, tool, write, url, browser, openPage } = ctx;
  const t = {
    // Taken names in Windows-1251 with CR LF: "ба", "Ка", "ЖЁ" in other cases.
    taken: await write('taken.txt', Buffer.from([0xE1, 0xE0, 13, 10, 0xCA, 0xE0, 13, 10, 0xC6, 0xA8, 13, 10])),
  };
  const page = await openPage(browser, url);

  for (const c of runTable(t)) {
    await test(`same nicks as the tool: ${c.name}`, async () => {
      await configure(page, c);
      await run(page);
      assert.equal(await text(page, '#run-error'), '');
      const want = tool(['--count', String(c.count), '--seed', String(c.seed), ...c.args]);
      assert.equal(want.status, 0, want.err);
      const got = await download(page, 'utf-8');
      assert.ok(got.equals(want.out), `page:\n${got.toString().slice(0, 200)}\ntool:\n${want.out.toString().slice(0, 200)}`);
    });
  }

  await test('a Windows-1251 file with CR LF and a UTF-8 file with LF give the same nicks', async () => {
    const lines = ['ба', 'ру', 'ки', 'Ёж', 'zo', '☺x', 'ё'];
    const utf8 = await write('pieces-utf8.txt', Buffer.from(lines.join('\n') + '\n'));
    // The same text in Windows-1251: "☺" has no form there and stands as "?".
    const bytes = [];
    for (const line of lines) {
      for (const ch of line) {
        const code = ch.codePointAt(0);
        bytes.push(code < 128 ? code : code === 0x451 ? 0xB8 : code === 0x401 ? 0xA8 : code >= 0x410 && code <= 0x44F ? code - 0x350 : 0x3F);
      }
      bytes.push(13, 10);
    }
    const cp1251 = await write('pieces-1251.txt', Buffer.from(bytes));
    const c = { mode: 'pieces', perNick: 2, count: 200, seed: 42 };
    await configure(page, { ...c, piecesFile: utf8 });
    await run(page);
    const fromUtf8 = await download(page, 'utf-8');
    await configure(page, { ...c, piecesFile: cp1251 });
    await run(page);
    const fromCp1251 = await download(page, 'utf-8');
    assert.ok(fromUtf8.equals(fromCp1251));
    const want = tool(['--pieces', utf8, '--per-nick', '2', '--count', '200', '--seed', '42']);
    assert.ok(fromUtf8.equals(want.out));
    // Notepad's "Unicode": UTF-16 with a byte order mark.
    const utf16 = await write('pieces-utf16.txt', Buffer.concat([Buffer.from([0xff, 0xfe]),
      Buffer.from(lines.join('\r\n') + '\r\n', 'utf16le')]));
    await configure(page, { ...c, piecesFile: utf16 });
    await run(page);
    assert.ok((await download(page, 'utf-8')).equals(want.out));
  });

  await test('a binary file and an empty file are refused with a sentence', async () => {
    await page.click('#reset');
    await page.click('input[name=mode][value=pieces]');
    await upload(page, '#pieces-file', await write('picture.png', Buffer.from([0x89, 0x50, 0x4E, 0x47, 0, 0, 0, 13, 1, 2])));
    assert.match(await text(page, '#pieces-error'), /«picture\.png» не похож на текст/);
    // A control character would reach the nicks: the page refuses the file as the engine would.
    await upload(page, '#pieces-file', await write('escape.txt', Buffer.from('ба\nр\x1b[1mу\nки\n')));
    assert.match(await text(page, '#pieces-error'), /«escape\.txt», строка 2: управляющий символ/);
    await upload(page, '#rules-file', await write('empty.txt', Buffer.alloc(0)));
    assert.match(await text(page, '#rules-error'), /«empty\.txt» пуст/);
    assert.equal(await page.$$eval('#rules-list li', (li) => li.length), 0);
  });

  await test('refusals and the attempt limit are said beside their controls', async () => {
    await configure(page, { mode: 'letters', pattern: 'd', unique: true, count: 11, seed: 1 });
    await run(page);
    assert.match(await text(page, '#unique-error'), /нужно 11 ников, а эти настройки дают только 10 разных ников/);
    await configure(page, { mode: 'letters', pattern: 'cC', singleScript: true, count: 5, seed: 1 });
    await run(page);
    assert.match(await text(page, '#single-script-error'), /смешивает латинские и русские/);
    await configure(page, { mode: 'letters', pattern: 'CV', russianSpelling: true, unique: true, count: 189, seed: 1 });
    await run(page);
    assert.match(await text(page, '#unique-error'), /дают только 188 разных ников по правилам русского письма/);
    await configure(page, { mode: 'letters', pattern: 'CCCCC', pronounceable: true, count: 5, seed: 1 });
    await run(page);
    assert.match(await text(page, '#pronounceable-error'), /не произносим/);
    await configure(page, { mode: 'letters', pattern: '{ъ}V', russianSpelling: true, count: 5, seed: 1 });
    await run(page);
    assert.match(await text(page, '#russian-spelling-error'), /не пишется по правилам русского письма/);
    await configure(page, { mode: 'letters', pattern: 'v', count: 5, seed: 1,
      rulesFiles: [await write('vowels.txt', 'a\ne\ni\no\nu\ny\n')] });
    assert.match(await text(page, '#rules-list'), /vowels\.txt/);
    await run(page);
    assert.match(await text(page, '#run-error'), /Не могу сгенерить ник.*правилами — 65\u202f534/);
    await setValue(page, '#pattern', 'c[]');
    assert.equal(await text(page, '#pattern-error'), 'Пустая группа (символ 3 шаблона).');
    await setValue(page, '#pattern', 'cz');
    assert.match(await text(page, '#pattern-error'), /^Неизвестная буква класса «z»/);
    await setValue(page, '#pattern', 'c'.repeat(40));
    assert.equal(await text(page, '#pattern-error'), 'Позиций в шаблоне: 40, а нужно от 1 до 32.');
    await configure(page, { mode: 'pieces', piecesFile: await write('one-piece.txt', 'ба\n'), count: 5, seed: 1 });
    await run(page);
    assert.match(await text(page, '#pieces-error'), /слишком мало "кусочков"\. Выберите другой файл/);
    await configure(page, { mode: 'like', likeFile: await write('one.txt', 'Один\n'), count: 5, seed: 1 });
    await run(page);
    assert.match(await text(page, '#like-error'), /хотя бы два примера/);
    assert.equal(await text(page, '#made'), '', 'a run that made nothing leaves no stage behind');
  });

  await test('a failure inside the engine is said in a sentence, and a fresh engine takes over', async () => {
    await configure(page, { mode: 'letters', pattern: 'cv', count: 5, seed: 1 });
    await page.evaluate(() => {
      // A file the worker cannot write: the worker fails during a run.
      const p = window.klichkoplet;
      p.running = { settings: p.form.read(), seed: 1, started: performance.now() };
      p.runner.worker.postMessage({ type: 'file', id: 'x', bytes: null });
    });
    await page.waitForFunction(() => /Генератор сломался/.test(document.querySelector('#run-error').textContent));
    await run(page);
    assert.equal(await page.evaluate(() => window.klichkoplet.store.count), 5);
    assert.equal(await text(page, '#run-error'), '');
  });

  await test('the grid and the pattern follow each other', async () => {
    await page.click('#reset');
    await setValue(page, '#pattern', '[cd]{_}V');
    assert.equal(await page.$eval('#width', (e) => e.value), '3');
    assert.equal(await page.$$eval('#grid input:checked', (boxes) => boxes.map((b) => b.getAttribute('aria-label')).join('|')),
      'Позиция 1: латинская согласная|Позиция 1: цифра|Позиция 3: русская гласная');
    await page.click('#grid input[aria-label="Позиция 3: цифра"]');
    assert.equal(await page.$eval('#pattern', (e) => e.value), '[cd]{_}[Vd]');
    await page.click('#grid button[aria-label="снять — цифра во всех позициях"]');
    assert.equal(await page.$eval('#pattern', (e) => e.value), 'c{_}V');
    await page.click('#grid button[aria-label="все классы в позиции 2"]');
    assert.equal(await page.$eval('#pattern', (e) => e.value), 'c[cvCVdpr]V');
    await setValue(page, '#width', 4);
    assert.equal(await page.$eval('#pattern', (e) => e.value), 'c[cvCVdpr]Vr');
  });

  await test('stopping a long run keeps the nicks made, the first of the whole run', async () => {
    await configure(page, { mode: 'letters', pattern: 'rrrrrrrr', unique: true, count: 1000000, seed: 77 });
    await page.click('#run');
    await page.waitForFunction(() => window.klichkoplet.store.count > 0, { timeout: 60000 });
    await page.click('#stop');
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'idle');
    const made = await page.evaluate(() => window.klichkoplet.store.count);
    assert.ok(made > 0 && made < 1000000, `made ${made}`);
    assert.match(await text(page, '#status'), /Остановлено/);
    const got = await download(page, 'utf-8');
    const want = tool(['--field', 'rrrrrrrr', '--unique', '--count', String(made), '--seed', '77']);
    assert.ok(got.equals(want.out));
    await configure(page, { mode: 'letters', pattern: 'cv', count: 3, seed: 1 });
    await run(page);
    assert.equal(await page.evaluate(() => window.klichkoplet.store.count), 3, 'a run after a stop');
  });

  await test('downloads: UTF-8 with LF and Windows-1251 with CR LF', async () => {
    await configure(page, { mode: 'letters', pattern: 'CVcv{ё}', capitalize: true, count: 50, seed: 8 });
    await run(page);
    const args = ['--field', 'CVcv{ё}', '--capitalize', '--count', '50', '--seed', '8'];
    assert.ok((await download(page, 'cp1251')).equals(tool([...args, '--raw']).out));
    assert.ok((await download(page, 'utf-8')).equals(tool(args).out));
  });

  await test('copying one nick and all of them', async () => {
    const first = await page.$eval('#rows button', (b) => b.textContent);
    await page.click('#rows button');
    await page.waitForFunction(() => /Скопирован ник 1/.test(document.querySelector('#status').textContent));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), first);
    await page.click('#copy-all');
    await page.waitForFunction(() => /Скопировано ников: 50/.test(document.querySelector('#actions-note').textContent));
    const all = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(all.split('\n').length, 50);
    assert.equal(all.split('\n')[0], first);
  });

  await test('a link opened in a fresh page makes the same nicks; the settings outlive a reload', async () => {
    await configure(page, { mode: 'pieces', pieces: 'syllables-ru.txt', perNick: 2, separator: '_', starterRules: true,
      capitalize: true, count: 40, seed: 4242 });
    await run(page);
    const before = await download(page, 'utf-8');
    await page.click('#share');
    const link = await page.evaluate(() => location.href);
    assert.match(link, /#m=pieces/);
    const fresh = await openPage(browser, link);
    try {
      await fresh.waitForFunction(() => window.klichkoplet.store.count === 40 && document.body.dataset.state === 'idle');
      assert.ok((await download(fresh, 'utf-8')).equals(before));
    } finally {
      await fresh.close2();
    }
    await page.goto(url);
    await page.waitForSelector('body[data-state=idle]');
    assert.equal(await page.$eval('input[name=mode]:checked', (e) => e.value), 'pieces');
    assert.equal(await page.$eval('#separator', (e) => e.value), '_');
    assert.match(await text(page, '#rules-list'), /Ругательства/);
    await page.click('#reset');
    assert.equal(await page.$eval('input[name=mode]:checked', (e) => e.value), 'letters');
  });

  await test('works offline after the first visit', async () => {
    const own = await serve(ctx.site);
    const offline = await openPage(browser, own.url);
    try {
      await offline.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
      await own.close();
      await offline.reload();
      await offline.waitForSelector('body[data-state=idle]', { timeout: 30000 });
      await offline.click('#run');
      await offline.waitForFunction(() => window.klichkoplet.store.count === 100 && document.body.dataset.state === 'idle');
    } finally {
      await offline.close2();
      await own.close();
    }
  });

  await test('a second run of the same settings, the model kept, makes the tool\'s nicks for its own seed', async () => {
    await configure(page, { mode: 'like', like: 'names.txt', count: 100, seed: 1 });
    await run(page);
    await setValue(page, '#seed', 2);
    await run(page);
    const want = tool(['--like', ex('names.txt'), '--count', '100', '--seed', '2']);
    assert.ok((await download(page, 'utf-8')).equals(want.out));
  });

  await test("a newcomer's page makes nicks that can be said, and counts them", async () => {
    await page.click('#reset');
    assert.equal(await page.$eval('#pronounceable', (e) => e.checked), true);
    await page.waitForFunction(() => /Из них произносимых\d/.test(document.querySelector('#figures').textContent));
    await setValue(page, '#seed', 5);
    await setChecked(page, '#new-seed', false);
    await run(page);
    const pattern = await page.$eval('#pattern', (e) => e.value);
    const count = await page.$eval('#count', (e) => e.value);
    const want = tool(['--field', pattern, '--pronounceable', '--count', count, '--seed', '5']);
    assert.ok((await download(page, 'utf-8')).equals(want.out));
  });

  await test('the figures follow the settings', async () => {
    await configure(page, { mode: 'letters', pattern: 'dd', count: 10, seed: 1 });
    await page.waitForFunction(() => /Разных ников100/.test(document.querySelector('#figures').textContent));
    await setValue(page, '#pattern', 'ddd');
    await page.waitForFunction(() => /Разных ников1\u202f000/.test(document.querySelector('#figures').textContent));
    await setValue(page, '#pattern', 'CV');
    await page.click('#russian-spelling');
    await page.waitForFunction(() => /по правилам русского письма188/.test(document.querySelector('#figures').textContent));
    await page.click('input[name=mode][value=like]');
    await page.waitForFunction(() => /Примеров292/.test(document.querySelector('#figures').textContent));
  });

  await test('no accessibility violations in each mode; a picture for the README', async () => {
    await page.addScriptTag({ content: axeSource });
    for (const mode of ['letters', 'pieces', 'like']) {
      await configure(page, { mode, pattern: 'CVCVdd', starterRules: true, count: 100, seed: 2025 });
      await run(page);
      const result = await page.evaluate(() => axe.run(document));
      const violations = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
      assert.deepEqual(violations, [], mode);
      if (mode === 'letters') await page.screenshot({ path: `${ctx.shots}/web.png` });
    }
    await page.setViewport({ width: 390, height: 844, isMobile: true }); // reloads the page
    await page.waitForSelector('body[data-state=idle]');
    await page.addScriptTag({ content: axeSource });
    const result = await page.evaluate(() => axe.run(document));
    assert.deepEqual(result.violations.map((v) => v.id), [], 'phone');
    await page.screenshot({ path: `${ctx.shots}/web-phone.png` });
    await page.setViewport({ width: 1280, height: 900 });
  });

  await test('no script errors on the page', async () => {
    assert.deepEqual(page.errors, []);
  });
  await page.close2();
}
