// The same game: the wasm build replays the golden input scripts headless in
// the browser and writes the same state line, frame hash included, as the
// native build after every tick.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { describe, test } = require('node:test');
const support = require('./support');

const goldenFolder = path.join(support.repo, 'tests', 'golden');
const scripts = fs.readdirSync(goldenFolder).filter((name) => name.endsWith('.txt')).sort();

const session = support.useBrowserAndServer({ scratchPrefix: 'gloamhall-golden-' });

// The first tick whose lines differ, with both lines around the first
// character that differs, or null.
function firstDifference(native, web) {
  for (let i = 0; i < Math.max(native.length, web.length); ++i) {
    const [a, b] = [native[i] || '', web[i] || ''];
    if (a === b)
      continue;
    let at = 0;
    while (at < a.length && a[at] === b[at])
      ++at;
    const around = (line) => line.slice(Math.max(0, at - 120), at + 120);
    return { tick: i + 1, native: around(a), web: around(b) };
  }
  return null;
}

// The replays side by side, each in a page of its own (its own renderer).
describe('golden replays', { concurrency: true }, () => {
  for (const name of scripts) {
    test(`${name}: every state line and frame hash as native`, async () => {
      const script = fs.readFileSync(path.join(goldenFolder, name), 'utf8');
      const ticks = String(support.parseScript(script).reduce((sum, line) => sum + line.count, 0));
      const nativeState = path.join(session.folder, `${name}.jsonl`);
      support.runNative(['--headless', '--input', path.join(goldenFolder, name), '--ticks', ticks, '--frame-hash',
                         '--state', nativeState, '--save', path.join(session.folder, name)]);
      const nativeLines = fs.readFileSync(nativeState, 'utf8').split('\n');
      const { page, messages } = await support.openGame(session.browser, session.served.url, {
        options: { files: { '/input.txt': script },
                   args: ['--headless', '--input', '/input.txt', '--ticks', ticks, '--frame-hash', '--state', '/state.jsonl',
                          '--save', '/fresh-save'] },
      });
      // The replay holds the page's thread: this returns once it has ended.
      let status;
      for (const end = Date.now() + 240000; status === undefined && Date.now() < end;) {
        status = await page.evaluate(() => window.gloamhallExitStatus);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      assert.strictEqual(status, 0);
      const webLines = (await page.evaluate(() => window.Module.FS.readFile('/state.jsonl', { encoding: 'utf8' })))
        .split('\n');
      assert.ok(webLines.length > 100, `only ${webLines.length} state lines`);
      assert.strictEqual(firstDifference(nativeLines, webLines), null);
      assert.deepStrictEqual(messages.filter((message) => message.type === 'error' || message.type === 'pageerror'), []);
      await page.close();
    });
  }
});
