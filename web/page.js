// The page around the game (mergeway.js, the compiled game): it checks that the browser has WebGL 2,
// refuses to start a second game beside one open in another tab, shows the download's progress until
// the game draws its first frame, unlocks audio on the first touch, click or key, and puts any error
// that stops the game on the page.
//
// For tests and tools it offers window.mergeway:
//   mergeway.loaded     true once the game has drawn its first frame (its own loading screen)
//   mergeway.ready      true once the game's first board is built
//   mergeway.error      the message of an error that stopped or prevented the game, else null
//   mergeway.state()    {ready, frames, levelsPlayed, stage, level, swiping, blocks, locale,
//                       localeFont} (localeFont: the file of the locale's own font once fetched;
//                       levelsPlayed:
//                       the number the level caption shows; stage: the stage being played in the
//                       level; level: its name; swiping: a swipe is being resolved; blocks: the
//                       board's blocks as [x, y, value], x to the right and y upwards, in cell order)
//   mergeway.uiTree()   the visible UI elements, {screen: [w, h], elements: [{path, rect: [x, y, w, h],
//                       interactable}]}, rectangles in canvas pixels from the top left
//
// The address may carry some of the game's options: ?loading-time=0&theme=Gold&locale=ja&seed={...}&no-ads
// &safe-area=L,T,R,B&level=/assets/levels/Level_030.json (a practice run of one level: nothing saved;
// level=editor plays the level the editor opened in the game).
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const progressBar = document.getElementById('progress-bar');

  const hook = {
    loaded: false,
    ready: false,
    error: null,
    state: () => ({ready: false, frames: 0}),
    uiTree: () => ({screen: [0, 0], elements: []}),
  };
  window.mergeway = hook;

  function showStatus(text, failed) {
    statusText.textContent = text;
    status.classList.toggle('failed', !!failed);
    status.classList.remove('hidden');
  }

  function fail(message) {
    if (hook.error === null)
      hook.error = message;
    showStatus(message, true);
  }

  // A note that leaves the game playable, shown for a while at the bottom of the page.
  function notify(message) {
    const notice = document.getElementById('notice');
    notice.textContent = message;
    notice.hidden = false;
    setTimeout(() => { notice.hidden = true; }, 8000);
  }

  // The game reports here (apps/mergeway/WebMain.cpp): "error" for an error that stopped it,
  // "ended" when it has ended, "notice" for a note beside the game.
  window.mergewayPage = {
    report(kind, message) {
      if (kind === 'error')
        fail(message);
      else if (kind === 'notice')
        notify(message);
      else
        showStatus(message, false);
    },
  };

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('Mergeway cannot run in this browser: it needs WebGL 2, which is missing or turned off. ' +
         'A current Chrome, Firefox, Safari or Edge has it.');
    return;
  }

  // Browsers start audio suspended until the player does something on the page, and only some
  // events count (a touch's end, a click, a key; not a touch's start). Every audio context the game
  // makes is resumed at such an event until all of them run.
  const contexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const TrackedAudioContext = function (...args) {
      const context = new NativeAudioContext(...args);
      contexts.push(context);
      return context;
    };
    TrackedAudioContext.prototype = NativeAudioContext.prototype;
    window.AudioContext = TrackedAudioContext;
    window.webkitAudioContext = TrackedAudioContext;
  }
  const unlockEvents = ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'];
  function unlockAudio() {
    for (const context of contexts)
      if (context.state === 'suspended')
        context.resume().then(stopWhenUnlocked, () => {});
    stopWhenUnlocked();
  }
  function stopWhenUnlocked() {
    if (contexts.length > 0 && contexts.every((context) => context.state === 'running'))
      for (const name of unlockEvents)
        window.removeEventListener(name, unlockAudio, true);
  }
  for (const name of unlockEvents)
    window.addEventListener(name, unlockAudio, true);

  // Keys go to the game without the player clicking the canvas first.
  canvas.focus();
  window.addEventListener('keydown', (event) => {
    if (event.key.startsWith('Arrow') || event.key === ' ')
      event.preventDefault();
  });
  // A long press would open the browser's menu over the board.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  function watchFrames() {
    if (hook.error !== null)
      return;
    const state = hook.state();
    if (state.frames > 0 && !hook.loaded) {
      hook.loaded = true;
      status.classList.add('hidden');
    }
    hook.ready = !!state.ready;
    if (!hook.ready)
      requestAnimationFrame(watchFrames);
  }

  // A few of the game's options from the page's address, e.g. index.html?loading-time=0&theme=Gold
  // (apps/mergeway/WebMain.cpp checks them); other parameters are left alone.
  const args = [];
  const query = new URLSearchParams(location.search);
  for (const name of ['loading-time', 'theme', 'locale', 'seed', 'safe-area', 'level'])
    if (query.has(name))
      args.push(`--${name}`, query.get(name));
  // level=editor: the level the editor (editor.html) left in localStorage, written into the game's
  // memory before it starts and played from there.
  const editorLevel = query.get('level') === 'editor' ? localStorage.getItem('mergeway-editor/practice') : null;
  if (query.get('level') === 'editor') {
    if (editorLevel === null) {
      fail('The editor has left no level to play: press "Open in game" in the editor again.');
      return;
    }
    args[args.indexOf('editor')] = '/editor-level.json';
  }
  if (query.has('no-ads'))
    args.push('--no-ads');
  // The phone's notch, corners and home indicator, unless the address gives a safe area.
  const safeArea = window.mergewayPhone && window.mergewayPhone.safeArea();
  if (safeArea && !query.has('safe-area'))
    args.push('--safe-area', safeArea);

  window.Module = {
    canvas: canvas,
    arguments: args,
    // "Downloading data... (done/total)" while the preloaded files arrive.
    setStatus(text) {
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (parts)
        progressBar.style.width = `${Math.round(100 * Number(parts[1]) / Number(parts[2]))}%`;
      else if (text === '' && !hook.loaded)
        progressBar.style.width = '100%';
    },
    preRun: editorLevel === null ? [] : [() => Module.FS_createDataFile('/', 'editor-level.json', new TextEncoder().encode(editorLevel), true, false)],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort(what) {
      fail(`The game stopped: ${what}. Reload the page to try again.`);
    },
    onRuntimeInitialized() {
      const state = Module.cwrap('mergeway_state', 'string', []);
      const uiTree = Module.cwrap('mergeway_ui_tree', 'string', []);
      hook.state = () => JSON.parse(state());
      hook.uiTree = () => JSON.parse(uiTree());
      if (window.mergewayPhone)
        window.mergewayPhone.start(Module);
      requestAnimationFrame(watchFrames);
    },
  };

  window.addEventListener('error', (event) => fail(`The game stopped: ${event.message}`));
  const game = document.createElement('script');
  game.src = 'mergeway.js';
  game.onerror = () => fail('The game could not be downloaded. Check the connection and reload the page.');
  // One game per site: two tabs would interleave their writes to the one progress store. The lock
  // is held for the page's life; the browser lets go of it when the tab closes or crashes, and a
  // reloaded page may find its previous self still letting go, so a held lock is asked for again a
  // few times before the page refuses. Where the browser has no Web Locks (an address that is not
  // secure) the game loads without it.
  function startAlone(triesLeft) {
    navigator.locks.request('mergeway/progress', {ifAvailable: true}, (lock) => {
      if (lock !== null) {
        document.body.appendChild(game);
        return new Promise(() => {});
      }
      if (triesLeft > 0)
        setTimeout(() => startAlone(triesLeft - 1), 100);
      else
        fail('Mergeway is already open in another tab or window of this browser. ' +
             'Close it, then reload this page.');
      return undefined;
    });
  }
  // After the offline check (web/offline.js), which may reload the page into a new build first.
  Promise.resolve(window.mergewayOffline).then(() => {
    if (navigator.locks && navigator.locks.request)
      startAlone(10);
    else
      document.body.appendChild(game);
  });
})();
