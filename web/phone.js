// The game as a phone's app: it pauses while the page is hidden (another app, the screen off) and
// goes on when shown, keeps the screen awake while a stage is played (Screen Wake Lock, where the
// browser offers it) and lets it go in menus and when hidden, and tells the game the screen's safe
// area (the notch, the rounded corners and the home indicator, env(safe-area-inset-*) of the CSS).
// The game's vibrations go to navigator.vibrate from the game itself (WebVibrator).
//
// window.mergewayPhone:
//   safeArea()     the insets in the canvas's pixels, "L,T,R,B", or null where there are none
//   start(module)  page.js calls it once the game runs: pausing and the wake lock start then
//   wakeLocked     true while the page holds a screen wake lock
'use strict';
window.mergewayPhone = (function () {
  const WAKE_CHECK_MS = 1000;
  const phone = {wakeLocked: false, safeArea, start};
  let lock = null;
  let requesting = false;

  function safeArea() {
    const probe = document.getElementById('safe-area-probe');
    if (!probe)
      return null;
    const style = getComputedStyle(probe);
    const ratio = window.devicePixelRatio || 1;
    const sides = ['Left', 'Top', 'Right', 'Bottom'].map((side) =>
      Math.round((parseFloat(style[`padding${side}`]) || 0) * ratio));
    return sides.some((inset) => inset > 0) ? sides.join(',') : null;
  }

  const hidden = () => document.visibilityState === 'hidden';

  function holdWakeLock(wanted) {
    if (!navigator.wakeLock || requesting)
      return;
    if (wanted && lock === null) {
      requesting = true;
      navigator.wakeLock.request('screen').then((sentinel) => {
        requesting = false;
        lock = sentinel;
        phone.wakeLocked = true;
        // The browser lets it go by itself when the page is hidden.
        sentinel.addEventListener('release', () => {
          if (lock === sentinel) {
            lock = null;
            phone.wakeLocked = false;
          }
        });
        if (hidden())
          holdWakeLock(false);
      }, () => {
        // Refused (no permission, battery saver): the screen dims as it would.
        requesting = false;
      });
    } else if (!wanted && lock !== null) {
      const held = lock;
      lock = null;
      phone.wakeLocked = false;
      held.release().catch(() => {});
    }
  }

  function start(module) {
    const playing = () => module._mergeway_playing() !== 0;
    document.addEventListener('visibilitychange', () => {
      module._mergeway_set_hidden(hidden() ? 1 : 0);
      holdWakeLock(!hidden() && playing());
    });
    setInterval(() => holdWakeLock(!hidden() && playing()), WAKE_CHECK_MS);
  }

  return phone;
})();
