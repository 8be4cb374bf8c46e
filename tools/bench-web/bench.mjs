// What the page costs a player, measured by hand (docs/bench-web.md), never
// in CI: load to the first frame, the site's compressed size, the CPU of
// the page's renderer and of the browser's GPU process while playing, and
// the frames drawn each second.
//   node tools/bench-web/bench.mjs [--runs 3] [--seconds 60] [--threads] [--still] [--floor]
//                                  [--viewport 1280x1024]
// It uses the browser tests' harness and its puppeteer-core (npm ci in tests/web).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { closeBrowser, GamePage, kSite, launchBrowser, sleep, startServer } from '../../tests/web/harness.mjs';

const option = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
};
const kRuns = option('runs', 3);
const kSeconds = option('seconds', 60);
const kThreads = process.argv.includes('--threads');  // also each renderer thread's share
const kStill = process.argv.includes('--still');      // no pointer moves
// Also, after each run, the same measure of a page that asks the browser
// for what the game's page does, without the game (tools/bench-web/floor/).
const kFloor = process.argv.includes('--floor');
// The page's size in CSS pixels: the canvas shows at the largest whole
// scale that fits it (2 in the tests' 1280 x 1024, 1 in a 1920 x 1080
// screen's window).
const kViewport = (() => {
  const i = process.argv.indexOf('--viewport');
  const [width, height] = (i >= 0 ? process.argv[i + 1] : '1280x1024').split('x').map(Number);
  if (!(width > 0 && height > 0)) throw new Error('--viewport takes WIDTHxHEIGHT, e.g. 1920x970');
  return { width, height };
})();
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

// Each thread of a process by its name: ticks so far.
function threadTicks(pid) {
  const ticks = new Map();
  for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      ticks.set(`${tid} ${name}`, cpuTicks(`${pid}/task/${tid}`));
    } catch { /* ended meanwhile */ }
  }
  return ticks;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function oneRun(url, { floor = false } = {}) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(kViewport);
    await page.evaluateOnNewDocument(countFrames);
    const game = new GamePage(browser, page);
    await page.goto(url, { waitUntil: 'load' });
    await game.waitFor('a first frame', () => page.evaluate(() => window.zorbaltFrames.length > 0));
    const firstFrame = await page.evaluate(() => window.zorbaltFrames[0]);
    if (floor) {
      await page.mouse.click(10, 10);  // the audio node's first click
    } else {
      await game.start();
    }
    await sleep(2000);  // settled

    // Where game pixels are on the page, read once: asking the page for each
    // move would add a script run in the page to every move, which a
    // player's mouse does not cost.
    const box = await game.canvasBox();
    const toPage = {
      x: (x) => box.left + ((Math.round(x) + 0.5) * box.width) / box.backingWidth,
      y: (y) => box.top + ((Math.round(y) + 0.5) * box.height) / box.backingHeight,
    };
    const procs = await processesOf(browser);
    // The page's renderer is the busiest one: the game's threads are its workers.
    const before = new Map(procs.map((p) => [p.pid, cpuTicks(p.pid)]));
    const renderers = procs.filter((p) => p.type === 'renderer').map((p) => p.pid);
    const threadsBefore = new Map(renderers.map((pid) => [pid, threadTicks(pid)]));
    const framesFrom = await page.evaluate(() => window.zorbaltFrames.length);
    const started = Date.now();
    let shotAt = started;
    for (let t = 0; Date.now() - started < kSeconds * 1000; ++t) {
      // The pointer along an ellipse over the playfield at 50 Hz, a rifle shot every 3 s.
      const a = (t / 50) * Math.PI * 0.5;
      if (!kStill) await page.mouse.move(toPage.x(320 + 200 * Math.cos(a)), toPage.y(195 + 100 * Math.sin(a)));
      if (Date.now() - shotAt >= 3000) {
        shotAt = Date.now();
        await page.mouse.down();
        await page.mouse.up();
      }
      await sleep(20);
    }
    const seconds = (Date.now() - started) / 1000;
    if (kThreads) {
      const busiest = renderers.map((pid) => [pid, cpuTicks(pid) - before.get(pid)]).sort((a, b) => b[1] - a[1])[0][0];
      const was = threadsBefore.get(busiest);
      const now = threadTicks(busiest);
      const rows = [...now].map(([t, n]) => [t, n - (was.get(t) ?? 0)]).filter(([, n]) => n > 0).sort((a, b) => b[1] - a[1]);
      for (const [t, n] of rows) console.log(`  ${t}: ${((100 * n) / kTicks / seconds).toFixed(1)}%`);
      const counted = rows.reduce((a, [, n]) => a + n, 0);
      console.log(`  threads counted: ${((100 * counted) / kTicks / seconds).toFixed(1)}%`);
    }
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
             fps: (frames.length - 1) / ((frames.at(-1) - frames[0]) / 1000), minSecond: Math.min(...perSecond),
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

const say = (what, r, run) =>
  console.log(`${what} ${r + 1}: first frame ${run.firstFrame.toFixed(0)} ms, renderer ${run.renderer.toFixed(1)}%, ` +
              `GPU process ${run.gpu.toFixed(1)}%, ${run.fps.toFixed(2)} frames/s ` +
              `(${run.minSecond}-${run.maxSecond} a second), ${run.missed} gaps over 60 ms`);
const summary = (what, runs) => {
  for (const key of ['firstFrame', 'renderer', 'gpu', 'fps', 'missed']) {
    const values = runs.map((r) => r[key]);
    console.log(`${what}${key}: min ${Math.min(...values).toFixed(2)}, median ${median(values).toFixed(2)}`);
  }
};

const server = await startServer();
const floorServer = kFloor ? await startServer({ site: path.join(path.dirname(fileURLToPath(import.meta.url)), 'floor') }) : null;
const runs = [];
const floors = [];
try {
  for (let r = 0; r < kRuns; ++r) {
    runs.push(await oneRun(server.url));
    say('run', r, runs.at(-1));
    if (!floorServer) continue;
    floors.push(await oneRun(floorServer.url, { floor: true }));
    say('floor', r, floors.at(-1));
  }
} finally {
  await server.stop();
  await floorServer?.stop();
}
summary('', runs);
if (floors.length) summary('floor ', floors);
