// What the page adds around the game, in the browser: M mutes the output
// (the mixing passes go on, silent), F3 shows the ticks a second and the time
// of a tick in the page over the picture (the game's frames stay the same),
// and a window without focus pauses the game when gloamhall.ini says so.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const support = require('./support');

const stateFile = '/state.jsonl';
const configFile = '/home/web_user/.config/gloamhall/gloamhall.ini';
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const atTitle = (state) => state.currentScene === 1 && state.titlePhase === 1;
const lastTick = async (page) => (await support.readStates(page, stateFile)).slice(-1)[0].tick;

const session = support.useBrowserAndServer({ scratchPrefix: 'gloamhall-comforts-' });

// The loudest sample of one mixing pass, as the output would get it.
const loudest = (page) => page.evaluate(() => {
  const at = window.Module._web_mix_pass(1024) >> 2;
  return Math.max(...Array.from(window.Module.HEAPF32.subarray(at, at + 2048), Math.abs));
});

test('M mutes and unmutes; F3 shows the figures beside the game, not in its frames', async () => {
  const context = await session.browser.createBrowserContext();
  const { page, messages } = await support.openGame(context, session.served.url, {
    options: { args: ['--seed', '1', '--state', stateFile, '--frame-hash'] },
  });
  await support.waitForState(page, stateFile, atTitle, 'the title');
  assert.ok((await loudest(page)) > 0.001, 'the title music is silent');
  await page.keyboard.press('KeyM');
  assert.strictEqual(await loudest(page), 0);
  await page.keyboard.press('KeyM');
  assert.ok((await loudest(page)) > 0.001, 'a second M left it muted');

  await page.keyboard.press('F3');
  await pause(1300);
  const overlay = await page.evaluate(() => ({ shown: !document.getElementById('overlay').hidden,
                                              text: document.getElementById('overlay').textContent }));
  assert.ok(overlay.shown);
  assert.match(overlay.text, /^\d+\.\d TPS \d+\.\d\d MS$/);
  // Every state line and frame so far, the overlay's time included, is the
  // native build's for the same ticks.
  const webLines = (await page.evaluate((name) => window.Module.FS.readFile(name, { encoding: 'utf8' }), stateFile))
    .trimEnd().split('\n');
  const nativeState = path.join(session.folder, 'native.jsonl');
  support.runNative(['--headless', '--seed', '1', '--ticks', String(webLines.length), '--frame-hash',
                     '--state', nativeState, '--save', path.join(session.folder, 'save')]);
  const nativeLines = fs.readFileSync(nativeState, 'utf8').trimEnd().split('\n');
  assert.strictEqual(webLines.findIndex((line, i) => line !== nativeLines[i]), -1);
  await page.keyboard.press('F3');
  assert.strictEqual(await page.evaluate(() => document.getElementById('overlay').hidden), true);
  assert.deepStrictEqual(messages.filter((message) => message.type === 'error' || message.type === 'pageerror'), []);
  await context.close();
});

for (const [setting, pauses] of [['yes', true], ['no', false]]) {
  test(`pause_on_focus_loss = ${setting}: a window without focus ${pauses ? 'pauses' : 'goes on'}`, async () => {
    const context = await session.browser.createBrowserContext();
    const { page } = await support.openGame(context, session.served.url, {
      options: { args: ['--state', stateFile], files: { [configFile]: `pause_on_focus_loss = ${setting}\n` } },
    });
    await support.waitForState(page, stateFile, atTitle, 'the title');
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await pause(100);
    const blurred = await lastTick(page);
    await pause(500);
    const later = await lastTick(page);
    assert.strictEqual(later === blurred, pauses, `ticks ${blurred} then ${later} without focus`);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await pause(300);
    assert.ok((await lastTick(page)) > later, 'the game did not go on with focus back');
    await context.close();
  });
}
