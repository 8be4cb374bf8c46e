// What the page costs a player, measured by hand (docs/bench-web.md), never
// in CI: load to the first frame, the site's compressed size, the CPU of
// the page's renderer and of the browser's GPU process while playing, and
// the frames drawn each second.
//   node tools/bench-web/bench.mjs [--runs 3] [--seconds 60]
// It uses the browser tests' harness and its puppeteer-core (npm ci in tests/web).
import fs from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { closeBrowser, GamePage, kSite, launchBrowser, sleep, startServer } from '../../tests/web/harness.mjs';

const option = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
};
const kRuns = option('runs', 3);
const kSeconds = option('seconds', 60);
const kTicks = 100;  // /proc's clock ticks a second (USER_HZ) on Linux

// Every picture the program hands the canvas goes through putImageData:
// counted with its time, from the page's first script on.
function countFrames() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.zorbaltFrames = [];
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.zorbaltFrames.push(performance.now());
    return put.apply(this, args);
  };
}

function cpuTicks(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);  // utime + stime
}

// The browser's processes and their kinds ("renderer", "GPU", ...), as
// the browser itself tells them.
async function processesOf(browser) {
  const cdp = await browser.target().createCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  return processInfo.map((p) => ({ pid: p.id, type: p.type }));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function oneRun(url) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(countFrames);
    const game = new GamePage(browser, page);
    await page.goto(url, { waitUntil: 'load' });
    await game.waitFor('a first frame', () => page.evaluate(() => window.zorbaltFrames.length > 0));
    const firstFrame = await page.evaluate(() => window.zorbaltFrames[0]);
    await game.start();
    await sleep(2000);  // settled

    const procs = await processesOf(browser);
    // The page's renderer is the busiest one: the game's threads are its workers.
    const before = new Map(procs.map((p) => [p.pid, cpuTicks(p.pid)]));
    const framesFrom = await page.evaluate(() => window.zorbaltFrames.length);
    const started = Date.now();
    let shotAt = started;
    for (let t = 0; Date.now() - started < kSeconds * 1000; ++t) {
      // The pointer along an ellipse over the playfield at 50 Hz, a rifle shot every 3 s.
      const a = (t / 50) * Math.PI * 0.5;
      await game.moveTo(Math.round(320 + 200 * Math.cos(a)), Math.round(195 + 100 * Math.sin(a)));
      if (Date.now() - shotAt >= 3000) {
        shotAt = Date.now();
        await page.mouse.down();
        await page.mouse.up();
      }
      await sleep(20);
    }
    const seconds = (Date.now() - started) / 1000;
    const frames = await page.evaluate((from) => window.zorbaltFrames.slice(from), framesFrom);
    const share = (type) => {
      const ofType = procs.filter((p) => p.type === type);
      const used = ofType.map((p) => { try { return cpuTicks(p.pid) - before.get(p.pid); } catch { return 0; } });
      return used.length ? (100 * Math.max(...used)) / kTicks / seconds : NaN;
    };
    // Frames a second, each whole second of the run, and the gaps longer
    // than one and a half frame periods (a frame missed).
    const perSecond = [];
    for (let s = 0; s < Math.floor(seconds); ++s) {
      const from = frames[0] + s * 1000;
      perSecond.push(frames.filter((f) => f >= from && f < from + 1000).length);
    }
    let missed = 0;
    for (let i = 1; i < frames.length; ++i) missed += frames[i] - frames[i - 1] > 60;
    return { firstFrame, renderer: share('renderer'), gpu: share('GPU'),
             fps: frames.length / ((frames.at(-1) - frames[0]) / 1000), minSecond: Math.min(...perSecond),
             maxSecond: Math.max(...perSecond), missed };
  } finally {
    await closeBrowser(browser);
  }
}

const sizes = fs.readdirSync(kSite).filter((n) => n !== 'zorbalt.html').map((name) => {
  const bytes = fs.readFileSync(path.join(kSite, name));
  return { name, bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
});
for (const s of sizes) console.log(`${s.name}: ${s.bytes} bytes, ${s.gzip} gzip -9`);
console.log(`site: ${sizes.reduce((a, s) => a + s.bytes, 0)} bytes, ${sizes.reduce((a, s) => a + s.gzip, 0)} gzip -9`);

const server = await startServer();
const runs = [];
try {
  for (let r = 0; r < kRuns; ++r) {
    const run = await oneRun(server.url);
    runs.push(run);
    console.log(`run ${r + 1}: first frame ${run.firstFrame.toFixed(0)} ms, renderer ${run.renderer.toFixed(1)}%, ` +
                `GPU process ${run.gpu.toFixed(1)}%, ${run.fps.toFixed(2)} frames/s ` +
                `(${run.minSecond}-${run.maxSecond} a second), ${run.missed} gaps over 60 ms`);
  }
} finally {
  await server.stop();
}
for (const key of ['firstFrame', 'renderer', 'gpu', 'fps', 'missed']) {
  const values = runs.map((r) => r[key]);
  console.log(`${key}: min ${Math.min(...values).toFixed(2)}, median ${median(values).toFixed(2)}`);
}
