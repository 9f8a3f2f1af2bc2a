// Touch and the page's layout around the picture. The touch buttons show
// while the device is used by touch (and hide again when a key or the mouse
// is used); each holds a key the game reads, and a finger on the picture is
// the mouse. The picture is as large as the screen allows with the touch
// buttons and the page's own buttons beside it where the screen leaves room;
// held upright on a small screen, a hint asks to turn the device.
'use strict';

(() => {
  const body = document.body;
  const stage = document.getElementById('stage');
  const controls = document.getElementById('touch-controls');
  const walk = document.getElementById('touch-walk');
  const act = document.getElementById('touch-act');
  const pageButtons = document.getElementById('page-buttons');
  const hint = document.getElementById('turn-hint');
  // The buttons' order in the game's table (web/touch.cpp).
  const buttonIndex = { LEFT: 0, RIGHT: 1, DOWN: 2, RETURN: 3, ESCAPE: 4 };
  const PictureWidth = 959, PictureHeight = 539;
  const TouchRoom = 128;  // a column or row of touch buttons
  const ButtonRoom = 44;  // the column or row of the page's buttons
  let insets = '';

  const gameReady = () => Boolean(window.Module && window.Module._web_touch_button);
  const scaleIn = (width, height) => Math.min(width / PictureWidth, height / PictureHeight);

  const place = (element, where) => {
    for (const side of ['left', 'right', 'top', 'bottom'])
      element.style[side] = side in where ? `${where[side]}px` : '';
  };

  const layOut = () => {
    const width = window.innerWidth, height = window.innerHeight;
    const upright = height > width && width < 600;  // a phone; a tablet plays upright too
    hint.hidden = !upright;
    const touch = body.classList.contains('touch');
    controls.hidden = !touch || upright;
    const inset = { left: 0, right: 0, top: 0, bottom: 0 };
    if (touch && !upright) {
      if (scaleIn(width - 2 * TouchRoom, height) >= scaleIn(width, height - TouchRoom)) {
        inset.left = inset.right = TouchRoom;
        place(walk, { left: (TouchRoom - 112) / 2, top: height / 2 - 56 });
        place(act, { right: (TouchRoom - 112) / 2, top: height / 2 });
        place(pageButtons, { right: (TouchRoom - 76) / 2, top: 8 });
      } else {
        inset.bottom = TouchRoom;
        place(walk, { left: 16, bottom: 8 });
        place(act, { right: 16, bottom: 8 });
        place(pageButtons, { left: width / 2 - 38, bottom: (TouchRoom - 36) / 2 });
      }
      pageButtons.classList.remove('column');
    } else {
      // The page's buttons in a bar beside the picture, or in a strip of
      // their own when the picture fills the screen.
      const scale = scaleIn(width, height);
      const barX = (width - scale * PictureWidth) / 2, barY = (height - scale * PictureHeight) / 2;
      const column = barX >= ButtonRoom || barY < ButtonRoom;
      if (barX < ButtonRoom && barY < ButtonRoom)
        inset.right = ButtonRoom;
      pageButtons.classList.toggle('column', column);
      place(pageButtons, { right: 4, top: 4 });
    }
    const next = `${inset.left} ${inset.right} ${inset.top} ${inset.bottom}`;
    if (next === insets)
      return;
    insets = next;
    for (const side of Object.keys(inset))
      document.documentElement.style.setProperty(`--inset-${side}`, `${inset[side]}px`);
    // The game lays the picture out in the stage on the window's resize.
    window.dispatchEvent(new Event('resize'));
  };

  const useTouch = (on) => {
    if (body.classList.contains('touch') === on)
      return;
    body.classList.toggle('touch', on);
    layOut();
  };

  // The buttons: each touch holds its button's key until it ends.
  for (const button of controls.querySelectorAll('button')) {
    const index = buttonIndex[button.dataset.key];
    const press = (down) => (event) => {
      event.preventDefault();
      button.classList.toggle('held', down);
      if (gameReady())
        Module._web_touch_button(index, down ? 1 : 0);
    };
    button.addEventListener('touchstart', press(true), { passive: false });
    button.addEventListener('touchend', press(false), { passive: false });
    button.addEventListener('touchcancel', press(false), { passive: false });
  }

  // One finger on the picture is the mouse: down, dragged and lifted.
  let pictureTouch = null;
  const Moved = 0, Pressed = 1, Lifted = 2;  // web/touch.cpp's phases
  const pointAt = (touch, phase) => {
    const box = stage.getBoundingClientRect();
    if (gameReady())
      Module._web_touch_pointer(Math.round(touch.clientX - box.left), Math.round(touch.clientY - box.top), phase);
  };
  const findTouch = (list) => Array.from(list).find((touch) => touch.identifier === pictureTouch);
  stage.addEventListener('touchstart', (event) => {
    event.preventDefault();
    if (pictureTouch !== null)
      return;
    const touch = event.changedTouches[0];
    pictureTouch = touch.identifier;
    pointAt(touch, Pressed);
  }, { passive: false });
  stage.addEventListener('touchmove', (event) => {
    event.preventDefault();
    const touch = findTouch(event.changedTouches);
    if (touch)
      pointAt(touch, Moved);
  }, { passive: false });
  const lift = (event) => {
    event.preventDefault();
    const touch = findTouch(event.changedTouches);
    if (!touch)
      return;
    pointAt(touch, Lifted);
    pictureTouch = null;
  };
  stage.addEventListener('touchend', lift, { passive: false });
  stage.addEventListener('touchcancel', lift, { passive: false });

  // No touch anywhere else moves the page (a swipe, a pinch, a double tap);
  // the panel's own scrolling and the page's buttons stay.
  document.addEventListener('touchmove', (event) => {
    if (!event.target.closest('#controls-panel'))
      event.preventDefault();
  }, { passive: false });
  window.addEventListener('touchstart', () => useTouch(true), { capture: true, passive: true });
  window.addEventListener('keydown', () => useTouch(false), true);
  window.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse')
      useTouch(false);
  }, true);

  window.addEventListener('resize', layOut);
  window.addEventListener('orientationchange', layOut);
  body.classList.toggle('touch', navigator.maxTouchPoints > 0 && window.matchMedia('(pointer: coarse)').matches);
  layOut();
})();
