#!/usr/bin/env node
// Figures of the browser version (a benchmark, not a test): the site's size
// (wasm, JS, page, data, and gzip-compressed), the time from navigation to
// the first title frame on localhost, ticks per second of the golden
// play-through replayed headless in chromium, the main-thread time of one
// title frame (tick, conversion and canvas upload), the memory in use after
// loading, and beside the native build (build/) in the same run: the
// full-screen alpha-128 quad in WebAssembly (under node, chromium's engine)
// against native AVX2, and the play-through's ticks per second. Needs
// scripts/web-build, build/'s benchmarks and tests/web's node modules.
//   node bench/web-bench.js
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../scripts/web-serve');
const { launchBrowser } = require('../tests/web/browser');
const support = require('../tests/web/support');

function sizes() {
  const files = (folder) => fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(path.join(folder, entry.name)) : [path.join(folder, entry.name)]);
  const groups = { wasm: [], js: [], page: [], data: [] };
  for (const file of files(support.site)) {
    const relative = path.relative(support.site, file);
    if (relative.startsWith('data'))
      groups.data.push(file);
    else if (file.endsWith('.wasm'))
      groups.wasm.push(file);
    else if (file.endsWith('.js'))
      groups.js.push(file);
    else
      groups.page.push(file);
  }
  const lines = [];
  for (const [name, list] of Object.entries(groups)) {
    let bytes = 0, gzipped = 0;
    for (const file of list) {
      const content = fs.readFileSync(file);
      bytes += content.length;
      gzipped += zlib.gzipSync(content, { level: 9 }).length;
    }
    lines.push([`size ${name} (bytes, gzip bytes)`, `${bytes} ${gzipped}`]);
  }
  return lines;
}

async function firstTitleFrame(browser, url) {
  const stateFile = '/state.jsonl';
  const { page } = await support.openGame(browser, url, {
    viewport: { width: 1280, height: 720, deviceScaleFactor: 1 }, options: { args: ['--state', stateFile] },
  });
  await support.waitForState(page, stateFile, (s) => s.currentScene === 1 && s.presents > 0, 'the title', 60000);
  const milliseconds = await page.evaluate(() => performance.now());
  const metrics = await page.metrics();
  const wasmBytes = await page.evaluate(() => window.Module.canvasFrame.data.buffer.byteLength);
  await page.close();
  return [
    ['navigation to the first title frame (ms, 50 ms polls)', milliseconds.toFixed(0)],
    ['memory after loading: wasm memory (MiB)', (wasmBytes / 1048576).toFixed(1)],
    ['memory after loading: JS heap used (MiB)', (metrics.JSHeapUsedSize / 1048576).toFixed(1)],
  ];
}

// The page's thread from navigation to the title in real time: its tasks
// over 50 ms (chromium's long tasks), the longest of them the loading tick's
// frame unless something else holds the page longer.
async function longTasksToTheTitle(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 959, height: 539, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(() => {
    window.gloamhallLongTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries())
        window.gloamhallLongTasks.push({ start: entry.startTime, duration: entry.duration });
    }).observe({ type: 'longtask', buffered: true });
    window.gloamhallOptions = { args: ['--state', '/state.jsonl'] };
  });
  await page.goto(url);
  await support.waitForState(page, '/state.jsonl', (s) => s.currentScene === 1 && s.presents > 0, 'the title', 60000);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const tasks = await page.evaluate(() => window.gloamhallLongTasks);
  await page.close();
  const longest = tasks.reduce((most, task) => Math.max(most, task.duration), 0);
  return [['the page\'s thread to the title: tasks over 50 ms (count; the longest, ms)',
           `${tasks.length}; ${longest.toFixed(0)} (${tasks.map((task) => task.duration.toFixed(0)).join(' ')})`]];
}

// The page's clock is coarse (0.1 ms), so ticks are timed in runs: the
// title fading in (every frame new) and the title waiting for a click.
async function titleFrameTime(browser, url) {
  const { page } = await support.openGame(browser, url, { options: { stepByHand: true, args: ['--seed', '1'] } });
  await support.waitForStepping(page);
  const perTick = (count) => page.evaluate((ticks) => {
    const start = performance.now();
    window.Module._web_step_ticks(ticks);
    return (performance.now() - start) / ticks;
  }, count);
  await page.evaluate(() => window.Module._web_step_ticks(140));  // boot and loading, up to the title
  const fading = await perTick(30);
  const waiting = await perTick(300);
  await page.close();
  return [['one title frame on the main thread, fading in (ms, tick, conversion and canvas upload)', fading.toFixed(3)],
          ['one title frame on the main thread, waiting (ms)', waiting.toFixed(3)]];
}

async function replaySpeed(browser, url) {
  const name = path.join(support.repo, 'tests', 'golden', 'playthrough.txt');
  const { page, messages } = await support.openGame(browser, url, {
    options: { files: { '/input.txt': fs.readFileSync(name, 'utf8') },
               args: ['--headless', '--input', '/input.txt', '--timedemo', '--save', '/fresh-save'] },
  });
  while (await page.evaluate(() => window.gloamhallExitStatus) === undefined)
    await new Promise((resolve) => setTimeout(resolve, 100));
  await page.close();
  const report = messages.map((message) => message.text).filter((text) => text.startsWith('timedemo '));
  return report.map((line) => {
    const words = line.split(' ');
    return [`playthrough in chromium: ${words[1]}`, words.slice(2).join(' ')];
  });
}

// "name value" lines of a program's output.
function namedValues(text, prefix) {
  const values = {};
  for (const line of text.split('\n')) {
    const words = line.trim().split(/\s+/);
    if (words[0] === prefix)
      values[words[1]] = Number(words[2]);
  }
  return values;
}

function run(program, args, env) {
  const result = childProcess.spawnSync(program, args, { encoding: 'utf8', env: { ...process.env, ...env } });
  if (result.status !== 0)
    throw new Error(`${program} ${args.join(' ')}: ${result.stderr}`);
  return result.stdout;
}

// The quads: WebAssembly under node, and the native program at AVX2.
function quadsBesideNative() {
  const wasm = namedValues(run(process.execPath, [path.join(path.dirname(support.site), 'quad_timing.js')]), 'quad');
  const csv = run(path.join(support.repo, 'build', 'bench', 'raster_bench'),
                  ['--benchmark_filter=FullScreen', '--benchmark_format=csv', '--benchmark_repetitions=9',
                   '--benchmark_report_aggregates_only=true'], { GLOAMHALL_BLEND_PATH: 'avx2' });
  const native = {};
  for (const line of csv.split('\n')) {
    const fields = line.split(',');
    const unit = { ns: 1e-6, us: 1e-3, ms: 1 }[(fields[4] || '').replace(/"/g, '')];
    if (fields[0].endsWith('_median"') && unit)
      native[fields[0].replace(/"/g, '').replace(/_median$/, '')] = Number(fields[2]) * unit;
  }
  const blend = wasm.alpha128 / native.BM_FullScreenQuadAlpha128;
  return [
    ['full-screen alpha-128 quad, WebAssembly SIMD / native AVX2 (ms; goal <= 3x)',
     `${wasm.alpha128.toFixed(3)} / ${native.BM_FullScreenQuadAlpha128.toFixed(3)} = ${blend.toFixed(2)}x ` +
     (blend <= 3 ? 'met' : 'MISSED')],
    ['full-screen opaque copy, WebAssembly SIMD / native AVX2 (ms)',
     `${wasm.opaque.toFixed(3)} / ${native.BM_FullScreenOpaqueQuad.toFixed(3)} = ` +
     `${(wasm.opaque / native.BM_FullScreenOpaqueQuad).toFixed(2)}x`],
  ];
}

// The native play-through's ticks per second, to set the browser's beside.
function nativeTicksPerSecond() {
  const save = fs.mkdtempSync(path.join(require('os').tmpdir(), 'gloamhall-bench-'));
  const report = run(path.join(support.repo, 'build', 'gloamhall'),
                     ['--timedemo', '--input', path.join(support.repo, 'tests', 'golden', 'playthrough.txt'),
                      '--data', path.join(support.repo, 'build', 'data'), '--save', save]);
  fs.rmSync(save, { recursive: true, force: true });
  return namedValues(report, 'timedemo').ticks_per_second;
}

(async () => {
  const browser = await launchBrowser();
  const server = await serve(support.site, 0);
  const served = { server, url: `http://127.0.0.1:${server.address().port}/` };
  const replay = await replaySpeed(browser, served.url);
  const native = nativeTicksPerSecond();
  const web = Number(replay.find(([name]) => name.endsWith(': ticks_per_second'))[1]);
  const rows = [...sizes(), ...await firstTitleFrame(browser, served.url), ...await longTasksToTheTitle(browser, served.url),
                ...await titleFrameTime(browser, served.url),
                ...replay, ...quadsBesideNative(),
                ['playthrough ticks per second, chromium / native (goal >= 0.75x)',
                 `${web} / ${native} = ${(web / native).toFixed(2)}x ${web >= 0.75 * native ? 'met' : 'MISSED'}`]];
  await browser.close();
  served.server.close();
  for (const [name, value] of rows)
    console.log(`${name.padEnd(72)} ${value}`);
})();
