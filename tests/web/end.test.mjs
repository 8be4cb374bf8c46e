// How a game on the page ends: Alt+Q and its quit traces, a recorded game
// offered as a download, a dropped replay played to its end, damaged
// replays refused with one line, and the page served without the headers
// its threads need.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { kRepo, session, sleep } from './harness.mjs';

const kFixture = fs.readFileSync(path.join(kRepo, 'tests/web/fixtures/short.zrpl'));
const kCrowd = 200;
const kApplicationQuit = ['CApplication::QuitRequested', 'CApplication::QuitRequested -- arret moteur',
  'CApplication::QuitRequested -- attend fin thread', 'CApplication::QuitRequested -- apres fin thread'];
// The desktop program's quit through the application (tests/e2e/QuitE2ETest.cpp).
const kQuitTrace = [...kApplicationQuit, 'CWinEcran::QuitRequested -- 1', ...kApplicationQuit,
  'CWinEcran::QuitRequested -- 0', 'CWinEcran::~CWinEcran -- destructor'];

let s;
before(async () => { s = await session(); });
after(async () => { await s?.close(); });

function quitLines(g) {
  return g.linesStartingWith('CApplication::QuitRequested', 'CWinEcran::').filter((l) => l !== 'CWinEcran::init');
}

async function expectEndPage(g) {
  await g.waitForState('ended');
  await g.waitFor('#end shown', () => g.visible('#end'), 10000);
  assert.match(await g.page.$eval('#end', (e) => e.textContent), /The game is over\./);
  assert.ok(await g.page.$('#play-again'), 'no #play-again on the end page');
  assert.equal(g.crashed, false, 'the page crashed');
}

// A fresh page, started, whose program's lines are its own alone.
async function freshGame() {
  const g = await s.newGame();
  await g.start();
  return g;
}

// The end record's counts, read from the file's end: 0xFF, the ending, and
// two varints (docs/replay-format.md).
function replayEnd(bytes) {
  let at = bytes.length - 1;
  const varintBack = () => {
    let start = at;
    while (start > 0 && bytes[start - 1] & 0x80) --start;
    let value = 0;
    for (let i = at; i >= start; --i) value = value * 128 + (bytes[i] & 0x7f);
    at = start - 1;
    return value;
  };
  const shots = varintBack();
  const nerdsLeft = varintBack();
  const ending = bytes[at--];
  assert.equal(bytes[at], 0xff, 'no end record');
  return { ending, nerdsLeft, shots };
}

test('Alt+Q ends the game with the desktop\'s quit traces and the end page', async () => {
  const g = s.game;
  await g.start();
  await g.press('Alt+KeyQ');
  await g.waitForLine('CApplication::~CApplication -- destructor');
  assert.deepEqual(quitLines(g), kQuitTrace);
  await expectEndPage(g);
  assert.equal(await g.page.evaluate(() => window.zorbalt.exitStatus), 0);
});

test('a recorded game\'s explosives lower the nerds left, and the recording downloads', async () => {
  const g = await freshGame();
  if (!(await g.visible('#record'))) {  // offered on the end page only
    await g.press('Alt+KeyQ');
    await expectEndPage(g);
  }
  const from = g.output.length;
  await g.page.click('#record');
  await g.start({ from });  // a new load: its first click is the sound's again
  await g.waitForState('running');
  await g.press('3');
  for (const [x, y] of [[160, 120], [320, 195], [480, 280]]) {
    await g.click(x, y);
    await sleep(600);
  }
  await sleep(1500);  // the blasts' cries and corpses: the counts follow a frame or two later
  await g.press('Alt+KeyQ');
  await expectEndPage(g);
  await g.captureDownloads();
  await g.page.click('#download-recording');
  const end = replayEnd(fs.readFileSync(await g.waitForDownload()));
  assert.equal(end.ending, 1, 'the recording does not end with a quit');
  assert.ok(end.shots >= 3, `${end.shots} shots recorded`);
  assert.ok(end.nerdsLeft < kCrowd, `${end.nerdsLeft} nerds left after three blasts`);
});

test('a dropped replay plays to its end', async () => {
  const g = await freshGame();
  const from = g.output.length;
  await g.dropFile('short.zrpl', kFixture);
  // Its playback quits by itself, as the recording did.
  await g.waitForLine('CApplication::ReadyToRun', { from });
  await expectEndPage(g);
  assert.deepEqual(g.output.filter((l) => /^zorbalt: /.test(l)), []);
  assert.equal(await g.page.evaluate(() => window.zorbalt.exitStatus), 0);
  assert.ok(quitLines(g).includes('CWinEcran::QuitRequested -- 0'), g.output.join('\n'));
});

test('a damaged replay is refused with its one line, and the page stays whole', async () => {
  const flipped = Buffer.from(kFixture);
  flipped[10] = 0xe0;  // the first frame's flags: bits 5 to 7 are never set
  const cases = [
    { what: 'cut short', bytes: kFixture.subarray(0, kFixture.length >> 1), reason: /truncated at frame \d+/ },
    { what: 'a flipped byte', bytes: flipped, reason: /damaged at frame 0/ },
  ];
  for (const c of cases) {
    const g = await freshGame();
    const from = g.output.length;
    await g.dropFile('bad.zrpl', c.bytes);
    await expectEndPage(g);
    const said = g.output.slice(from).filter((l) => /^zorbalt: /.test(l));
    assert.equal(said.length, 1, `${c.what}: ${said.join(' | ')}`);
    assert.match(said[0], new RegExp(`^zorbalt: cannot play .*bad\\.zrpl: ${c.reason.source}$`), c.what);
    assert.equal(await g.page.evaluate(() => window.zorbalt.exitStatus), 2, c.what);
  }
});

test('without the isolation headers the page says what the host must send', async () => {
  const bare = await session({ isolation: false });
  try {
    const g = bare.game;
    const message = 'Zorbalt cannot start: its host must send this page with the headers ' +
      'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp, ' +
      'which the game\'s threads need.';
    await g.waitFor('#no-isolation shown', () => g.visible('#no-isolation'), 10000);
    assert.equal(await g.page.$eval('#no-isolation', (e) => e.textContent.replace(/\s+/g, ' ').trim()), message);
    assert.ok(g.errors.includes(message), `console errors: ${g.errors.join(' | ')}`);
    assert.equal(await g.state(), 'refused');
    assert.equal(g.output.includes('CApplication::init'), false);
  } finally {
    await bare.close();
  }
});

