// The game by touch alone on a phone held sideways (844 by 390 CSS pixels
// at three device pixels each): the touch buttons beside the picture, a
// tap on the picture starting a new game, the opening read by taps, walking
// by a held button, a seizure broken by taps on Left and Right in turn, the
// three sliders dragged by a finger and kept across a reload, a swipe that
// leaves the page where it is, and the hint to turn the phone when upright.
// Walking to a door and on into the next room, and the seizure, are what a phone
// player must be able to do to play the demo at all.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const support = require('./support');

const stateFile = '/state.jsonl';
const sideways = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const upright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const atTitle = (state) => state.currentScene === 1 && state.titlePhase === 1;
// The last state line alone (a long replay's file is megabytes).
const last = (page) => page.evaluate((name) => {
  const text = window.Module.FS.readFile(name, { encoding: 'utf8' }).trimEnd();
  return text ? JSON.parse(text.slice(text.lastIndexOf('\n') + 1)) : null;
}, stateFile);

async function waitForLast(page, test, what, timeoutMs) {
  for (const end = Date.now() + timeoutMs; ;) {
    const state = await last(page).catch(() => null);
    if (state && test(state))
      return state;
    assert.ok(Date.now() < end, `timed out waiting for ${what}`);
    await pause(100);
  }
}

const session = support.useBrowserAndServer({ scratchPrefix: 'gloamhall-touch-' });

// The centre of a page element, in CSS pixels.
async function centreOf(page, selector) {
  return page.evaluate((which) => {
    const box = document.querySelector(which).getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }, selector);
}

async function touchHold(page, point, ms) {
  await page.touchscreen.touchStart(point.x, point.y);
  await pause(ms);
  await page.touchscreen.touchEnd();
}

// Taps the confirm button through the opening's lines.
async function readThroughOpening(page) {
  const confirm = await centreOf(page, button('RETURN'));
  let state = await last(page);
  for (const end = Date.now() + 60000; state.game.dialogueActive === 1 && Date.now() < end;) {
    await touchHold(page, confirm, 40);
    await pause(100);
    state = await last(page);
  }
  assert.strictEqual(state.game.dialogueActive, 0, `the opening stayed at line ${state.game.scriptLine}`);
}

const button = (key) => `#touch-controls button[data-key="${key}"]`;

async function shoot(page, name) {
  if (process.env.GLOAMHALL_WEB_SHOTS)
    await page.screenshot({ path: path.join(process.env.GLOAMHALL_WEB_SHOTS, `${name}.png`) });
}

function withoutErrors(messages) {
  assert.deepStrictEqual(messages.filter((message) => message.type === 'error' || message.type === 'pageerror'), []);
}

test('by touch: the buttons beside the picture, a new game, the opening, walking both ways, a door and the next room, a swipe', async () => {
  const { page, messages } = await support.openGame(session.browser, session.served.url, {
    viewport: sideways, options: { args: ['--state', stateFile] },
  });
  await support.waitForState(page, stateFile, atTitle, 'the title');
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    const buttons = [...document.querySelectorAll('#touch-controls button, #page-buttons button')].map((element) => {
      const box = element.getBoundingClientRect();
      return { key: element.dataset.key || element.id, left: box.left, right: box.right, top: box.top,
               bottom: box.bottom, width: box.width, height: box.height };
    });
    return { canvas: { left: canvas.left, right: canvas.right, top: canvas.top, bottom: canvas.bottom,
                       height: canvas.height },
             shown: !document.getElementById('touch-controls').hidden, buttons };
  });
  assert.ok(layout.shown, 'the touch buttons are hidden on a touch screen');
  for (const box of layout.buttons.filter((box) => box.key && !['controls-button', 'fullscreen'].includes(box.key)))
    assert.ok(box.width >= 44 && box.height >= 44, `${box.key} is ${box.width} by ${box.height}`);
  for (const box of layout.buttons) {
    const overlaps = box.left < layout.canvas.right && box.right > layout.canvas.left &&
                     box.top < layout.canvas.bottom && box.bottom > layout.canvas.top;
    assert.ok(!overlaps, `${box.key} covers the picture`);
  }
  assert.ok(layout.canvas.height >= 300, `the picture is only ${layout.canvas.height} px tall`);
  await shoot(page, 'phone-title');

  const centre = await support.pagePoint(page, 480, 270);
  await touchHold(page, centre, 60);
  await support.waitForState(page, stateFile, (s) => s.currentScene === 2 && s.game.dialogueActive === 1, 'the opening');
  await shoot(page, 'phone-opening');
  await readThroughOpening(page);

  for (const [key, farther] of [['RIGHT', (a, b) => b > a], ['LEFT', (a, b) => b < a]]) {
    const from = (await last(page)).player.body.x;
    await touchHold(page, await centreOf(page, button(key)), 700);
    await pause(100);
    const to = (await last(page)).player.body.x;
    assert.ok(farther(from, to), `holding ${key} moved the heroine from ${from} to ${to}`);
  }
  await shoot(page, 'phone-room');
  // On to the door near the room's far end, held until its marker lights;
  // confirm shows it close up and confirm again puts it away; then on past
  // the room's end into the next room.
  const right = await centreOf(page, button('RIGHT'));
  const confirm = await centreOf(page, button('RETURN'));
  await page.touchscreen.touchStart(right.x, right.y);
  const door = (s) => s.hotspots.some((spot) => spot.id === 1 && spot.active === 1);
  await waitForLast(page, door, 'the door near the end of the room', 30000);
  await page.touchscreen.touchEnd();
  await touchHold(page, confirm, 60);
  await waitForLast(page, (s) => s.game.mapPhase === 3, 'the door close up', 5000);
  await shoot(page, 'phone-door');
  // It takes confirm once it is fully shown.
  let state = await last(page);
  for (const end = Date.now() + 10000; state.game.mapPhase !== 1 && Date.now() < end;) {
    await touchHold(page, confirm, 60);
    await pause(300);
    state = await last(page);
  }
  assert.strictEqual(state.game.mapPhase, 1, 'the close-up stayed');
  await page.touchscreen.touchStart(right.x, right.y);
  await waitForLast(page, (s) => s.game.room === 1, 'the next room', 15000);
  await page.touchscreen.touchEnd();

  // A swipe across the picture and one across the page's edge.
  const before = await page.evaluate(() => ({ href: location.href, history: history.length, x: scrollX, y: scrollY }));
  for (const [from, to] of [[{ x: 200, y: 200 }, { x: 700, y: 220 }], [{ x: 10, y: 380 }, { x: 830, y: 10 }]]) {
    await page.touchscreen.touchStart(from.x, from.y);
    for (let step = 1; step <= 8; ++step)
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
    await page.touchscreen.touchEnd();
  }
  await pause(300);
  const after = await page.evaluate(() => ({ href: location.href, history: history.length, x: scrollX, y: scrollY }));
  assert.deepStrictEqual(after, before);
  const gestures = await page.evaluate(() => ['html', 'body', '#stage', '#canvas'].map((selector) => {
    const style = getComputedStyle(document.querySelector(selector));
    return `${selector} ${style.touchAction}`;
  }));
  assert.deepStrictEqual(gestures, ['html none', 'body none', '#stage none', '#canvas none']);
  withoutErrors(messages);
  await page.close();
});

test('by touch: a seizure broken by taps on Left and Right in turn', async () => {
  // The play-through up to the first seizure, replayed at once.
  const lines = fs.readFileSync(path.join(support.repo, 'tests', 'golden', 'playthrough.txt'), 'utf8').split('\n');
  const kept = [];
  let ticks = 0;
  for (const line of lines) {
    const count = Number(line.replace(/#.*/, '').trim().split(/\s+/)[0]);
    if (Number.isFinite(count) && count > 0) {
      if (ticks >= 3233)
        break;
      ticks += count;
    }
    kept.push(line);
  }
  const { page, messages } = await support.openGame(session.browser, session.served.url, {
    viewport: sideways, options: { files: { '/seized.txt': kept.join('\n') }, args: ['--resume', '/seized.txt', '--state', stateFile] },
  });
  let state = await waitForLast(page, (s) => s.tick >= 3233, 'the seizure', 90000);
  assert.strictEqual(state.game.grabState, 1, 'the replay did not end seized');
  await shoot(page, 'phone-seized');
  const left = await centreOf(page, button('LEFT'));
  const right = await centreOf(page, button('RIGHT'));
  for (let taps = 0; state.game.grabState === 1 && taps < 200; taps += 10) {
    for (let tap = 0; tap < 10; ++tap) {
      await touchHold(page, tap % 2 === 0 ? left : right, 20);
      await pause(20);
    }
    state = await last(page);
  }
  assert.strictEqual(state.game.grabState, 0, 'the taps did not break the seizure');
  // Freed from this seizure, not from a later one.
  const freed = (await support.readStates(page, stateFile)).find((s) => s.tick > 3233 && s.game.grabState === 0);
  assert.strictEqual(freed.game.catchCount, 1);
  withoutErrors(messages);
  await page.close();
});

test('by touch: each slider dragged by a finger, kept across a reload', async () => {
  const { page, messages } = await support.openGame(session.browser, session.served.url, {
    viewport: sideways, options: { args: ['--state', stateFile] },
  });
  await support.waitForState(page, stateFile, atTitle, 'the title');
  await touchHold(page, await support.pagePoint(page, 480, 270), 60);
  await support.waitForState(page, stateFile, (s) => s.currentScene === 2 && s.game.dialogueActive === 1, 'a new game');
  await readThroughOpening(page);
  await touchHold(page, await support.pagePoint(page, 920, 37), 60);  // the menu icon
  let state = await support.waitForState(page, stateFile, (s) => s.game.menuPage === 3 && s.menuScreen.stage === 1,
                                         'the options');
  await shoot(page, 'phone-options');
  const dragged = [];
  for (const [slider, y] of [[0, 163], [1, 263], [2, 363]]) {
    const before = state.audioSettings.volume[slider];
    const knob = await support.pagePoint(page, 599, y);
    const target = await support.pagePoint(page, 679, y);
    await page.touchscreen.touchStart(knob.x, knob.y);
    await pause(80);
    for (let step = 1; step <= 8; ++step)
      await page.touchscreen.touchMove(knob.x + (target.x - knob.x) * step / 8, knob.y);
    await pause(80);
    await page.touchscreen.touchEnd();
    state = await support.waitForState(page, stateFile, (s) => s.optionsScreen.dragState[slider] === 2,
                                       `slider ${slider} released`);
    assert.ok(state.audioSettings.volume[slider] > before, `slider ${slider} stayed at ${before}`);
    dragged.push(state.audioSettings.volume[slider]);
  }
  await pause(500);  // well past the storage sync
  await page.reload();
  state = await support.waitForState(page, stateFile, atTitle, 'the title after the reload');
  assert.deepStrictEqual(state.audioSettings.volume, dragged);
  withoutErrors(messages);
  await page.close();
});

test('upright, a hint to turn the phone over the dimmed picture, which goes on', async () => {
  const { page, messages } = await support.openGame(session.browser, session.served.url, {
    viewport: upright, options: { args: ['--state', stateFile] },
  });
  await support.waitForState(page, stateFile, atTitle, 'the title');
  const shown = await page.evaluate(() => {
    const hint = document.getElementById('turn-hint');
    return { hint: !hint.hidden && hint.getBoundingClientRect().height > 0, text: hint.textContent.trim(),
             buttons: !document.getElementById('touch-controls').hidden };
  });
  assert.deepStrictEqual(shown, { hint: true, text: 'Turn your phone sideways to play.', buttons: false });
  const tick = (await last(page)).tick;
  await pause(300);
  assert.ok((await last(page)).tick > tick, 'the game stopped behind the hint');
  await shoot(page, 'phone-upright');
  await page.setViewport(sideways);
  await pause(200);
  assert.strictEqual(await page.evaluate(() => document.getElementById('turn-hint').hidden), true);
  withoutErrors(messages);
  await page.close();
});
