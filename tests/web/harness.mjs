// The page as a player meets it: served on 127.0.0.1 by tools/web/serve.py,
// opened in headless Chromium, driven with trusted mouse and key events and
// read back from its console, its canvas and its downloads.
import { spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const kRepo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const kSite = path.resolve(process.env.ZORBALT_WEB_SITE || path.join(kRepo, 'build-web/site'));
// The desktop build's program folder, whose program the page is compared with.
export const kProgramDir = path.resolve(process.env.ZORBALT_PROGRAM_DIR || path.join(kRepo, 'build/bin'));
export const kWidth = 640;
export const kHeight = 499;
export const kPanelTop = 372;  // the panel view's first row, under the 353-row playfield
export const kCell = 64;       // a weapon slot's cell in the panel
// Generous: a loaded machine starts the worker threads slowly.
export const kTimeout = Number(process.env.ZORBALT_WEB_TIMEOUT_MS || 30000);

export function chromiumPath() {
  if (process.env.ZORBALT_CHROMIUM) return process.env.ZORBALT_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return '/usr/bin/chromium';
}

export function tempDir(what) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `zorbalt-web-${what}-`));
}

// serve.py on a port the system picks; resolves once it listens.
export async function startServer({ isolation = true, site = kSite } = {}) {
  const args = [path.join(kRepo, 'tools/web/serve.py'), site, '0'];
  if (!isolation) args.push('--without-isolation');
  const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
  let said = '';
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`serve.py said only: ${said}`)), 10000);
    child.stdout.on('data', (d) => {
      said += d;
      const m = /on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`serve.py ended (${code}): ${said}`)); });
  });
  child.stdout.resume();
  const orphan = () => child.kill('SIGTERM');  // a test that dies must not leave the server running
  process.on('exit', orphan);
  return {
    url,
    async stop() {
      process.off('exit', orphan);
      if (child.exitCode !== null) return;
      child.kill('SIGTERM');
      await once(child, 'exit');
    },
  };
}

export async function launchBrowser(extraArgs = []) {
  const profile = tempDir('profile');
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-quic', '--autoplay-policy=user-gesture-required', ...extraArgs];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profile, args,
    // A page whose own thread hangs fails its test in under a minute.
    protocolTimeout: 45000,
    defaultViewport: { width: 1280, height: 1024 },
  });
  browser.zorbaltProfile = profile;
  return browser;
}

export async function closeBrowser(browser) {
  await browser.close().catch(() => {});
  try {
    fs.rmSync(browser.zorbaltProfile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  } catch { /* a temporary folder left behind harms nothing */ }
}

// One page of the game, with everything its console said.
export class GamePage {
  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
    this.lines = [];   // everything the console said
    this.output = [];  // console.log alone: the program's own lines
    this.errors = [];  // console.error lines and uncaught page errors
    this.crashed = false;
    this.downloads = null;
    page.on('console', (m) => {
      this.lines.push(m.text());
      if (m.type() === 'log') this.output.push(m.text());
      if (m.type() === 'error') this.errors.push(m.text());
    });
    page.on('pageerror', (e) => this.errors.push(`page error: ${e.message}`));
    page.on('error', () => { this.crashed = true; });
  }

  static async open(browser, url, { beforeLoad } = {}) {
    const page = await browser.newPage();
    const game = new GamePage(browser, page);
    if (beforeLoad) await beforeLoad(page);
    await page.goto(url, { waitUntil: 'load' });
    return game;
  }

  async reload() {
    this.lines.length = 0;
    this.output.length = 0;
    this.errors.length = 0;
    await this.page.reload({ waitUntil: 'load' });
  }

  // The first console line from `from` on that equals `text` (or matches a
  // RegExp); its index.
  async waitForLine(text, { from = 0, timeout = kTimeout } = {}) {
    const match = (l) => (text instanceof RegExp ? text.test(l) : l === text);
    const deadline = Date.now() + timeout;
    for (;;) {
      const i = this.lines.findIndex((l, n) => n >= from && match(l));
      if (i >= 0) return i;
      if (Date.now() > deadline) {
        throw new Error(`no console line ${text} in ${timeout} ms; the console said:\n${this.lines.join('\n')}`);
      }
      await sleep(50);
    }
  }

  async waitFor(what, predicate, timeout = kTimeout) {
    const deadline = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await predicate();
      } catch (e) {
        // A look that a reload of the page (a replay starting) cut short: look again.
        if (!/context was destroyed|Cannot find context|detached/i.test(String(e?.message))) throw e;
      }
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`${what}: not so within ${timeout} ms`);
      await sleep(100);
    }
  }

  state() {
    return this.page.evaluate(() => window.zorbalt?.state);
  }

  waitForState(state, timeout = kTimeout) {
    return this.waitFor(`window.zorbalt.state "${state}"`, async () => (await this.state()) === state, timeout);
  }

  visible(selector) {
    return this.page.evaluate((s) => {
      const e = document.querySelector(s);
      if (!e) return false;
      const style = getComputedStyle(e);
      const r = e.getBoundingClientRect();
      return style.display !== 'none' && style.visibility !== 'hidden' && r.width > 0 && r.height > 0;
    }, selector);
  }

  // The page's first click only unlocks its sound: once the program runs,
  // that click goes on the start overlay, never to the game.
  // After a reload, `from` is where that load's lines begin.
  async start({ from = 0 } = {}) {
    await this.waitForLine('CApplication::ReadyToRun', { from });
    if (await this.page.$('#start')) {
      await this.page.click('#start');
      await this.waitFor('#start hidden', async () => !(await this.visible('#start')));
    } else {
      // A page without the overlay: a rifle shot, and a key, which the game
      // there waits for before it takes clicks.
      await this.click(320, 195);
      await this.moveTo(320, 195);
      await sleep(500);
      await this.press('Shift');
      await sleep(300);
      return;
    }
    await this.moveTo(320, 195);  // the pointer over the playfield, as a player's is
  }

  // Where the canvas shows on the page, in CSS pixels.
  async canvasBox() {
    return this.page.$eval('#canvas', (c) => {
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height,
               backingWidth: c.width, backingHeight: c.height };
    });
  }

  // The page point at the middle of game pixel (x, y), whatever the scale.
  async pagePoint(x, y) {
    const b = await this.canvasBox();
    return { x: b.left + ((x + 0.5) * b.width) / b.backingWidth, y: b.top + ((y + 0.5) * b.height) / b.backingHeight };
  }

  async moveTo(x, y) {
    const p = await this.pagePoint(x, y);
    await this.page.mouse.move(p.x, p.y);
  }

  // As a player clicks: the pointer there a few frames (40 ms each) before
  // the press, and the button held as long as a finger holds it. The game
  // reads the pointer and the button once a frame.
  async click(x, y) {
    const p = await this.pagePoint(x, y);
    await this.page.mouse.move(p.x, p.y);
    await sleep(120);
    await this.page.mouse.click(p.x, p.y, { delay: 120 });
  }

  // keys: "3", "F12", "Alt+KeyQ", "Alt+Enter" (puppeteer's key names).
  async press(keys) {
    const parts = keys.split('+');
    const last = parts.pop();
    for (const m of parts) await this.page.keyboard.down(m);
    await this.page.keyboard.press(last, { delay: 120 });  // as long as a player holds a key
    for (const m of parts.reverse()) await this.page.keyboard.up(m);
  }

  // The canvas's pixels: { width, height, rgba } (a Buffer, four bytes a pixel).
  async pixels() {
    const { width, height, data } = await this.page.$eval('#canvas', (c) => {
      const ctx = c.getContext('2d');
      const img = ctx.getImageData(0, 0, c.width, c.height);
      let s = '';
      for (let i = 0; i < img.data.length; i += 0x8000) s += String.fromCharCode(...img.data.subarray(i, i + 0x8000));
      return { width: c.width, height: c.height, data: btoa(s) };
    });
    return { width, height, rgba: Buffer.from(data, 'base64') };
  }

  // Downloads from now on go to a fresh folder; returns it.
  async captureDownloads() {
    this.downloads = tempDir('downloads');
    const cdp = await this.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: this.downloads, eventsEnabled: true });
    return this.downloads;
  }

  // The first finished download whose name matches; its path.
  async waitForDownload(pattern = /./, timeout = kTimeout) {
    return this.waitFor(`a download matching ${pattern}`, () => {
      const done = fs.readdirSync(this.downloads).filter((n) => !n.endsWith('.crdownload') && pattern.test(n));
      return done.length ? path.join(this.downloads, done[0]) : null;
    }, timeout);
  }

  // A file dropped on the middle of the canvas, as a player drags it in.
  async dropFile(name, bytes) {
    await this.page.evaluate((name, b64) => {
      const data = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], name, { type: 'application/octet-stream' }));
      const r = document.getElementById('canvas').getBoundingClientRect();
      const x = r.left + r.width / 2, y = r.top + r.height / 2;
      const target = document.elementFromPoint(x, y) || document.body;
      for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y,
                                                   dataTransfer: transfer }));
      }
    }, name, Buffer.from(bytes).toString('base64'));
  }

  // A file of the program's file system, or null when it is not there.
  readFile(file) {
    return this.page.evaluate((f) => {
      try { return new TextDecoder().decode(window.Module.FS.readFile(f)); } catch { return null; }
    }, file);
  }

  // The program's lines that start with one of the prefixes, in order.
  linesStartingWith(...prefixes) {
    return this.output.filter((l) => prefixes.some((p) => l.startsWith(p)));
  }
}

// The desktop program's F12 screenshot just after its start, taken under a
// private X server (tests/web/desktop-shot.sh).
export function desktopScreenshot() {
  const dir = tempDir('desktop');
  try {
    const out = path.join(dir, 'start.png');
    const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24',
                                       path.join(kRepo, 'tests/web/desktop-shot.sh'), kProgramDir, out],
                          { encoding: 'utf8', timeout: 90000 });
    if (run.status !== 0) throw new Error(`desktop screenshot failed (${run.status}): ${run.stderr}`);
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

export function pixelAt(image, x, y) {
  const i = (y * image.width + x) * 4;
  return [image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]];
}

// How many pixels of the rectangle differ between two pictures.
export function differing(a, b, { left = 0, top = 0, right = kWidth, bottom = kHeight } = {}) {
  let n = 0;
  for (let y = top; y < bottom; ++y) {
    for (let x = left; x < right; ++x) {
      const i = (y * a.width + x) * 4, j = (y * b.width + x) * 4;
      n += a.rgba[i] !== b.rgba[j] || a.rgba[i + 1] !== b.rgba[j + 1] || a.rgba[i + 2] !== b.rgba[j + 2];
    }
  }
  return n;
}

// A browser, a server and a page of the game, set up and torn down for one
// test file: `const s = await session(); ... await s.close()`. newGame()
// puts a fresh page in place of the last one, whatever became of it.
export async function session({ isolation = true, beforeLoad } = {}) {
  const server = await startServer({ isolation });
  const browser = await launchBrowser();
  const s = {
    server, browser, game: null,
    async newGame() {
      if (s.game) await Promise.race([s.game.page.close().catch(() => {}), sleep(5000)]);
      s.game = await GamePage.open(browser, server.url, { beforeLoad });
      return s.game;
    },
    async close() {
      await closeBrowser(browser);
      await server.stop();
    },
  };
  try {
    await s.newGame();
    return s;
  } catch (e) {
    await s.close();
    throw e;
  }
}
