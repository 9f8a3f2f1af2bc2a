// The page around the game: checks that the browser can run it, downloads
// the data (what the boot and the title need first, the rest behind the
// running game in order of first use) with a progress bar of the bytes
// received, mounts the save folder in the browser's storage, and starts the
// game. A file that fails to download or arrives cut is named on the page;
// the game then warns and falls back as for a missing or cut file.
'use strict';

(() => {
  const progressBar = document.getElementById('progress-bar');
  const progressText = document.getElementById('progress-text');
  const options = window.gloamhallOptions || {};
  // How long the save folder's storage may take to answer before the game
  // starts without it.
  const storageWaitMs = options.storageWaitMs || 4000;

  const showMessage = (text) => {
    const box = document.getElementById('messages');
    const line = document.createElement('p');
    line.textContent = text;
    box.appendChild(line);
    box.hidden = false;
  };

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    document.getElementById('loading').hidden = true;
    document.getElementById('unsupported').hidden = false;
    return;
  }

  const runtimeReady = new Promise((resolve) => {
    window.Module = {
      noInitialRun: true,
      // Lines on standard error are the game's warnings.
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onRuntimeInitialized: resolve,
      // Tests and bug reports: window.gloamhallOptions = {stepByHand, args, files, storageWaitMs}
      stepByHand: Boolean(options.stepByHand),
      // Files listed but still on their way, by their path in the game's file system.
      pendingFiles: new Set(),
    };
  });

  // Reads a response's body, reporting every chunk's size.
  const readBody = async (response, onBytes) => {
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done)
        break;
      chunks.push(value);
      length += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  };

  // An entry names a file inside data/: plain names joined by '/', none of
  // them empty, '.' or '..', and a whole size.
  const entryProblem = (file) => {
    if (typeof file.path !== 'string' || file.path === '')
      return 'has no path';
    if (/[\\\0]/.test(file.path) || file.path.split('/').some((part) => part === '' || part === '.' || part === '..'))
      return `"${file.path}" lies outside the data folder`;
    if (!Number.isSafeInteger(file.size) || file.size < 0)
      return `"${file.path}" has no whole size`;
    return null;
  };

  const readManifest = async () => {
    const listing = await fetch('data/manifest.json');
    if (!listing.ok)
      throw new Error(`data/manifest.json could not be downloaded (HTTP ${listing.status})`);
    const manifest = await listing.json();
    const files = [];
    for (const file of Array.isArray(manifest.files) ? manifest.files : []) {
      const problem = entryProblem(file || {});
      if (problem)
        showMessage(`data/manifest.json: the entry ${problem}; it is not loaded`);
      else
        files.push(file);
    }
    return { version: String(manifest.version || ''), site: manifest.site || [], files };
  };

  // The site kept for offline visits (gloamhall-sw.js): the data files the
  // page fetches go into the version's cache as they come, so that the
  // service worker fetches only the rest.
  let keep = null;
  const kept = [];
  const keepSite = async (version) => {
    const register = (which) => navigator.serviceWorker.register(`gloamhall-sw.js?version=${encodeURIComponent(which)}`);
    await Promise.all(kept);
    await register(version);
    const fresh = await (await fetch('data/manifest.json?fresh', { cache: 'no-store' })).json();
    if (fresh.version && fresh.version !== version)
      await register(fresh.version);  // used from the next visit on
  };

  const hexBytes = (hex) => Uint8Array.from(hex.match(/../g) || [], (pair) => parseInt(pair, 16));

  // Downloads the files in their order, a few at once (lanes), and hands
  // each to arrived(file, bytes or null).
  const download = async (files, lanes, onBytes, arrived) => {
    const fetchOne = async (file) => {
      const name = `data/${file.path}`;
      try {
        const response = await fetch(name);
        if (!response.ok) {
          showMessage(`${name} could not be downloaded (HTTP ${response.status})`);
          return null;
        }
        const bytes = await readBody(response, onBytes);
        if (bytes.length !== file.size)
          showMessage(`${name} arrived cut: ${bytes.length} of ${file.size} bytes`);
        else if (keep)
          kept.push(keep.then((cache) => cache.put(name, new Response(bytes))).catch(() => {}));
        return bytes;
      } catch (error) {
        showMessage(`${name} could not be downloaded (${error.message})`);
        return null;
      }
    };
    const queue = files.slice();
    const lane = async () => {
      while (queue.length > 0) {
        const file = queue.shift();
        arrived(file, await fetchOne(file));
      }
    };
    await Promise.all(Array.from({ length: lanes }, lane));
  };

  const makeFolders = (FS, path) => {
    let at = '';
    for (const part of path.split('/').slice(1, -1)) {
      at += `/${part}`;
      if (!FS.analyzePath(at).exists)
        FS.mkdir(at);
    }
  };

  // The save folder in IndexedDB; where the browser refuses storage, or it
  // does not answer in time, the game keeps its settings in memory for the
  // session, with one warning.
  const mountSaveFolder = (FS) => new Promise((resolve) => {
    const without = (why) => {
      Module.storageAbsent = true;
      console.warn(`gloamhall: ${why}; the settings last this session only`);
      resolve();
    };
    FS.mkdir('/save');
    try {
      FS.mount(FS.filesystems.IDBFS, {}, '/save');
    } catch (error) {
      without(`no browser storage for the settings (${error.message})`);
      return;
    }
    let answered = false;
    const timer = setTimeout(() => {
      answered = true;
      without(`the browser storage did not answer within ${storageWaitMs / 1000} s`);
    }, storageWaitMs);
    FS.syncfs(true, (error) => {
      if (answered)
        return;
      answered = true;
      clearTimeout(timer);
      if (error)
        without('the settings could not be read from the browser storage');
      else
        resolve();
    });
  });

  // A windowed run starts once the pictures and the title's music are in;
  // a run driven by a test or a script (stepped by hand, headless) once all are.
  const startsEarly = (file, staged) => !staged || !file.later || !file.head;

  const start = async () => {
    const script = document.createElement('script');
    script.src = 'gloamhall.js';
    document.body.appendChild(script);
    const staged = !options.stepByHand && !(options.args || []).includes('--headless');
    let manifest;
    try {
      manifest = await readManifest();
    } catch (error) {
      showMessage(error.message);
      progressText.textContent = 'The game data could not be loaded.';
      return;
    }
    const offline = staged && manifest.version && 'serviceWorker' in navigator && window.caches;
    if (offline && !navigator.serviceWorker.controller)
      keep = caches.open(`gloamhall-${manifest.version}`);
    const first = manifest.files.filter((file) => startsEarly(file, staged));
    const later = manifest.files.filter((file) => !startsEarly(file, staged));
    const total = first.reduce((sum, file) => sum + file.size, 0);
    let received = 0;
    const onFirstBytes = (count) => {
      received += count;
      const share = total > 0 ? Math.min(1, received / total) : 1;
      progressBar.style.width = `${(share * 100).toFixed(1)}%`;
      progressText.textContent = `Loading ${(received / 1048576).toFixed(1)} of ${(total / 1048576).toFixed(1)} MiB`;
    };
    const held = [];
    // What the start needs, a few at once to keep the line busy.
    await Promise.all([download(first, 4, onFirstBytes, (file, bytes) => held.push({ file, bytes })), runtimeReady]);
    const FS = Module.FS;
    FS.mkdir('/data');
    FS.mkdir('/data/pic');  // the game's sign of a data folder, even when every picture failed
    const put = (file, bytes) => {
      const path = `/data/${file.path}`;
      makeFolders(FS, path);
      FS.writeFile(path, bytes);
    };
    for (const { file, bytes } of held.filter((entry) => entry.bytes))
      put(file, bytes);
    // A file still on its way stands as its header at its full size, so
    // that a tick asking for it parses it as the native build does; the
    // game waits before its next tick until the rest is in.
    for (const file of later) {
      const path = `/data/${file.path}`;
      put(file, hexBytes(file.head));
      FS.truncate(path, file.size);
      Module.pendingFiles.add(path);
    }
    for (const [path, text] of Object.entries(options.files || {})) {
      makeFolders(FS, path);
      FS.writeFile(path, text);
    }
    await mountSaveFolder(FS);
    document.getElementById('loading').hidden = true;
    // The rest one at a time, so that each comes as soon as it can in the
    // order the game first asks for them.
    const fetchedBehind = download(later, 1, () => {}, (file, bytes) => {
      const path = `/data/${file.path}`;
      // The same node: a buffer holding it open reads the whole file. One
      // that never came is missing from now on, as on Linux.
      if (bytes)
        FS.writeFile(path, bytes);
      else
        FS.unlink(path);
      Module.pendingFiles.delete(path);
    });
    if (offline)
      fetchedBehind.then(() => keepSite(manifest.version)).catch((error) => {
        console.log(`gloamhall: the site is not kept for offline visits (${error.message})`);
      });
    // main returns at once into the animation frames, with no status; a run
    // that ends (--headless, --help) gives its exit status.
    const status = Module.callMain(['--data', '/data', '--save', '/save', ...(options.args || [])]);
    if (typeof status === 'number')
      window.gloamhallExitStatus = status;
  };

  start().catch((error) => {
    showMessage(`The game could not start: ${error.message}`);
    progressText.textContent = 'The game could not start.';
  });
})();
