// The page offline: it registers the game's service worker (sw.js, which keeps the whole build in a
// cache of its own) and asks the browser to keep the saved progress (persistent storage).
//
// window.mergewayOffline is a promise that page.js awaits before it starts the game. At a start
// where the worker of a new build waits (it fetched the whole new build during an earlier visit),
// the new build takes over before any game runs and the page reloads into it; the promise then never
// settles. Otherwise the game starts at once and the worker looks for a new build in the background;
// when it has one, a notice says that it starts the next time.
'use strict';
window.mergewayOffline = (function () {
  const TAKE_OVER_MS = 3000;

  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted()
      .then((persisted) => persisted || navigator.storage.persist())
      .then((granted) => {
        if (!granted)
          console.warn('mergeway: the browser refused persistent storage: it may clear the saved ' +
                       'progress when it runs short of space');
      }, () => {});
  }

  // Needs a secure page (https, or 127.0.0.1 and localhost).
  if (!('serviceWorker' in navigator))
    return Promise.resolve();
  const workers = navigator.serviceWorker;

  function noticeWhenInstalled(worker) {
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && workers.controller && window.mergewayPage)
        window.mergewayPage.report('notice', 'A new version is ready: it starts the next time the game opens.');
    });
  }

  function registerInBackground() {
    workers.register('sw.js').then((registration) => {
      registration.addEventListener('updatefound', () => noticeWhenInstalled(registration.installing));
      // A page that runs an installed build looks for a newer one now rather than when the browser
      // gets round to it; offline the look fails, which is no fault.
      if (workers.controller)
        registration.update().catch(() => console.log('mergeway: no new version looked for (offline)'));
    }, (error) => console.warn(`mergeway: the game cannot be kept for offline play: ${error.message}`));
  }

  // Resolves with whether the waiting worker took over within the time.
  function takeOver(waiting) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), TAKE_OVER_MS);
      workers.addEventListener('controllerchange', () => {
        clearTimeout(timer);
        resolve(true);
      }, {once: true});
      waiting.postMessage({type: 'take-over'});
    });
  }

  return workers.getRegistration().then(async (registration) => {
    if (registration && registration.waiting && workers.controller) {
      // Without a take-over in time (the browser still busy with the old worker) the old build runs
      // this once.
      if (await takeOver(registration.waiting)) {
        location.reload();
        return new Promise(() => {});
      }
    }
    registerInBackground();
    return undefined;
  }, () => registerInBackground());
})();
