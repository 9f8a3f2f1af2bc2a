// The browser build's row kernels (WebAssembly SIMD) give the scalar
// reference's pixels: blend_kernels.cpp, built beside the site, run by node.
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const path = require('path');
const { test } = require('node:test');
const support = require('./support');

test('the WebAssembly SIMD blends and copy give the scalar reference\'s pixels', () => {
  const program = path.join(path.dirname(support.site), 'blend_kernel_test.js');
  const run = childProcess.spawnSync(process.execPath, [program], { encoding: 'utf8' });
  assert.strictEqual(run.status, 0, `${program}: ${run.stdout}${run.stderr}`);
});
