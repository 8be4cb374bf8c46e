// The page's memory while the pointer keeps moving, measured by hand
// (docs/bench-web.md): the game's renderer process's resident size every
// 20 s while the pointer moves over the playfield as fast as the browser
// takes its moves (one a frame, 60 a second).
//   node tools/bench-web/memory.mjs [--seconds 300] [--still]
import fs from 'node:fs';
import { session, sleep } from '../../tests/web/harness.mjs';

const i = process.argv.indexOf('--seconds');
const kSeconds = i >= 0 ? Number(process.argv[i + 1]) : 300;
const kStill = process.argv.includes('--still');

const residentKb = (pid) => Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);

// The tests' page size (1280 x 1024): the canvas at scale 2.
const s = await session();
try {
  const { game } = s;
  const { page } = game;
  await game.start();
  await sleep(3000);
  const cdp = await s.browser.target().createCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  // The game's renderer is the largest one: it holds the program's memory.
  const pid = processInfo.filter((p) => p.type === 'renderer').map((p) => p.id)
    .sort((a, b) => residentKb(b) - residentKb(a))[0];
  const box = await game.canvasBox();
  const input = await page.target().createCDPSession();
  const started = Date.now();
  let moves = 0;
  let nextSample = 0;
  while (Date.now() - started < kSeconds * 1000) {
    const elapsed = (Date.now() - started) / 1000;
    if (elapsed >= nextSample) {
      console.log(`${elapsed.toFixed(0)} s, ${moves} moves: ${(residentKb(pid) / 1024).toFixed(1)} MB`);
      nextSample += 20;
    }
    if (kStill) {
      await sleep(20);
      continue;
    }
    // Each move waits for the browser to take it: at most one a frame.
    const a = moves / 30;
    await input.send('Input.dispatchMouseEvent', {
      type: 'mouseMoved', x: box.left + box.width / 2 + 0.3 * box.width * Math.cos(a),
      y: box.top + 0.4 * box.height + 0.2 * box.height * Math.sin(a),
    });
    ++moves;
  }
  console.log(`${kSeconds} s, ${moves} moves: ${(residentKb(pid) / 1024).toFixed(1)} MB`);
} finally {
  await s.close();
}
