// The web build as a phone's app, in headless Chromium: it is installable (its manifest parses, the
// browser finds no installability error), it starts and keeps progress offline after one visit, a
// new build replaces the old one whole at the second start after it is published, vibrations reach
// navigator.vibrate only while switched on, and a hidden page pauses the game and lets the screen's
// wake lock go.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, afterEach, before, describe, test} = require('node:test');

const b = require('../lib/browser.js');
const {serve} = require('../lib/server.js');

const ROOT = path.resolve(__dirname, '../../..');
const SITE = process.env.MERGEWAY_WEB_SITE || path.join(ROOT, 'build/web/site');
const FIRST_LEVEL = 'Level_001';
const LIMIT = {timeout: 5 * b.TIMEOUT_MS};

// A copy of the site marked as build `mark` in its page (a meta tag), its page script and the game's
// script (each sets a global when it runs), with the service worker written for it as the build does.
function markedBuild(mark) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `mergeway-build-${mark}-`));
  fs.cpSync(SITE, dir, {recursive: true});
  const edit = (name, change) => fs.writeFileSync(path.join(dir, name), change(fs.readFileSync(path.join(dir, name), 'utf8')));
  edit('index.html', (text) => text.replace('<head>', `<head>\n  <meta name="mergeway-build" content="${mark}">`));
  edit('page.js', (text) => `${text}\nwindow.mergewayPageBuild = '${mark}';\n`);
  edit('mergeway.js', (text) => `${text}\nwindow.mergewayGameBuild = '${mark}';\n`);
  fs.rmSync(path.join(dir, 'sw.js'));
  execFileSync('/usr/bin/python3', [path.join(ROOT, 'cmake/web_offline.py'), dir, path.join(ROOT, 'web/app/service-worker.js')]);
  return dir;
}

// What each part of the running page says it is, and the build of the worker that serves it.
function builds(page) {
  return page.evaluate(async () => {
    const worker = navigator.serviceWorker.controller;
    const answer = worker && await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve(event.data);
      worker.postMessage({type: 'build'}, [channel.port2]);
    });
    return {
      page: document.querySelector('meta[name="mergeway-build"]')?.content,
      pageScript: window.mergewayPageBuild,
      game: window.mergewayGameBuild,
      worker: answer,
    };
  });
}

// Waits until the page is served by the service worker of its build, whose cache holds the whole site.
async function waitForWorker(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: b.TIMEOUT_MS});
  return page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
}

// Wins the first level (the two 1s merge with a swipe left) and returns the second level's board.
async function winFirstLevel(page) {
  const start = await b.waitForSwipes(page);
  assert.equal(start.level, FIRST_LEVEL);
  await b.touchSwipe(page, 'left');
  await b.waitForState(page, (s) => s.level !== FIRST_LEVEL, 'the second level');
  return b.waitForSwipes(page, 'the second level to take swipes');
}

describe('the web build as a phone app', () => {
  let server;
  let browser;
  let contexts = [];
  const folders = [];

  before(async () => {
    server = await serve(SITE);
    browser = await b.launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    for (const dir of folders)
      fs.rmSync(dir, {recursive: true, force: true});
  });
  afterEach(async () => {
    const opened = contexts;
    contexts = [];
    const problems = [];
    for (const {context, page} of opened) {
      const error = await page.evaluate(() => window.mergeway && window.mergeway.error).catch(() => null);
      if (error)
        problems.push(`the game reported: ${error}`);
      problems.push(...page.problems);
      await context.close();
    }
    assert.deepEqual(problems, [], 'the pages had errors');
  });

  async function open(options) {
    const opened = await b.openPhone(browser, options);
    contexts.push(opened);
    return opened;
  }

  test('the manifest parses and the page is installable', LIMIT, async () => {
    // Installability needs a real profile: the tests' other contexts are off the record.
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mergeway-profile-'));
    folders.push(profile);
    const {context, page} = await b.openPersistentPhone(profile);
    contexts.push({context, page});
    await page.goto(server.url);
    await b.waitForSwipes(page);
    await waitForWorker(page);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'errors in the manifest');
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, 'standalone');
    assert.equal(parsed.orientation, 'portrait');
    assert.deepEqual(parsed.icons.map((icon) => [icon.sizes, icon.purpose]),
                     [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
    // The icons are there, at their sizes.
    for (const icon of parsed.icons) {
      const size = await page.evaluate((src) => new Promise((resolve, reject) => {
        const image = new Image();
        image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
        image.onerror = () => reject(new Error(`no icon ${src}`));
        image.src = src;
      }), icon.src);
      assert.equal(size, icon.sizes, icon.src);
    }
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'why the browser would not install the page');
  });

  test('after one visit the game starts offline with its progress', LIMIT, async () => {
    const {context, page} = await open();
    await page.goto(server.url);
    const second = await winFirstLevel(page);
    await waitForWorker(page);

    await context.setOffline(true);
    await page.reload();
    const offline = await b.waitForSwipes(page, 'the board offline');
    assert.equal(offline.level, second.level);
    assert.equal(offline.levelsPlayed, second.levelsPlayed);
    assert.deepEqual(offline.blocks, second.blocks);
    // It plays: a swipe moves the board.
    await b.touchSwipe(page, 'up');
    await b.waitForState(page, (s) => !s.swiping && JSON.stringify(s.blocks) !== JSON.stringify(offline.blocks),
                         'the board to move offline');
  });

  test('a new build runs whole at the second start after it is published, with the progress', LIMIT, async () => {
    const first = markedBuild('A');
    const second = markedBuild('B');
    folders.push(first, second);
    const idOf = (dir) => /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
    assert.notEqual(idOf(first), idOf(second));
    const A = {page: 'A', pageScript: 'A', game: 'A', worker: idOf(first)};
    const B = {page: 'B', pageScript: 'B', game: 'B', worker: idOf(second)};
    server.setFolder(first);
    try {
      const {context, page: firstTab} = await open();
      let page = firstTab;
      // The game closed and opened again: its tab closed, a new one.
      const restart = async () => {
        await page.close();
        page = await b.newTab(context);
        contexts.push({context, page});
        await page.goto(server.url);
      };
      await page.goto(server.url);
      const level2 = await winFirstLevel(page);
      await waitForWorker(page);
      assert.deepEqual(await builds(page), A);

      // Published: the next start still runs the first build, whole, and fetches the second.
      server.setFolder(second);
      await restart();
      await b.waitForSwipes(page);
      assert.deepEqual(await builds(page), A, 'the first start after the new build');
      const deadline = Date.now() + b.TIMEOUT_MS;
      while (!await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)))) {
        assert.ok(Date.now() < deadline, 'timed out waiting for the new build to be fetched');
        await new Promise((resolve) => setTimeout(resolve, 200));
      }

      // The start after it runs the second build, whole, where the player left off.
      await restart();
      await page.waitForFunction(() => window.mergewayPageBuild === 'B', null, {timeout: b.TIMEOUT_MS});
      const resumed = await b.waitForSwipes(page, 'the board of the new build');
      assert.deepEqual(await builds(page), B, 'the second start after the new build');
      assert.equal(resumed.level, level2.level);
      assert.equal(resumed.levelsPlayed, level2.levelsPlayed);
      assert.deepEqual(await page.evaluate(() => caches.keys()), [`mergeway-${B.worker}`], 'the old build is gone');
    } finally {
      server.setFolder(SITE);
    }
  });

  // navigator.vibrate and the screen wake lock recorded in the page, as a phone would take them.
  function recordDevice() {
    window.mergewayVibrations = [];
    Object.defineProperty(navigator, 'vibrate', {
      configurable: true,
      value: (pattern) => {
        window.mergewayVibrations.push(pattern);
        return true;
      },
    });
    window.mergewayWakeLocks = {requested: 0, released: 0};
    Object.defineProperty(navigator, 'wakeLock', {
      configurable: true,
      value: {
        request: async () => {
          window.mergewayWakeLocks.requested++;
          const sentinel = new EventTarget();
          sentinel.release = async () => {
            window.mergewayWakeLocks.released++;
            sentinel.dispatchEvent(new Event('release'));
          };
          return sentinel;
        },
      },
    });
  }

  test('a merge vibrates with its pattern while vibration is on, not at all when off', LIMIT, async () => {
    const {page} = await open();
    await page.addInitScript(recordDevice);
    await page.goto(server.url);
    // A swipe without a merge asks for nothing; the merge of two 1s is a light tap.
    const start = await b.waitForSwipes(page);
    await b.touchSwipe(page, 'up');
    await b.waitForState(page, (s) => !s.swiping && JSON.stringify(s.blocks) !== JSON.stringify(start.blocks), 'the swipe up');
    await winFirstLevel(page).catch(async () => {
      throw new Error(`the merge did not win the level (vibrations ${JSON.stringify(await page.evaluate(() => window.mergewayVibrations))})`);
    });
    assert.deepEqual(await page.evaluate(() => window.mergewayVibrations), [[10]]);

    // Switched off in the settings panel: the same merge on a fresh first level asks for nothing.
    const {page: quiet} = await open();
    await quiet.addInitScript(recordDevice);
    await quiet.goto(server.url);
    await b.waitForSwipes(quiet);
    await b.tapElement(quiet, 'levelUI/settingsButton');
    // A tap while the panel still slides in is dropped: tapped until the switch is stored (it is
    // stored only once switched, on being the default).
    const switchStored = () => quiet.evaluate(() => /IsVibrationEnabled/.test(localStorage.getItem('mergeway/progress') || ''));
    for (let attempt = 1; !await switchStored(); attempt++) {
      assert.ok(attempt <= 5, 'the vibration switch did not take 5 taps');
      await b.waitForElement(quiet, 'vibrationButton', {interactable: true});
      await b.nextFrames(quiet, 30);
      await b.tapElement(quiet, 'vibrationButton');
      await b.nextFrames(quiet, 10);
    }
    await b.tapElement(quiet, 'levelUI/settingsButton');
    // The board takes swipes again once the panel has slid away; a swipe that comes while it still
    // slides is dropped, so the merge is swiped until it is made.
    for (let attempt = 1; (await b.state(quiet)).level === FIRST_LEVEL; attempt++) {
      assert.ok(attempt <= 5, 'the merge was not made in 5 swipes');
      await b.waitForSwipes(quiet);
      await b.nextFrames(quiet, 30);
      await b.touchSwipe(quiet, 'left');
      await b.nextFrames(quiet, 30);
    }
    await b.waitForSwipes(quiet, 'the second level to take swipes');
    assert.deepEqual(await quiet.evaluate(() => window.mergewayVibrations), []);
  });

  test('a hidden page pauses the game and lets the wake lock go; shown, it goes on', LIMIT, async () => {
    const {page} = await open();
    await page.addInitScript(recordDevice);
    await page.goto(server.url);
    await b.waitForSwipes(page);
    // A stage is played: the screen is kept awake.
    await page.waitForFunction(() => window.mergewayPhone.wakeLocked, null, {timeout: b.TIMEOUT_MS});

    const setVisibility = (state) => page.evaluate((value) => {
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => value});
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => value === 'hidden'});
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    await setVisibility('hidden');
    const paused = (await b.state(page)).frames;
    await b.nextFrames(page, 30);
    assert.equal((await b.state(page)).frames, paused, 'frames ran while the page was hidden');
    assert.equal(await page.evaluate(() => window.mergewayPhone.wakeLocked), false);
    assert.deepEqual(await page.evaluate(() => window.mergewayWakeLocks), {requested: 1, released: 1});

    await setVisibility('visible');
    await b.nextFrames(page, 30);
    assert.ok((await b.state(page)).frames > paused + 10, 'the game did not go on when shown');
    await page.waitForFunction(() => window.mergewayPhone.wakeLocked, null, {timeout: b.TIMEOUT_MS});
    // And it still plays.
    const board = await b.waitForSwipes(page);
    await b.touchSwipe(page, 'up');
    await b.waitForState(page, (s) => !s.swiping && JSON.stringify(s.blocks) !== JSON.stringify(board.blocks), 'the swipe up');
  });
});
