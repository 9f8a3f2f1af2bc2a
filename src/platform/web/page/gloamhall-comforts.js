// What the page adds around the game, none of which changes a tick: the
// controls panel, the full-screen button (with the landscape lock where the
// browser has one), M to mute, and F3's figures (ticks a second, the mean
// time of a tick), drawn by the page over the picture, never into it.
'use strict';

(() => {
  const panel = document.getElementById('controls-panel');
  const panelButton = document.getElementById('controls-button');
  const overlay = document.getElementById('overlay');

  const showPanel = (shown) => {
    panel.hidden = !shown;
    panelButton.setAttribute('aria-expanded', String(shown));
  };
  panelButton.addEventListener('click', () => showPanel(panel.hidden));
  document.getElementById('controls-close').addEventListener('click', () => showPanel(false));

  const toggleFullscreen = () => {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    const request = document.documentElement.requestFullscreen;
    if (!request)
      return;
    request.call(document.documentElement).then(() => {
      if (screen.orientation && screen.orientation.lock)
        screen.orientation.lock('landscape').catch(() => {});
    }, () => {});
  };
  window.gloamhallToggleFullscreen = toggleFullscreen;
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  // F3's figures, from the game's ticks as window.cpp reports them.
  const figures = { since: performance.now(), ticks: 0, tickMs: 0 };
  window.gloamhallNoteTicks = (count, milliseconds) => {
    figures.ticks += count;
    figures.tickMs += milliseconds;
    const now = performance.now();
    if (now - figures.since < 1000)
      return;
    const seconds = (now - figures.since) / 1000;
    const mean = figures.ticks > 0 ? figures.tickMs / figures.ticks : 0;
    overlay.textContent = `${(figures.ticks / seconds).toFixed(1)} TPS ${mean.toFixed(2)} MS`;
    Object.assign(figures, { since: now, ticks: 0, tickMs: 0 });
  };

  window.addEventListener('keydown', (event) => {
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
    if (!plain || event.repeat)
      return;
    if (event.code === 'F3') {
      event.preventDefault();
      overlay.hidden = !overlay.hidden;
    } else if (event.code === 'KeyM' && window.Module && Module._web_toggle_mute) {
      Module._web_toggle_mute();
    }
  }, true);
})();
