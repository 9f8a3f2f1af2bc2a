#!/usr/bin/env node
// The browser version's start over a slow line: chromium's network
// throttling at 20 Mbit/s (and 20 ms latency), a fresh profile each run; the
// time from the page's request to the title, and to the first room after a
// click at the title, with the bytes the page downloaded by then.
//   node bench/web-load.js [SITE] [--runs N]     (SITE: build-web/site)
// Run from tests/web's installed packages: NODE_PATH=tests/web/node_modules.
'use strict';

const path = require('path');
const { serve } = require('../scripts/web-serve');
const { launchBrowser } = require('../tests/web/browser');

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 3;
const site = args[0] || path.join(__dirname, '..', 'build-web', 'site');
const stateFile = '/state.jsonl';

async function lastState(page) {
  return page.evaluate((name) => {
    const FS = window.Module && window.Module.FS;
    if (!FS || !FS.analyzePath(name).exists)
      return null;
    const text = FS.readFile(name, { encoding: 'utf8' }).trimEnd();
    return text ? JSON.parse(text.slice(text.lastIndexOf('\n') + 1)) : null;
  }, stateFile);
}

async function until(page, test) {
  for (;;) {
    const state = await lastState(page).catch(() => null);
    if (state && test(state))
      return;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function once(url) {
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  let bytes = 0;
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  client.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await client.send('Network.emulateNetworkConditions', {
    offline: false, latency: 20, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8,
  });
  await page.evaluateOnNewDocument(() => { window.gloamhallOptions = { args: ['--state', '/state.jsonl'] }; });
  const start = Date.now();
  await page.goto(url);
  await until(page, (s) => s.currentScene === 1 && s.titlePhase === 1);
  const title = { seconds: (Date.now() - start) / 1000, mib: bytes / 1048576 };
  const box = await page.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
  });
  await page.mouse.click(box.x, box.y);
  await until(page, (s) => s.currentScene === 2 && s.game.mapPhase === 1);
  const room = { seconds: (Date.now() - start) / 1000, mib: bytes / 1048576 };
  await browser.close();
  return { title, room };
}

(async () => {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  for (let run = 1; run <= runs; ++run) {
    const { title, room } = await once(url);
    console.log(`run ${run}: title ${title.seconds.toFixed(1)} s (${title.mib.toFixed(1)} MiB), ` +
                `first room ${room.seconds.toFixed(1)} s (${room.mib.toFixed(1)} MiB)`);
  }
  server.close();
})();
