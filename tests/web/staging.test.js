// The site's loading, storage and sound: a sound still on its way when a
// tick asks for it makes the game wait (the page's spinner, no tick), and
// the ticks after are the native build's; a manifest entry outside the data
// folder and a storage that never answers are named once and the game
// starts; the AudioWorklet plays; a second visit reaches the title offline,
// and a new version of the site replaces the kept one whole.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const support = require('./support');

const stateFile = '/state.jsonl';
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const atTitle = (state) => state.currentScene === 1 && state.titlePhase === 1;
const problems = (messages) => messages.filter((message) => ['error', 'pageerror', 'warn', 'warning'].includes(message.type));

const session = support.useBrowserAndServer({
  scratchPrefix: 'gloamhall-staging-',
  siteIn: (folder) => {
    session.siteFolder = path.join(folder, 'site');
    fs.cpSync(support.site, session.siteFolder, { recursive: true });
    return session.siteFolder;
  },
});

// Each test in a browser context of its own: the service worker one test
// registers answers no other's requests.
async function isolated(run) {
  const context = await session.browser.createBrowserContext();
  try {
    await run(context);
  } finally {
    await context.close();
  }
}

// Opens the page with its requests in the test's hands: answer(request)
// may respond, hold or let it through; init runs before the page's scripts.
async function openIntercepted(context, answer, options, init = () => {}) {
  const page = await context.newPage();
  await page.setViewport({ width: 959 + 44, height: 539, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(init);
  const messages = [];
  page.on('console', (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => messages.push({ type: 'pageerror', text: error.message }));
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (!answer(request))
      request.continue();
  });
  await page.evaluateOnNewDocument((given) => { window.gloamhallOptions = given; }, options);
  await page.goto(session.served.url);
  return { page, messages };
}

test('a sound still on its way holds the tick that asked for it, and every state line is native', () => isolated(async (context) => {
  const script = path.join(support.repo, 'tests', 'golden', 'menu_options.txt');
  const ticks = 1150;
  const nativeState = path.join(session.folder, 'native.jsonl');
  support.runNative(['--headless', '--input', script, '--ticks', String(ticks), '--frame-hash', '--state', nativeState,
                     '--save', path.join(session.folder, 'native-save')]);
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  const { page, messages } = await openIntercepted(context, (request) => {
    if (!request.url().endsWith('/data/sound/se/1.wav'))
      return false;
    released.then(() => request.continue());
    return true;
  }, { files: { '/script.txt': fs.readFileSync(script, 'utf8') },
       args: ['--resume', '/script.txt', '--frame-hash', '--state', stateFile] });
  // Effect 1 is first played at the end of the opening.
  const waiting = () => page.evaluate(() => !document.getElementById('waiting').hidden);
  const asked = await support.waitForState(page, stateFile, (s) => s.sounds.includes('effect 1'), 'effect 1', 60000);
  assert.ok(await waiting(), 'no spinner while effect 1 is on its way');
  await pause(600);
  const held = await support.readStates(page, stateFile);
  assert.strictEqual(held[held.length - 1].tick, asked.tick, 'ticks ran while the sound was away');
  assert.ok(await waiting(), 'the spinner went while effect 1 is still on its way');
  release();
  const webLines = (await support.waitForState(page, stateFile, (s) => s.tick >= ticks, 'the end of the replay', 60000),
                    await page.evaluate((name) => window.Module.FS.readFile(name, { encoding: 'utf8' }), stateFile))
    .split('\n').slice(0, ticks);
  const nativeLines = fs.readFileSync(nativeState, 'utf8').split('\n').slice(0, ticks);
  const differing = nativeLines.findIndex((line, i) => line !== webLines[i]);
  assert.strictEqual(differing, -1, `tick ${differing + 1} differs`);
  assert.strictEqual(await waiting(), false);
  assert.deepStrictEqual(problems(messages), []);
  await page.close();
}));

test('manifest entries outside the data folder are named and left out; the game starts', () => isolated(async (context) => {
  const bad = ['../index.html', 'sound/../../save/system/system.rec', '/etc/passwd', 'pic//logo.tad', './pic/logo.tad',
               'pic\\logo.tad'];
  const { page, messages } = await openIntercepted(context, (request) => {
    if (!request.url().endsWith('/data/manifest.json'))
      return false;
    const manifest = JSON.parse(fs.readFileSync(path.join(session.siteFolder, 'data', 'manifest.json'), 'utf8'));
    manifest.files.unshift(...bad.map((entry) => ({ path: entry, size: 10 })));
    request.respond({ status: 200, contentType: 'application/json', body: JSON.stringify(manifest) });
    return true;
  }, { args: ['--state', stateFile] });
  await support.waitForState(page, stateFile, atTitle, 'the title');
  const shown = await page.evaluate(() => document.getElementById('messages').textContent);
  for (const entry of bad)
    assert.ok(shown.includes(`the entry "${entry}" lies outside the data folder`), `${entry} not named: ${shown}`);
  assert.deepStrictEqual(problems(messages), []);
  await page.close();
}));

test('a storage that never answers: the game starts without it, says so once, and a settings write goes on', () => isolated(async (context) => {
  // IndexedDB whose open() never answers, from the page's first line.
  const { page, messages } = await openIntercepted(context, () => false, { args: ['--state', stateFile], storageWaitMs: 500 }, () => {
    Object.defineProperty(window, 'indexedDB', { value: { open: () => ({}) }, configurable: true });
  });
  await support.waitForState(page, stateFile, atTitle, 'the title');
  const middle = await support.pagePoint(page, 480, 270);
  await page.mouse.click(middle.x, middle.y);
  let state = await support.waitForState(page, stateFile, (s) => s.currentScene === 2 && s.game.dialogueActive === 1,
                                         'the opening');
  for (const end = Date.now() + 60000; state.game.dialogueActive === 1 && Date.now() < end;) {
    await page.keyboard.press('Enter');
    await pause(120);
    [state] = (await support.readStates(page, stateFile)).slice(-1);
  }
  const at = (x, y) => support.pagePoint(page, x, y);
  const icon = await at(920, 37);
  await page.mouse.click(icon.x, icon.y);
  await support.waitForState(page, stateFile, (s) => s.game.menuPage === 3 && s.menuScreen.stage === 1, 'the options');
  const [knob, target] = [await at(599, 163), await at(679, 163)];
  await page.mouse.move(knob.x, knob.y);
  await page.mouse.down();
  await page.mouse.move(target.x, target.y, { steps: 8 });
  await page.mouse.up();
  state = await support.waitForState(page, stateFile, (s) => s.optionsScreen.dragState[0] === 2, 'the drag released');
  const tick = state.tick;
  await support.waitForState(page, stateFile, (s) => s.tick > tick + 20, 'ticks after the settings write');
  const said = problems(messages).filter((message) => message.text.includes('storage'));
  assert.deepStrictEqual(said.map((message) => message.text),
                         ['gloamhall: the browser storage did not answer within 0.5 s; the settings last this session only']);
  await page.close();
}));

test('the AudioWorklet plays from the first key, with no warning', () => isolated(async (context) => {
  const { page, messages } = await support.openGame(context, session.served.url, { options: { args: ['--state', stateFile] } });
  await support.waitForState(page, stateFile, atTitle, 'the title');
  await page.keyboard.press('ShiftLeft');
  const processed = () => page.evaluate(() => window.Module.audioProcessed || 0);
  for (const end = Date.now() + 10000; (await processed()) === 0;) {
    assert.ok(Date.now() < end, 'the worklet never ran');
    await pause(50);
  }
  const first = await processed();
  await pause(300);
  assert.ok((await processed()) > first + 50, 'the worklet stopped');
  const kind = await page.evaluate(() => [window.Module.audioContext.state, window.Module.audioNode.constructor.name]);
  assert.deepStrictEqual(kind, ['running', 'AudioWorkletNode']);
  assert.deepStrictEqual(problems(messages), []);
  await page.close();
}));

test('a second visit reaches the title offline; a new version replaces the kept site whole', () => isolated(async (context) => {
  const { page, messages } = await support.openGame(context, session.served.url, { options: { args: ['--state', stateFile] } });
  await support.waitForState(page, stateFile, atTitle, 'the title');
  const manifestFile = path.join(session.siteFolder, 'data', 'manifest.json');
  const version = JSON.parse(fs.readFileSync(manifestFile, 'utf8')).version;
  const kept = () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return { names: await caches.keys(), active: Boolean(registration && registration.active) };
  });
  const waitForKept = async (name) => {
    for (const end = Date.now() + 60000; ;) {
      const now = await kept();
      if (now.active && now.names.length === 1 && now.names[0] === name)
        return;
      assert.ok(Date.now() < end, `the kept site is ${JSON.stringify(now)}, not ${name}`);
      await pause(200);
    }
  };
  await waitForKept(`gloamhall-${version}`);
  await page.setOfflineMode(true);
  await page.reload();
  await support.waitForState(page, stateFile, atTitle, 'the title offline');
  await page.setOfflineMode(false);
  // A new version of the site: the next visit keeps it instead.
  const manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
  manifest.version = `${version}-next`;
  fs.writeFileSync(manifestFile, JSON.stringify(manifest));
  await page.reload();
  await support.waitForState(page, stateFile, atTitle, 'the title online');
  await waitForKept(`gloamhall-${version}-next`);
  const offlineErrors = problems(messages).filter((message) => !/ERR_INTERNET_DISCONNECTED|Failed to load resource/.test(message.text));
  assert.deepStrictEqual(offlineErrors, []);
  await page.close();
}));
