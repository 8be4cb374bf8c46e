// Records tests/web/fixtures/short.zrpl in the page itself: a few seconds of
// play (a rifle shot, then the explosive twice) ended with Alt+Q, so that its
// playback quits by itself. The page's maths rounds as the desktop's does
// not, so the page's own recording is the one it can play (docs/replay-format.md).
//   node tests/web/make-fixture.mjs   (with the page built, as for the tests)
import fs from 'node:fs';
import path from 'node:path';
import { kRepo, session, sleep } from './harness.mjs';

const out = path.join(kRepo, 'tests/web/fixtures/short.zrpl');
const s = await session();
try {
  const g = s.game;
  await g.start();
  if (!(await g.visible('#record'))) {  // offered on the end page only
    await g.press('Alt+KeyQ');
    await g.waitForState('ended');
  }
  const from = g.output.length;
  await g.page.click('#record');
  await g.start({ from });  // a new load: its first click is the sound's again
  await g.waitForState('running');
  await g.click(320, 195);
  await sleep(500);
  await g.press('3');
  for (const [x, y] of [[200, 150], [450, 250]]) {
    await sleep(700);
    await g.click(x, y);
  }
  await sleep(1500);
  await g.press('Alt+KeyQ');
  await g.waitForState('ended');
  await g.captureDownloads();
  await g.page.click('#download-recording');
  fs.copyFileSync(await g.waitForDownload(), out);
  console.log(`${out}: ${fs.statSync(out).size} bytes`);
} finally {
  await s.close();
}
