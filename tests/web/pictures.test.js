// The browser build decodes pictures to the native build's pixels: its
// WebAssembly decoder (tools/picturehash built by emscripten, run under
// node) prints for the picture fixtures in every format the lines every
// build prints, committed in tests/data/pictures.hashes.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { test } = require('node:test');

// As support.js finds them, without the browser it brings.
const repo = path.resolve(__dirname, '..', '..');
const site = process.env.GLOAMHALL_SITE || path.join(repo, 'build-web', 'site');

test('the WebAssembly decoder makes the same pixels of every picture format', () => {
  const folder = path.join(repo, 'tests', 'data', 'pictures');
  const tool = path.join(path.dirname(site), 'picturehash.js');
  const lines = execFileSync(process.execPath, [tool, ...fs.readdirSync(folder).sort()], { cwd: folder, encoding: 'utf8' });
  assert.strictEqual(lines, fs.readFileSync(path.join(repo, 'tests', 'data', 'pictures.hashes'), 'utf8'));
});
