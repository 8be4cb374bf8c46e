// The game played on the page: the panel's slots by key and click, the
// about box over the game, full screen, the screenshot key and the settings
// kept across a reload.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';
import { decodePng, pngHeader } from './png.mjs';
import { differing, kCell, kHeight, kPanelTop, kWidth, session, sleep } from './harness.mjs';

const kSettings = '/home/web_user/.config/zorbalt/zorbalt.conf';
const cell = (slot) => ({ left: kCell * (slot % 4), top: kPanelTop + kCell * Math.floor(slot / 4),
                          right: kCell * (slot % 4) + kCell, bottom: kPanelTop + kCell * Math.floor(slot / 4) + kCell });

let s;
let start;  // the canvas at the start: the rifle's slot selected
before(async () => {
  s = await session();
  await s.game.start();
  await sleep(500);
  start = await s.game.pixels();
});
after(async () => { await s?.close(); });

// The slots among the first seven whose cells differ from the start's: none
// while the rifle is selected, the rifle's and the selected one's otherwise.
function changedSlots(now) {
  return [0, 1, 2, 3, 4, 5, 6].filter((slot) => differing(now, start, cell(slot)) > 0);
}

async function waitForSelected(g, slot) {
  const want = slot === 0 ? [] : [0, slot];
  let got;
  await g.waitFor(`slot ${slot} selected`, async () => {
    got = changedSlots(await g.pixels());
    return JSON.stringify(got) === JSON.stringify(want);
  }, 10000).catch(() => assert.fail(`slot ${slot} not shown selected: the cells of slots ${got} changed`));
}

test('weapon keys and panel clicks select the slot', async () => {
  const g = s.game;
  const steps = [
    // Clicks first: the start note's click must leave the game taking them.
    { what: 'a click on the top row\'s last cell', at: [3 * kCell + 32, kPanelTop + 32], slot: 3 },
    { what: 'a click on the bottom row\'s third cell', at: [2 * kCell + 32, kPanelTop + kCell + 32], slot: 6 },
    { what: 'key 3', key: '3', slot: 2 },
    { what: 'key F2', key: 'F2', slot: 1 },
    { what: 'a click on the first cell', at: [10, kPanelTop + 10], slot: 0 },
  ];
  for (const step of steps) {
    process.stdout.write(`# ${step.what}\n`);
    if (step.key) {
      await g.moveTo(320, 195);
      await g.press(step.key);
    } else {
      await g.click(...step.at);
    }
    await waitForSelected(g, step.slot);
  }
});

// The program's threads never go back to their workers' event loops, so a
// message posted to one stays queued as long as the page lives: a message a
// pointer move would have grown the page by about a kilobyte a move.
test('the pointer\'s moves, presses and keys reach the game without a message to its threads', async () => {
  const g = s.game;
  await g.page.evaluate(() => {
    const post = window.zorbaltWorkerPost = Worker.prototype.postMessage;
    window.zorbaltWorkerMessages = [];
    Worker.prototype.postMessage = function (message, ...rest) {
      window.zorbaltWorkerMessages.push(JSON.stringify(message).slice(0, 80));
      return post.call(this, message, ...rest);
    };
  });
  try {
    for (let i = 0; i < 100; ++i) await g.moveTo(120 + 4 * i, 100 + (i % 50) * 4);
    await g.click(2 * kCell + 32, kPanelTop + 32);
    await waitForSelected(g, 2);
    await g.moveTo(320, 195);
    await g.press('1');
    await waitForSelected(g, 0);
    assert.deepEqual(await g.page.evaluate(() => window.zorbaltWorkerMessages), []);
  } finally {
    await g.page.evaluate(() => { Worker.prototype.postMessage = window.zorbaltWorkerPost; });
  }
});

test('a click lands on the game pixel under it after the page changes the scale', async () => {
  const g = s.game;
  const viewport = g.page.viewport();
  try {
    for (const size of [{ width: 800, height: 600 }, { width: 1960, height: 1560 }]) {  // scales 1 and 3
      await g.page.setViewport(size);
      await g.waitFor(`the canvas fitted to ${size.width} x ${size.height}`, async () => {
        const b = await g.canvasBox();
        return b.width === b.backingWidth * (size.width === 800 ? 1 : 3);
      }, 10000);
      await g.click(kCell + 32, kPanelTop + kCell + 32);
      await waitForSelected(g, 5);
      await g.click(10, kPanelTop + 10);
      await waitForSelected(g, 0);
    }
  } finally {
    await g.page.setViewport(viewport);
  }
});

// The menu drops from the bar's left end in the bar's colour, framed by a
// darker line (tests/e2e/support/MenuOnScreen.h).
function menuShows(image) {
  const at = (x, y) => image.rgba.readUInt32BE((y * kWidth + x) * 4);
  const bar = at(600, 9);
  let right = -1, bottom = -1;
  for (let x = 1; x < kWidth && right < 0; ++x) if (at(x, 20) !== bar) right = x;
  for (let y = 20; y < kPanelTop && bottom < 0; ++y) if (at(2, y) !== bar) bottom = y;
  return right > 60 && bottom > 19 + 60;
}

// The share of the rectangle's pixels in that colour (a 32-bit RGBA word).
function shareOf(image, colour, { left, top, right, bottom }) {
  let n = 0;
  for (let y = top; y < bottom; ++y)
    for (let x = left; x < right; ++x) n += image.rgba.readUInt32BE((y * kWidth + x) * 4) === colour;
  return n / ((right - left) * (bottom - top));
}

test('the about box opens over the game and closes back to it', async () => {
  const g = s.game;
  const before = await g.pixels();
  const kit = before.rgba.readUInt32BE((9 * kWidth + 600) * 4);  // the menu bar's colour, the kit's own
  await g.click(20, 9);
  await g.waitFor('the game menu open', async () => menuShows(await g.pixels()), 10000);
  await g.click(40, 19 + 9);  // its first item
  // The box, in the kit's colour, over the window's middle; around it the game.
  const middle = { left: 260, top: 219, right: 380, bottom: 279 };
  let during;
  await g.waitFor('the about box shown', async () => {
    during = await g.pixels();
    assert.deepEqual([during.width, during.height], [kWidth, kHeight], 'the box took the canvas for itself');
    return shareOf(during, kit, middle) > 0.3;
  }, 10000);
  assert.equal(differing(before, during, { top: kPanelTop, right: 4 * kCell }), 0, 'the panel changed under the box');
  assert.ok(shareOf(during, kit, { left: 0, top: 19, right: 40, bottom: 100 }) < 0.05, 'no game beside the box');
  await g.press('Enter');
  let back;
  await g.waitFor('the about box gone', async () => shareOf(back = await g.pixels(), kit, middle) < 0.05, 10000);
  const black = kWidth * (kPanelTop - 19) -
    differing(back, { width: kWidth, rgba: Buffer.alloc(kWidth * kHeight * 4) }, { top: 19, bottom: kPanelTop });
  assert.ok(black < kWidth * 10, `${black} black pixels in the playfield after the box`);
  assert.equal(differing(before, back, { top: kPanelTop, right: 4 * kCell }), 0);
  // And the crowd walks again.
  await g.waitFor('the playfield moving', async () => differing(back, await g.pixels(), { top: 19, bottom: kPanelTop }) > 200, 10000);
});

test('F12 offers the game\'s screenshot as a PNG download of 640 x 499', async () => {
  const g = s.game;
  await g.captureDownloads();
  await g.moveTo(320, 195);
  await g.press('F12');
  const file = await g.waitForDownload(/\.png$/i);
  const bytes = fs.readFileSync(file);
  const header = pngHeader(bytes);
  assert.deepEqual([header.width, header.height], [kWidth, kHeight]);
  // The game's own picture: its panel's slots as the canvas shows them.
  assert.equal(differing(decodePng(bytes), await g.pixels(), { top: kPanelTop, right: 4 * kCell }), 0);
});

test('Alt+Enter and F11 switch full screen, and the choice is kept across a reload', async () => {
  const g = s.game;
  const fullScreen = () => g.page.evaluate(() => document.fullscreenElement !== null);
  await g.moveTo(320, 195);
  await g.press('Alt+Enter');
  await g.waitFor('full screen after Alt+Enter', fullScreen, 10000);
  await g.press('F11');
  await g.waitFor('windowed after F11', async () => !(await fullScreen()), 10000);
  await g.press('F11');
  await g.waitFor('full screen after F11', fullScreen, 10000);
  await g.waitFor('the settings saying full screen',
                  async () => /^fullscreen = true$/m.test((await g.readFile(kSettings)) ?? ''), 10000);
  // The page saves the file to the browser's storage once written; give it a moment.
  await sleep(1000);
  await g.reload();
  await g.waitForLine('CApplication::ReadyToRun');
  const kept = await g.readFile(kSettings);
  assert.match(kept ?? '(no settings file)', /^fullscreen = true$/m);
});
