// What the browser tests share: the static server on 127.0.0.1, the page
// with the game in it, the game's state lines read from its file system,
// input scripts played as real key and mouse events, and the native binary
// for comparison.
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const { before, after } = require('node:test');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../scripts/web-serve');
const { launchBrowser } = require('./browser');

const repo = path.resolve(__dirname, '..', '..');
const site = process.env.GLOAMHALL_SITE || path.join(repo, 'build-web', 'site');
const nativeBinary = process.env.GLOAMHALL_BINARY || path.join(repo, 'build', 'gloamhall');

async function startServer(folder = site) {
  const server = await serve(folder, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// One browser and one server for a test file, started before its tests and
// stopped after them. With scratchPrefix the file gets a scratch folder
// (session.folder), removed afterwards; siteIn(folder) may make the site to
// serve inside it.
function useBrowserAndServer({ scratchPrefix, siteIn } = {}) {
  const session = {};
  before(async () => {
    if (scratchPrefix)
      session.folder = fs.mkdtempSync(path.join(os.tmpdir(), scratchPrefix));
    session.browser = await launchBrowser();
    session.served = await startServer(siteIn ? siteIn(session.folder) : site);
  });
  after(async () => {
    await session.browser.close();
    session.served.server.close();
    if (session.folder)
      fs.rmSync(session.folder, { recursive: true, force: true });
  });
  return session;
}

// Opens the page with options for it (see gloamhall-page.js) and collects
// its console messages and uncaught errors.
async function openGame(browser, url, { viewport, options } = {}) {
  const page = await browser.newPage();
  // By default the picture at its own size, with the strip of the page's
  // buttons (44 CSS pixels) beside it.
  await page.setViewport(viewport || { width: 959 + 44, height: 539, deviceScaleFactor: 1 });
  const messages = [];
  page.on('console', (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => messages.push({ type: 'pageerror', text: error.message }));
  if (options)
    await page.evaluateOnNewDocument((given) => { window.gloamhallOptions = given; }, options);
  await page.goto(url);
  return { page, messages };
}

function parseStates(text) {
  return text.split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

// The game's state lines so far (it runs with --state FILE).
async function readStates(page, file) {
  const text = await page.evaluate((name) => {
    const FS = window.Module && window.Module.FS;
    return FS && FS.analyzePath(name).exists ? FS.readFile(name, { encoding: 'utf8' }) : '';
  }, file);
  return parseStates(text);
}

async function waitForState(page, file, test, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const states = await readStates(page, file);
    const last = states[states.length - 1];
    if (last && test(last))
      return last;
    if (Date.now() > end)
      assert.fail(`timed out waiting for ${what}; last state: ${last ? JSON.stringify(last).slice(0, 400) : 'none'}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Where a client pixel of the picture lies in the page, in CSS pixels.
async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
  });
  return { x: box.left + (x + 0.5) * box.width / 959, y: box.top + (y + 0.5) * box.height / 539 };
}

// KeyboardEvent.code of the script's key names.
const domCodes = {
  RETURN: 'Enter', ESCAPE: 'Escape', UP: 'ArrowUp', DOWN: 'ArrowDown', LEFT: 'ArrowLeft', RIGHT: 'ArrowRight',
  Z: 'KeyZ', X: 'KeyX', W: 'KeyW', A: 'KeyA', S: 'KeyS', D: 'KeyD', SPACE: 'Space',
};

function parseScript(text) {
  const lines = [];
  let cursor = null;
  for (const raw of text.split('\n')) {
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length === 0)
      continue;
    const line = { count: Number(words[0]), keys: [], left: false, cursor };
    for (const word of words.slice(1)) {
      if (word.startsWith('@')) {
        const [x, y] = word.slice(1).split(',').map(Number);
        cursor = line.cursor = { x, y };
      } else if (word.toUpperCase() === 'LMB') {
        line.left = true;
      } else {
        const code = domCodes[word.toUpperCase()];
        assert.ok(code, `no KeyboardEvent.code for the key ${word}`);
        line.keys.push(code);
      }
    }
    lines.push(line);
  }
  return lines;
}

// Plays a script into a page whose game ticks only by hand: each line's keys
// and button as real events, then its ticks. afterTick(tick) runs at the
// ticks listed in stops.
async function playScript(page, lines, stops, afterTick) {
  const held = new Set();
  let leftHeld = false;
  let tick = 0;
  for (const line of lines) {
    if (line.cursor) {
      const point = await pagePoint(page, line.cursor.x, line.cursor.y);
      await page.mouse.move(point.x, point.y);
    }
    for (const code of [...held].filter((code) => !line.keys.includes(code))) {
      await page.keyboard.up(code);
      held.delete(code);
    }
    for (const code of line.keys.filter((code) => !held.has(code))) {
      await page.keyboard.down(code);
      held.add(code);
    }
    if (line.left !== leftHeld) {
      await (line.left ? page.mouse.down() : page.mouse.up());
      leftHeld = line.left;
    }
    let left = line.count;
    while (left > 0) {
      const next = stops.find((stop) => stop > tick && stop <= tick + left);
      const step = next ? next - tick : left;
      const ran = await page.evaluate((count) => window.Module._web_step_ticks(count), step);
      assert.strictEqual(ran, step, 'the game stopped ticking');
      tick += step;
      left -= step;
      if (next)
        await afterTick(tick);
    }
  }
}

// Until the game's window is open and ticks only by hand (polled from here:
// the page's own timers may be throttled).
async function waitForStepping(page, timeoutMs = 90000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const ready = await page.evaluate(() => {
      try {
        return window.Module._web_step_ticks(0) === 0;
      } catch {
        return false;  // the runtime is not there yet
      }
    });
    if (ready)
      return;
    if (Date.now() > end) {
      const loading = await page.evaluate(() => document.getElementById('progress-text').textContent);
      assert.fail(`the game never opened its window (page: ${loading})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function runNative(args) {
  return childProcess.execFileSync(nativeBinary, args, { maxBuffer: 1 << 30, encoding: 'utf8' });
}

// The pixels of a PNG as the native runner writes them (8-bit RGB or RGBA,
// not interlaced), as RGBA.
function decodePng(bytes) {
  assert.strictEqual(bytes.toString('latin1', 1, 4), 'PNG');
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.strictEqual(body[8], 8, 'bit depth');
      assert.strictEqual(body[12], 0, 'interlace');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, `colour type ${body[9]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (row[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      rgba[(y * width + x) * 4] = row[x * channels];
      rgba[(y * width + x) * 4 + 1] = row[x * channels + 1];
      rgba[(y * width + x) * 4 + 2] = row[x * channels + 2];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    previous = row;
  }
  return { width, height, rgba };
}

// The canvas's own pixels (959 by 539), as RGBA.
async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

module.exports = {
  repo, site, useBrowserAndServer, openGame, readStates, parseStates, waitForState, pagePoint, parseScript, playScript,
  waitForStepping, runNative, decodePng, canvasPixels,
};
