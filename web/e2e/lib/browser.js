// Headless Chromium (Debian's /usr/bin/chromium, WebGL2 through SwiftShader) driven by
// playwright-core, and the page helpers the tests, the benchmarks and the screenshots share: a
// phone-sized context, waits on the page's window.mergeway hook, touch swipes through the DevTools
// protocol, key swipes and taps on named UI elements.
'use strict';
const {chromium} = require('playwright-core');

const CHROMIUM = process.env.MERGEWAY_CHROMIUM || '/usr/bin/chromium';
// A phone held upright: CSS pixels, device-pixel ratio, touch.
const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// Generous: a loaded machine renders WebGL in software.
const TIMEOUT_MS = Number(process.env.MERGEWAY_E2E_TIMEOUT_MS || 60000);

function launchOptions() {
  return {
    executablePath: CHROMIUM,
    headless: true,
    // Audio keeps the browser's own policy (suspended until a gesture), as on a phone.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  };
}

function launch() {
  return chromium.launch(launchOptions());
}

const isLoopback = (url) => /^(https?|wss?):\/\/127\.0\.0\.1(:\d+)?\//.test(url) || !/^(https?|wss?):/.test(url);

// A page in a fresh phone context (its own empty localStorage), recording page errors, console
// errors and failed requests in page.problems. The page is offline beyond 127.0.0.1, as the machines
// that run the tests are: any other request (the game's reachability check) fails as without a
// connection and is listed in page.outside rather than among the problems.
async function openPhone(browser, options = {}) {
  return watchPhone(await browser.newContext({...PHONE, ...options}));
}

// The same in a browser of its own with a profile on disk at `profileDir` (what installing needs: the
// contexts of openPhone are off the record); closing the context closes that browser.
async function openPersistentPhone(profileDir) {
  return watchPhone(await chromium.launchPersistentContext(profileDir, {...launchOptions(), ...PHONE}));
}

async function watchPhone(context) {
  const outside = [];
  await context.route((url) => !isLoopback(url.href), (route) => {
    outside.push(route.request().url());
    return route.abort('internetdisconnected');
  });
  context.outside = outside;
  return {context, page: watchPage(context, context.pages()[0] || await context.newPage())};
}

// Another tab in a context of openPhone, watched as its first one.
async function newTab(context) {
  return watchPage(context, await context.newPage());
}

function watchPage(context, page) {
  page.setDefaultTimeout(TIMEOUT_MS);
  page.problems = [];
  page.outside = context.outside;
  page.on('pageerror', (error) => page.problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    // The browser's own line for an outside request that failed is no error of the page.
    if (message.type() === 'error' && !page.outside.includes(message.location().url))
      page.problems.push(`console error: ${message.text()}`);
  });
  page.on('requestfailed', (request) => {
    if (!page.outside.includes(request.url()))
      page.problems.push(`request failed: ${request.url()} ${request.failure()?.errorText}`);
  });
  page.on('response', (response) => {
    if (response.status() >= 400)
      page.problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return page;
}

// The hook's state, or null before the page has set the hook up.
function state(page) {
  return page.evaluate(() => (window.mergeway ? window.mergeway.state() : null));
}

// Waits until predicate(state) holds and returns that state; fails with the last state seen (and
// the page's error) when it does not within the time-out.
async function waitForState(page, predicate, what, timeout = TIMEOUT_MS) {
  const deadline = Date.now() + timeout;
  let last = null;
  for (;;) {
    last = await state(page);
    const error = await page.evaluate(() => window.mergeway && window.mergeway.error);
    if (error)
      throw new Error(`while waiting for ${what}, the game stopped: ${error}`);
    if (last && predicate(last))
      return last;
    if (Date.now() > deadline)
      throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
    await nextFrames(page, 1);
  }
}

// Resolves after the page has shown `count` more animation frames (the game steps once per frame).
function nextFrames(page, count) {
  return page.evaluate((n) => new Promise((resolve) => {
    const step = () => (n-- <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

// The board and the game at rest: the first board built, no swipe being resolved.
function boardIdle(page, what = 'the board at rest') {
  return waitForState(page, (s) => s.ready && !s.swiping && Array.isArray(s.blocks), what);
}

// Visible UI elements by path, with rectangles in CSS pixels of the page.
async function uiElements(page) {
  return page.evaluate(() => {
    const tree = window.mergeway.uiTree();
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const sx = box.width / (tree.screen[0] || 1);
    const sy = box.height / (tree.screen[1] || 1);
    return (tree.elements || []).map((e) => ({
      path: e.path,
      interactable: e.interactable,
      rect: [box.left + e.rect[0] * sx, box.top + e.rect[1] * sy, e.rect[2] * sx, e.rect[3] * sy],
    }));
  });
}

// Waits until an element whose path ends with `suffix` is visible (and, when asked, interactable)
// and returns it.
async function waitForElement(page, suffix, {interactable = false, timeout = TIMEOUT_MS} = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = (await uiElements(page)).find((e) => e.path === suffix || e.path.endsWith('/' + suffix));
    if (found && (!interactable || found.interactable))
      return found;
    if (Date.now() > deadline)
      throw new Error(`timed out waiting for the UI element ${suffix}${interactable ? ' to take presses' : ''}`);
    await nextFrames(page, 1);
  }
}

// Waits until the board takes swipes: built, no swipe running, and the level panel's restart button
// enabled (the game enables it once a stage has slid in or a restart has ended). Returns the state.
async function waitForSwipes(page, what = 'the board to take swipes') {
  const deadline = Date.now() + TIMEOUT_MS;
  for (;;) {
    await waitForElement(page, 'levelUI/restartButton', {interactable: true});
    const idle = await boardIdle(page, what);
    const button = (await uiElements(page)).find((e) => e.path === 'levelUI/restartButton');
    if (button && button.interactable)
      return idle;
    if (Date.now() > deadline)
      throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(idle)}`);
  }
}

const DIRECTIONS = {
  up: {dx: 0, dy: -1, key: 'ArrowUp'},
  right: {dx: 1, dy: 0, key: 'ArrowRight'},
  down: {dx: 0, dy: 1, key: 'ArrowDown'},
  left: {dx: -1, dy: 0, key: 'ArrowLeft'},
};

// A finger drag across the board's middle, one touch event per animation frame, through the
// DevTools protocol so the page sees real touchstart/touchmove/touchend events.
async function touchSwipe(page, direction, {distance = 140, steps = 6} = {}) {
  const {dx, dy} = DIRECTIONS[direction];
  const size = page.viewportSize();
  const x0 = size.width / 2;
  const y0 = size.height / 2;
  const cdp = await page.context().newCDPSession(page);
  try {
    const at = (i) => [{x: x0 + (dx * distance * i) / steps, y: y0 + (dy * distance * i) / steps, id: 1}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(0)});
    await nextFrames(page, 1);
    for (let i = 1; i <= steps; i++) {
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(i)});
      await nextFrames(page, 1);
    }
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await nextFrames(page, 1);
  } finally {
    await cdp.detach();
  }
}

// An arrow key held for one game frame.
async function keySwipe(page, direction) {
  const {key} = DIRECTIONS[direction];
  await page.keyboard.down(key);
  await nextFrames(page, 2);
  await page.keyboard.up(key);
  await nextFrames(page, 1);
}

// A finger tap at the centre of a visible UI element.
async function tapElement(page, suffix) {
  const element = await waitForElement(page, suffix);
  const [x, y, w, h] = element.rect;
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: x + w / 2, y: y + h / 2, id: 1}]});
    await nextFrames(page, 2);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await nextFrames(page, 1);
  } finally {
    await cdp.detach();
  }
}

module.exports = {
  CHROMIUM, PHONE, TIMEOUT_MS, DIRECTIONS, launch, openPhone, openPersistentPhone, newTab, state, waitForState, nextFrames, boardIdle,
  uiElements, waitForElement, waitForSwipes, touchSwipe, keySwipe, tapElement,
};
