// scripts/web-serve outlives the files it serves: one it may not read is
// answered 403, one deleted and written again while requests come in (a
// rebuild of the site) is answered whole or 404, and the server goes on
// serving. It runs as its own process, as an unprivileged user when the
// tests run as root, so that a file without read permission is one it
// cannot open.
'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test, before, after } = require('node:test');

const serverSource = path.join(__dirname, '..', '..', 'scripts', 'web-serve');
const unprivileged = process.getuid() === 0 ? { uid: 65534, gid: 65534 } : {};

let work;  // the server's own copy and the site it serves
let folder;
let server;
let base;
let serverLog = '';

before(async () => {
  // The unprivileged server may not be able to reach the checkout (a clone
  // in a private temporary folder): it runs a copy of itself beside the site.
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'gloamhall-serve-'));
  fs.chmodSync(work, 0o755);
  const serverScript = path.join(work, 'web-serve');
  fs.copyFileSync(serverSource, serverScript);
  folder = path.join(work, 'site');
  fs.mkdirSync(folder, { mode: 0o755 });
  fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>site</title>\n');
  server = spawn(process.execPath, [serverScript, folder, '--port', '0'], { ...unprivileged, stdio: 'pipe' });
  base = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      serverLog += chunk;
      const address = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(serverLog);
      if (address)
        resolve(address[1]);
    });
    server.stderr.on('data', (chunk) => { serverLog += chunk; });
    server.once('exit', (code) => reject(new Error(`web-serve ended (${code}) before serving: ${serverLog}`)));
  });
});

after(() => {
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
});

async function get(name, method = 'GET') {
  try {
    const response = await fetch(base + name, { method });
    return { status: response.status, body: await response.text() };
  } catch (error) {
    throw new Error(`${method} ${name}: no answer (${error.cause ? error.cause.code : error.message}); ` +
                    `web-serve ${server.exitCode === null ? 'runs' : 'ended'}: ${serverLog}`);
  }
}

async function assertStillServing() {
  assert.strictEqual(server.exitCode, null, `web-serve ended: ${serverLog}`);
  const page = await get('index.html');
  assert.strictEqual(page.status, 200, serverLog);
  assert.match(page.body, /<title>site<\/title>/);
}

test('a file the server may not read is answered 403 and the server goes on', async () => {
  const locked = path.join(folder, 'locked.wasm');
  fs.writeFileSync(locked, 'secret');
  fs.chmodSync(locked, 0o000);
  const lockedFolder = path.join(folder, 'shut');
  fs.mkdirSync(lockedFolder);
  fs.writeFileSync(path.join(lockedFolder, 'index.html'), 'inside');
  fs.chmodSync(lockedFolder, 0o000);
  for (const [name, method] of [['locked.wasm', 'GET'], ['locked.wasm', 'HEAD'], ['shut/', 'GET'],
                                ['shut/index.html', 'GET']]) {
    const answer = await get(name, method);
    assert.strictEqual(answer.status, 403, `${method} ${name}: ${answer.status} ${answer.body} ${serverLog}`);
    assert.doesNotMatch(answer.body, /secret|inside/);
    await assertStillServing();
  }
  fs.chmodSync(lockedFolder, 0o755);
});

test('a file deleted and written again while it is requested is answered whole or 404', async () => {
  const name = 'gloamhall.wasm';
  const whole = 'w'.repeat(256 << 10);
  const file = path.join(folder, name);
  fs.writeFileSync(file, whole);
  // Another process rebuilds the file over and over, as a site build does.
  const rebuild = spawn('/bin/sh', ['-c', `while :; do rm -f '${file}'; head -c ${whole.length} /dev/zero | tr '\\0' w >'${file}.new';` +
                                          ` mv '${file}.new' '${file}'; done`], { stdio: 'ignore' });
  const seen = new Map();
  try {
    for (let i = 0; i < 600; ++i) {
      const answer = await get(name);
      seen.set(answer.status, (seen.get(answer.status) || 0) + 1);
      assert.ok(answer.status === 200 || answer.status === 404, `answer ${answer.status}: ${serverLog}`);
      if (answer.status === 200)
        assert.strictEqual(answer.body, whole, 'a file served in part');
    }
  } finally {
    rebuild.kill();
  }
  assert.ok(seen.get(404) > 0 && seen.get(200) > 0, `the rebuild should be met both ways: ${[...seen]}`);
  await assertStillServing();
});
