// The page around the game: downloads the data with a progress bar of the
// bytes received, mounts the save folder in the browser's storage, and
// starts the game. A file that fails to download or arrives cut is named on
// the page; the game then warns and falls back as for a missing or cut file.
'use strict';

(() => {
  const progressBar = document.getElementById('progress-bar');
  const progressText = document.getElementById('progress-text');

  const showMessage = (text) => {
    const box = document.getElementById('messages');
    const line = document.createElement('p');
    line.textContent = text;
    box.appendChild(line);
    box.hidden = false;
  };

  const runtimeReady = new Promise((resolve) => {
    window.Module = {
      noInitialRun: true,
      // Lines on standard error are the game's warnings.
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onRuntimeInitialized: resolve,
      // Tests and bug reports: window.gloamhallOptions = {stepByHand, args, files}
      stepByHand: Boolean(window.gloamhallOptions && window.gloamhallOptions.stepByHand),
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

  const downloadData = async () => {
    const listing = await fetch('data/manifest.json');
    if (!listing.ok)
      throw new Error(`data/manifest.json could not be downloaded (HTTP ${listing.status})`);
    const { files } = await listing.json();
    const total = files.reduce((sum, file) => sum + file.size, 0);
    let received = 0;
    const onBytes = (count) => {
      received += count;
      const share = total > 0 ? Math.min(1, received / total) : 1;
      progressBar.style.width = `${(share * 100).toFixed(1)}%`;
      progressText.textContent = `Loading ${(received / 1048576).toFixed(1)} of ${(total / 1048576).toFixed(1)} MiB`;
    };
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
        return { path: file.path, bytes };
      } catch (error) {
        showMessage(`${name} could not be downloaded (${error.message})`);
        return null;
      }
    };
    return Promise.all(files.map(fetchOne));
  };

  const makeFolders = (FS, path) => {
    let at = '';
    for (const part of path.split('/').slice(0, -1)) {
      at += `/${part}`;
      if (!FS.analyzePath(at).exists)
        FS.mkdir(at);
    }
  };

  // The save folder in IndexedDB; where the browser refuses storage the game
  // keeps its settings in memory for the session, with one warning.
  const mountSaveFolder = (FS) => new Promise((resolve) => {
    FS.mkdir('/save');
    try {
      FS.mount(FS.filesystems.IDBFS, {}, '/save');
    } catch (error) {
      console.warn(`gloamhall: no browser storage for the settings (${error.message}); they last this session only`);
      resolve();
      return;
    }
    FS.syncfs(true, (error) => {
      if (error)
        console.warn('gloamhall: the settings could not be read from the browser storage; they last this session only');
      resolve();
    });
  });

  const start = async () => {
    const script = document.createElement('script');
    script.src = 'gloamhall.js';
    document.body.appendChild(script);
    let data;
    try {
      [data] = await Promise.all([downloadData(), runtimeReady]);
    } catch (error) {
      showMessage(error.message);
      progressText.textContent = 'The game data could not be loaded.';
      return;
    }
    const FS = Module.FS;
    FS.mkdir('/data');
    FS.mkdir('/data/pic');  // the game's sign of a data folder, even when every picture failed
    for (const file of data.filter(Boolean)) {
      makeFolders(FS, `data/${file.path}`);
      FS.writeFile(`/data/${file.path}`, file.bytes);
    }
    const options = window.gloamhallOptions || {};
    for (const [path, text] of Object.entries(options.files || {})) {
      makeFolders(FS, path.replace(/^\//, ''));
      FS.writeFile(path, text);
    }
    await mountSaveFolder(FS);
    document.getElementById('loading').hidden = true;
    document.getElementById('fullscreen').addEventListener('click', () => {
      if (document.fullscreenElement)
        document.exitFullscreen().catch(() => {});
      else
        document.documentElement.requestFullscreen().catch(() => {});
    });
    // main returns at once into the animation frames, with no status; a run
    // that ends (--headless, --help) gives its exit status.
    const status = Module.callMain(['--data', '/data', '--save', '/save', ...(options.args || [])]);
    if (typeof status === 'number')
      window.gloamhallExitStatus = status;
  };

  start();
})();
