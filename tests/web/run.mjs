// Runs one browser test file, or says why it cannot and exits 77 (which ctest
// counts as skipped): no page built, no puppeteer-core installed, no Chromium.
//   node tests/web/run.mjs tests/web/load.test.mjs
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const site = path.resolve(process.env.ZORBALT_WEB_SITE || path.join(repo, 'build-web/site'));
const file = process.argv[2];
if (!file) {
  console.error('usage: node tests/web/run.mjs TEST_FILE');
  process.exit(2);
}

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}
if (process.env.ZORBALT_WEB_TESTS === '0') skip('ZORBALT_WEB_TESTS=0');
if (!fs.existsSync(path.join(site, 'index.html'))) skip(`no page at ${site} (tools/dev.sh web builds it)`);
if (!fs.existsSync(path.join(here, 'node_modules/puppeteer-core'))) skip('no puppeteer-core (npm ci in tests/web)');
const chromium = process.env.ZORBALT_CHROMIUM ||
  ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
if (!chromium) skip('no Chromium (apt-get install chromium, or set ZORBALT_CHROMIUM)');

const run = spawnSync(process.execPath, ['--test', '--test-reporter=spec', path.resolve(file)],
                      { stdio: 'inherit', env: { ...process.env, ZORBALT_CHROMIUM: chromium, ZORBALT_WEB_SITE: site } });
process.exit(run.status ?? 1);
