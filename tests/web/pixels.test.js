// The canvas shows exactly the native build's frames: one input script
// drives the native headless runner (screenshots) and the page (real key and
// mouse events, ticks stepped by hand), and the title, a dialogue frame, the
// in-game menu and the options page are equal pixel for pixel.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const support = require('./support');

const script = path.join(support.repo, 'tests', 'golden', 'menu_options.txt');
const shots = { 171: 'title', 400: 'dialogue', 867: 'menu', 951: 'options' };

const session = support.useBrowserAndServer({ scratchPrefix: 'gloamhall-pixels-' });

test('the canvas equals the native screenshots of the same ticks', async () => {
  const ticks = Object.keys(shots).map(Number);
  support.runNative(['--headless', '--input', script, '--save', path.join(session.folder, 'save'),
                     '--ticks', String(Math.max(...ticks)),
                     ...ticks.flatMap((tick) => ['--screenshot', `${tick}:${path.join(session.folder, `${tick}.png`)}`])]);
  const { page, messages } = await support.openGame(session.browser, session.served.url, {
    options: { stepByHand: true, args: ['--seed', '1'] },
  });
  await support.waitForStepping(page);
  const lines = support.parseScript(fs.readFileSync(script, 'utf8'));
  const differences = [];
  await support.playScript(page, lines, ticks, async (tick) => {
    const native = support.decodePng(fs.readFileSync(path.join(session.folder, `${tick}.png`)));
    const shown = await support.canvasPixels(page);
    assert.strictEqual(native.width * native.height * 4, shown.length);
    let differing = 0;
    for (let i = 0; i < shown.length; ++i)
      differing += shown[i] !== native.rgba[i] ? 1 : 0;
    if (differing > 0)
      differences.push(`${shots[tick]} (tick ${tick}): ${differing} bytes differ`);
    if (process.env.GLOAMHALL_WEB_SHOTS)
      await page.screenshot({ path: path.join(process.env.GLOAMHALL_WEB_SHOTS, `${shots[tick]}.png`) });
  });
  assert.deepStrictEqual(differences, []);
  assert.deepStrictEqual(messages.filter((message) => message.type === 'error' || message.type === 'pageerror'), []);
  await page.close();
});
