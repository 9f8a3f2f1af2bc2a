// Input shorter than an animation frame, in the page with its ticks stepped
// by hand (so every event below lands between two ticks): every key the game
// reads, pressed and released before the next tick, is down for that one
// tick, and pressed twice is down twice; a click of that length is a click;
// and a press followed by a move before the tick reads where the button
// went down, so it takes the slider's knob.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const support = require('./support');

const stateFile = '/state.jsonl';
const session = support.useBrowserAndServer();

// The golden menu session up to the options page, faded in (tick 915).
function linesToTheOptions() {
  const script = fs.readFileSync(path.join(support.repo, 'tests', 'golden', 'menu_options.txt'), 'utf8');
  const lines = [];
  let ticks = 0;
  for (const line of support.parseScript(script)) {
    if (ticks + line.count > 915)
      break;
    lines.push(line);
    ticks += line.count;
  }
  assert.strictEqual(ticks, 915);
  return lines;
}

test('taps and clicks shorter than a tick count once, and a press reads where the button went down', async () => {
  const { page, messages } = await support.openGame(session.browser, session.served.url, {
    options: { stepByHand: true, args: ['--seed', '1', '--state', stateFile] },
  });
  await support.waitForStepping(page);
  await support.playScript(page, linesToTheOptions(), [], async () => {});
  const step = async () => {
    assert.strictEqual(await page.evaluate(() => window.Module._web_step_ticks(1)), 1);
    return (await support.readStates(page, stateFile)).slice(-1)[0];
  };
  let state = await step();
  assert.deepStrictEqual([state.game.menuPage, state.menuScreen.stage], [3, 1], 'the options page, faded in');

  const knob = await support.pagePoint(page, 599, 163);
  const away = await support.pagePoint(page, 700, 400);
  // The page's scaling may put the pointer a pixel off the picture's point:
  // the press is held against where the pointer rested before it.
  await page.mouse.move(knob.x, knob.y);
  const onKnob = (await step()).input;
  assert.ok(Math.abs(onKnob.cursorX - 599) <= 1 && Math.abs(onKnob.cursorY - 163) <= 1, JSON.stringify(onKnob));
  await page.mouse.down();
  await page.mouse.move(away.x, away.y);
  state = await step();
  assert.deepStrictEqual([state.input.leftClick, state.input.cursorX, state.input.cursorY],
                         [1, onKnob.cursorX, onKnob.cursorY]);
  assert.strictEqual(state.optionsScreen.dragState[0], 1, 'the press took the knob');
  state = await step();
  assert.ok(state.input.cursorX >= 690, `the held button reads the pointer: ${state.input.cursorX}`);
  assert.strictEqual(state.audioSettings.volume[0], 100);
  await page.mouse.up();
  state = await step();
  assert.strictEqual(state.optionsScreen.dragState[0], 2);

  const taps = [
    ['ArrowLeft', 'leftHeld'], ['KeyA', 'leftHeld'], ['ArrowRight', 'rightHeld'], ['KeyD', 'rightHeld'],
    ['ArrowUp', 'upPressed'], ['KeyW', 'upPressed'], ['ArrowDown', 'downPressed'], ['KeyS', 'downPressed'],
    ['ArrowDown', 'downHeld'], ['KeyS', 'downHeld'], ['Enter', 'confirmPressed'], ['KeyZ', 'confirmPressed'],
  ];
  for (const [code, flag] of taps) {
    for (const times of [1, 2]) {
      for (let i = 0; i < times; ++i) {
        await page.keyboard.down(code);
        await page.keyboard.up(code);
      }
      const reads = [];
      for (let tick = 0; tick < 2 * times + 1; ++tick)
        reads.push((await step()).actionFlags[flag]);
      const expected = times === 1 ? [1, 0, 0] : [1, 0, 1, 0, 0];
      assert.deepStrictEqual(reads, expected, `${code} tapped ${times} times within a frame: ${flag}`);
    }
  }

  // The close icon, clicked within a frame: the click closes the menu.
  const close = await support.pagePoint(page, 900, 475);
  await page.mouse.move(close.x, close.y);
  await step();
  await page.mouse.down();
  await page.mouse.up();
  state = await step();
  assert.deepStrictEqual([state.input.leftClick, state.game.menuOpen], [1, 0]);
  assert.deepStrictEqual(messages.filter((message) => message.type === 'error' || message.type === 'pageerror'), []);
  await page.close();
});
