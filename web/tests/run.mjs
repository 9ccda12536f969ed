// The page's tests in a real browser: Debian's Chromium, headless, on a
// server of their own on 127.0.0.1. The nicks are compared byte for byte
// with what klichkoplet-cli prints for the same settings and seed.
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPage } from './browser.mjs';
import { serve } from './server.mjs';
import { runTests } from './cases.mjs';
import { measure } from './measure.mjs';
import { usabilityTests } from './usability.mjs';
import { readingTests } from './reading.mjs';
import { shortlistTests } from './shortlist.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = process.env.SITE || join(root, 'build-web/site');
const cli = process.env.CLI || join(root, 'build/bin/klichkoplet-cli');
const shots = process.env.SCREENSHOTS || join(root, 'build-web/screenshots');

let passed = 0;
let failed = 0;

// ONLY=pattern runs the tests whose names match it.
async function test(name, body) {
  if (process.env.ONLY && !new RegExp(process.env.ONLY).test(name)) return;
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}: ${error.stack || error}`);
  }
}

// klichkoplet-cli's standard output for these arguments.
function tool(args) {
  const result = spawnSync(cli, args, { cwd: root, maxBuffer: 1 << 28 });
  if (result.error) throw result.error;
  return { out: result.stdout, status: result.status, err: result.stderr.toString() };
}

const files = await mkdtemp(join(tmpdir(), 'klichkoplet-web-files-'));
const write = async (name, bytes) => {
  const path = join(files, name);
  await writeFile(path, bytes);
  return path;
};

const server = await serve(site);
const browser = await launch();
const timer = setTimeout(() => {
  console.log('FAIL the browser tests took more than 20 minutes');
  process.exit(1);
}, 20 * 60 * 1000);
try {
  const context = { browser, url: server.url, site, root, shots, tool, write, test, openPage, readFile };
  await runTests(context);
  await usabilityTests(context);
  await readingTests(context);
  await shortlistTests(context);
  await measure(context);
} finally {
  clearTimeout(timer);
  await browser.close();
  await server.close();
  await rm(files, { recursive: true, force: true });
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
