// The page's figures beside their references, printed, not asserted (times
// on a shared machine swing by a third): the worker's time for 10,000
// letter nicks beside the native tool's in the same run, and how quickly the
// page answers typing during a run of a million nicks. Sizes are exact and
// asserted.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { configure, run } from './browser.mjs';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KB';

function toolMs(cli, args) {
  const started = process.hrtime.bigint();
  const result = spawnSync(cli, args, { stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 28 });
  assert.equal(result.status, 0);
  return Number(process.hrtime.bigint() - started) / 1e6;
}

export async function measure(ctx) {
  const { test, browser, url, openPage, root } = ctx;
  const site = join(root, 'build-web/site');
  const cli = join(root, 'build/bin/klichkoplet-cli');

  await test('first load under 300 KB gzip, the engine under 250 KB', async () => {
    const paths = new Set();
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.on('response', (r) => r.url().startsWith(url) && paths.add(new URL(r.url()).pathname));
    await page.goto(url);
    await page.waitForSelector('body[data-state=idle]');
    await new Promise((resolve) => setTimeout(resolve, 1000)); // the service worker's copies
    await context.close();
    let total = 0;
    for (const path of paths) {
      total += gzipSync(readFileSync(join(site, path.endsWith('/') ? path + 'index.html' : path)), { level: 9 }).length;
    }
    const wasm = statSync(join(site, 'engine.wasm')).size;
    const wasmGzip = gzipSync(readFileSync(join(site, 'engine.wasm')), { level: 9 }).length;
    console.log(`  first load: ${paths.size} files, ${kb(total)} gzip (${(total / 307200).toFixed(2)} of 300 KB); ` +
      `engine.wasm ${kb(wasm)}, ${kb(wasmGzip)} gzip (${(wasm / 256000).toFixed(2)} of 250 KB)`);
    assert.ok(total <= 300 * 1024, `first load ${total} bytes`);
    assert.ok(wasm <= 250 * 1024, `engine.wasm ${wasm} bytes`);
  });

  await test('figures: 10,000 nicks beside the tool, typing during a million', async () => {
    const page = await openPage(browser, url);
    try {
      const c = { mode: 'letters', pattern: 'cvcvcvcv', count: 10000, seed: 1 };
      await configure(page, c);
      const pageMs = [];
      const cliMs = [];
      for (let i = 0; i < 7; i++) {
        await run(page);
        pageMs.push(Number(await page.evaluate(() => document.body.dataset.lastRunMs)));
        cliMs.push(toolMs(cli, ['--field', 'cvcvcvcv', '--count', '10000', '--seed', '1']));
      }
      console.log(`  10,000 nicks of cvcvcvcv: page (press to last nick shown) ${median(pageMs).toFixed(1)} ms, ` +
        `klichkoplet-cli process ${median(cliMs).toFixed(1)} ms: ratio ${(median(pageMs) / median(cliMs)).toFixed(2)} ` +
        `(medians of 7)`);

      await configure(page, { ...c, count: 1000000 });
      await page.evaluate(() => {
        window.inputDelays = [];
        window.longTasks = [];
        document.addEventListener('keydown', (e) => window.inputDelays.push(performance.now() - e.timeStamp), true);
        new PerformanceObserver((list) => list.getEntries().forEach((e) => window.longTasks.push(e.duration)))
          .observe({ type: 'longtask' });
      });
      // Pressed from within the page: a press through the browser's input
      // takes long enough on a loaded machine for the run to end first.
      await page.$eval('#run', (button) => button.click());
      let keys = 0;
      while (keys < 200 && (await page.evaluate(() => document.body.dataset.state)) === 'running') {
        await page.focus('#seed');
        await page.keyboard.type('1', { delay: 0 });
        keys++;
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      await page.waitForFunction(() => document.body.dataset.state === 'idle', { timeout: 120000 });
      const delays = await page.evaluate(() => window.inputDelays);
      const longest = await page.evaluate(() => Math.max(0, ...window.longTasks));
      const runMs = Number(await page.evaluate(() => document.body.dataset.lastRunMs));
      const cliMillion = toolMs(cli, ['--field', 'cvcvcvcv', '--count', '1000000', '--seed', '1']);
      console.log(`  1,000,000 nicks: page ${runMs.toFixed(0)} ms, klichkoplet-cli ${cliMillion.toFixed(0)} ms ` +
        `(ratio ${(runMs / cliMillion).toFixed(2)}); ${delays.length} keys typed during the run, slowest answered in ` +
        `${Math.max(0, ...delays).toFixed(1)} ms (${(Math.max(0, ...delays) / 100).toFixed(2)} of 100 ms), ` +
        `longest task on the page's thread ${longest.toFixed(0)} ms`);
      assert.ok(delays.length > 0, 'no key typed during the run');
      assert.equal(await page.evaluate(() => window.klichkoplet.store.count), 1000000);
    } finally {
      await page.close2();
    }
  });
}
