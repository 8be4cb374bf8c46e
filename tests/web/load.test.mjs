// The page as it loads: the start overlay, the program's start trace in the
// desktop's order, and the game on the canvas as the desktop program shows it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { decodePng } from './png.mjs';
import { desktopScreenshot, differing, kCell, kHeight, kPanelTop, kWidth, session, sleep } from './harness.mjs';

const kSounds = ['nerd_in', 'nerd_out', 'n_gun', 'n_elec1', 'n_select', 'n_explos', 'n_mine', 'nerdfun1',
  'nerdfun2', 'nerdfun3', 'nerdfun4', 'nerdfun5', 'n_ah1', 'n_ah2', 'n_ah3', 'n_ah4', 'n_ah5', 'n_ah6',
  'n_ah7', 'n_ah8', 'n_ah9', 'n_ah10', 'n_roul2'];
// The desktop program's start (tests/shell/StartUpTest.cpp); the engine
// thread's "CSound::start" comes whenever it gets there, after the loads.
const kStartTrace = ['CApplication::init', 'CVideo::init', 'loadSprite "vog4_zorbalt.gif"',
  'loadSprite "tavro_nerdfond.gif"', 'CWinEcran::init', 'CViewEcran::init', 'CViewEcran::init', 'CSound::init',
  ...kSounds.map((s) => `Loading sound ${s}.22m_8`), 'CApplication::run', 'CApplication::ReadyToRun'];
// The weapon slots' cells: still, unlike the title beside them, where nerds walk.
const kSlots = { left: 0, top: kPanelTop, right: 4 * kCell, bottom: kHeight };

let s;
let desktop;
before(async () => {
  [s, desktop] = await Promise.all([session(), Promise.resolve().then(() => decodePng(desktopScreenshot()))]);
});
after(async () => { await s?.close(); });

test('the start overlay asks for a click, and that click never reaches the game', async () => {
  const g = s.game;
  await g.waitFor('#start shown', () => g.visible('#start'));
  const said = await g.page.$eval('#start', (e) => e.textContent.replace(/\s+/g, ' ').trim());
  assert.equal(said, 'Click or press a key to start. Browsers let a page play sound only after one.');
  await g.waitForLine('CApplication::ReadyToRun');
  await sleep(500);
  const before = await g.pixels();
  // On the explosive's slot: were the click the game's, the slot would show selected.
  await g.click(2 * kCell + 32, kPanelTop + 32);
  await g.waitFor('#start hidden', async () => !(await g.visible('#start')));
  await sleep(1000);
  assert.equal(differing(before, await g.pixels(), kSlots), 0, 'the overlay\'s click changed the panel');
  assert.equal(await g.state(), 'running');
});

test('the console traces the start in the desktop program\'s order', async () => {
  const g = s.game;
  await g.waitForLine('CSound::start');
  const first = g.output.indexOf('CApplication::init');
  assert.ok(first >= 0, g.output.join('\n'));
  const ready = g.output.indexOf('CApplication::ReadyToRun');
  const lines = g.output.slice(first, ready + 1).filter((l) => l !== 'CSound::start');
  assert.deepEqual(lines, kStartTrace);
  assert.equal(g.output.filter((l) => l === 'CSound::start').length, 1);
  assert.ok(g.output.indexOf('CSound::start') > g.output.indexOf('Loading sound n_roul2.22m_8'),
            'the sound started before every sound was loaded');
});

test('the canvas shows the game as the desktop program does, its panel pixel for pixel', async () => {
  const g = s.game;
  const box = await g.canvasBox();
  assert.deepEqual([box.backingWidth, box.backingHeight], [kWidth, kHeight]);
  assert.deepEqual([desktop.width, desktop.height], [kWidth, kHeight]);
  const page = await g.pixels();
  assert.equal(differing(page, desktop, kSlots), 0, 'the panel differs from the desktop program\'s screenshot');
  // And the playfield is drawn: hardly a black pixel in it.
  const black = kWidth * (kPanelTop - 19) - differing(page, { width: kWidth, rgba: Buffer.alloc(kWidth * kHeight * 4) },
                                                      { top: 19, bottom: kPanelTop });
  assert.ok(black < kWidth * 10, `${black} black pixels in the playfield`);
});

test('the canvas is scaled by a whole number and centred on black', async () => {
  const g = s.game;
  const box = await g.canvasBox();
  const scale = box.width / kWidth;
  assert.ok(Number.isInteger(scale) && scale >= 1, `CSS scale ${scale}`);
  assert.equal(box.height, kHeight * scale);
  const view = await g.page.evaluate(() => ({ width: innerWidth, height: innerHeight,
    bar: document.getElementById('bar').offsetHeight,
    background: getComputedStyle(document.body).backgroundColor }));
  // Centred in what the page's bar of buttons leaves, where the game fits in it.
  const room = box.height <= view.height - view.bar ? view.height - view.bar : view.height;
  assert.ok(Math.abs(box.left - (view.width - box.width) / 2) <= 1, `canvas at x ${box.left} of ${view.width}`);
  assert.ok(Math.abs(box.top - (room - box.height) / 2) <= 1, `canvas at y ${box.top} of ${room}`);
  const larger = scale + 1;
  assert.ok(kWidth * larger > view.width || kHeight * larger > view.height, `scale ${larger} would fit`);
  assert.equal(view.background, 'rgb(0, 0, 0)');
});
