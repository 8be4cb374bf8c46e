// Where each of the page's threads spends its time, by function, from the
// browser's own sampling profiler, measured by hand (docs/bench-web.md): the
// page's main thread and each of the program's workers, over a stretch of
// play with the pointer moving as in bench.mjs. Function names need a build
// linked with ZORBALT_WEB_PROFILING=ON:
//   ZORBALT_WEB_SITE=build-web-profile/site node tools/bench-web/profile.mjs [--seconds 20] [--still]
import { session, sleep } from '../../tests/web/harness.mjs';

const i = process.argv.indexOf('--seconds');
const kSeconds = i >= 0 ? Number(process.argv[i + 1]) : 20;
const kStill = process.argv.includes('--still');
// Not the thread's own work: the page's idle time and the browser's native
// work it cannot name, and a worker's blocking wait.
const kIdle = new Set(['(idle)', '(program)', '(garbage collector)', 'emscripten_futex_wait']);

async function startProfiler(session) {
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 100 });  // µs
  await session.send('Profiler.start');
}

// The ten functions with the most time of their own, and the thread's time
// outside its idle time and waits; nothing for a thread that never ran.
function report(what, profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const own = new Map();
  let busy = 0;
  profile.samples.forEach((id, k) => {
    const frame = byId.get(id).callFrame;
    const name = frame.functionName || `(anonymous ${frame.url.split('/').pop()}:${frame.lineNumber})`;
    const us = profile.timeDeltas[k] || 0;
    own.set(name, (own.get(name) || 0) + us);
    if (!kIdle.has(name)) busy += us;
  });
  if (busy < 1000) return;
  const span = (profile.endTime - profile.startTime) / 1000;
  console.log(`== ${what}: ${(busy / 1000).toFixed(0)} ms of ${span.toFixed(0)} ms busy ` +
              `(${((100 * busy) / 1000 / span).toFixed(1)} % of a core)`);
  for (const [name, us] of [...own].sort((a, b) => b[1] - a[1]).slice(0, 10)) {
    console.log(`   ${(us / 1000).toFixed(1).padStart(8)} ms  ${name}`);
  }
}

// The tests' page size (1280 x 1024): the canvas at scale 2.
const s = await session();
try {
  const { game } = s;
  const { page } = game;
  await game.start();
  await sleep(2000);  // settled
  const sessions = [];
  for (const [n, worker] of page.workers().entries()) sessions.push([`worker ${n + 1}`, worker.client]);
  sessions.push(["the page's main thread", await page.target().createCDPSession()]);
  for (const [, session] of sessions) await startProfiler(session);
  const box = await game.canvasBox();
  const started = Date.now();
  for (let t = 0; Date.now() - started < kSeconds * 1000; ++t) {
    const a = (t / 50) * Math.PI * 0.5;
    if (!kStill) {
      await page.mouse.move(box.left + box.width * (0.5 + 0.3 * Math.cos(a)),
                            box.top + box.height * (0.4 + 0.2 * Math.sin(a)));
    }
    await sleep(20);
  }
  for (const [what, session] of sessions) {
    const { profile } = await session.send('Profiler.stop');
    report(what, profile);
  }
} finally {
  await s.close();
}
