// Data that fails to download or arrives cut: the page names each file, the
// game warns about it as about a missing or cut file on Linux, falls back
// the same way and still reaches the title.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const support = require('./support');

// The site copied with sound\se\1.wav missing and pic\option.tad cut in half.
const session = support.useBrowserAndServer({
  scratchPrefix: 'gloamhall-faults-',
  siteIn: (folder) => {
    fs.cpSync(support.site, folder, { recursive: true });
    fs.rmSync(path.join(folder, 'data', 'sound', 'se', '1.wav'));
    const cut = path.join(folder, 'data', 'pic', 'option.tad');
    fs.truncateSync(cut, Math.floor(fs.statSync(cut).size / 2));
    return folder;
  },
});

test('a missing and a cut data file are named on the page and the game still reaches the title', async () => {
  const stateFile = '/state.jsonl';
  const { page, messages } = await support.openGame(session.browser, session.served.url, { options: { args: ['--state', stateFile] } });
  await support.waitForState(page, stateFile, (s) => s.currentScene === 1 && s.titlePhase === 1, 'the title');
  const shown = await page.evaluate(() => document.getElementById('messages').hidden ? ''
                                          : document.getElementById('messages').textContent);
  assert.match(shown, /data\/sound\/se\/1\.wav could not be downloaded \(HTTP 404\)/);
  assert.match(shown, /data\/pic\/option\.tad arrived cut: \d+ of \d+ bytes/);
  const warnings = messages.filter((message) => message.type === 'warn').map((message) => message.text).join('\n');
  assert.match(warnings, /option\.tad/);
  // The browser's own line about the 404 is the one error.
  const errors = messages.filter((message) => message.type === 'error' || message.type === 'pageerror');
  assert.deepStrictEqual(errors.map((message) => message.text),
                         ['Failed to load resource: the server responded with a status of 404 (Not Found)']);
  await page.close();
});
