// The page played as a player would, in real time, at a size and pixel
// density other than the picture's: it loads with no console error, its
// progress bar runs full and the title comes; a click starts a new game,
// keys advance the opening, Escape opens the menu, the gear opens the
// options, a drag of the music slider changes the volume, and a reload keeps
// it.
'use strict';

const assert = require('assert');
const { test } = require('node:test');
const support = require('./support');

const stateFile = '/state.jsonl';
const viewport = { width: 1280, height: 900, deviceScaleFactor: 2 };

const session = support.useBrowserAndServer();

const atTitle = (state) => state.currentScene === 1 && state.titlePhase === 1;

async function clickPicture(page, x, y) {
  const point = await support.pagePoint(page, x, y);
  await page.mouse.click(point.x, point.y);
}

test('a new game, the opening, the menu, the options and a volume kept across a reload', async () => {
  const options = { args: ['--state', stateFile] };
  const { page, messages } = await support.openGame(session.browser, session.served.url, { viewport, options });
  await support.waitForState(page, stateFile, atTitle, 'the title');
  const loading = await page.evaluate(() => ({
    hidden: document.getElementById('loading').hidden,
    bar: parseFloat(document.getElementById('progress-bar').style.width),
  }));
  assert.deepStrictEqual(loading, { hidden: true, bar: 100 });

  await clickPicture(page, 480, 270);
  let state = await support.waitForState(page, stateFile, (s) => s.currentScene === 2, 'the game scene');
  // Enter, pressed as a player would, through the whole opening.
  const firstLine = state.game.scriptLine;
  const end = Date.now() + 60000;
  while (state.game.dialogueActive === 1 && Date.now() < end) {
    await page.keyboard.press('Enter');
    await new Promise((resolve) => setTimeout(resolve, 120));
    [state] = (await support.readStates(page, stateFile)).slice(-1);
  }
  assert.strictEqual(state.game.dialogueActive, 0, `the opening stayed at line ${state.game.scriptLine}`);
  assert.ok(state.game.scriptLine > firstLine + 3);

  await page.keyboard.press('Escape');
  await support.waitForState(page, stateFile, (s) => s.game.menuOpen === 1 && s.game.menuPage === 1 &&
                                                     s.menuScreen.stage === 1, 'the in-game menu');
  await page.keyboard.press('Escape');
  await support.waitForState(page, stateFile, (s) => s.game.menuOpen === 0, 'the menu closed');

  await clickPicture(page, 920, 37);
  state = await support.waitForState(page, stateFile, (s) => s.game.menuPage === 3 && s.menuScreen.stage === 1,
                                     'the options');
  const before = state.audioSettings.volume[0];
  const knob = await support.pagePoint(page, 599, 163);
  const target = await support.pagePoint(page, 679, 163);
  await page.mouse.move(knob.x, knob.y);
  await page.mouse.down();
  await new Promise((resolve) => setTimeout(resolve, 100));
  await page.mouse.move(target.x, target.y, { steps: 8 });
  await new Promise((resolve) => setTimeout(resolve, 100));
  await page.mouse.up();
  state = await support.waitForState(page, stateFile, (s) => s.optionsScreen.dragState[0] === 2, 'the drag released');
  const dragged = state.audioSettings.volume[0];
  assert.ok(dragged > before, `the music volume stayed at ${dragged}`);
  await new Promise((resolve) => setTimeout(resolve, 500));  // well past the storage sync

  await page.reload();
  state = await support.waitForState(page, stateFile, atTitle, 'the title after the reload');
  assert.strictEqual(state.audioSettings.volume[0], dragged);
  assert.deepStrictEqual(messages.filter((message) => message.type === 'error' || message.type === 'pageerror'), []);
  await page.close();
});
