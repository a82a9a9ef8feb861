// The web build end to end in headless Chromium on a phone-sized touch screen: it starts, swipes by
// touch and by key move the board, the level panel restarts the stage, and progress is still there
// after a reload. Every page must run without page errors, console errors or failed requests.
//
// Board states come from the page's hook (window.mergeway.state().blocks: [x, y, value] per block,
// y upwards). A fresh browser context starts a fresh game, whose first level is a 3x3 board with two
// 1s in the middle row; the expected boards below follow from that.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, afterEach, before, describe, test} = require('node:test');

const b = require('../lib/browser.js');
const {serve} = require('../lib/server.js');

const SITE = process.env.MERGEWAY_WEB_SITE || path.resolve(__dirname, '../../../build/web/site');
const FIRST_LEVEL = {level: 'Level_001', blocks: [[0, 1, 1], [2, 1, 1]]};
// A test whose page hangs fails on its own rather than holding the run.
const LIMIT = {timeout: 5 * b.TIMEOUT_MS};

describe('the web build on a phone', () => {
  let server;
  let browser;
  let pages = [];

  before(async () => {
    server = await serve(SITE);
    browser = await b.launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open() {
    const opened = await b.openPhone(browser);
    pages.push(opened.page);
    await opened.page.goto(server.url);
    return opened;
  }

  // Every page of the test ran without errors; its context goes whatever the outcome.
  afterEach(async () => {
    const opened = pages;
    pages = [];
    const problems = [];
    for (const page of opened) {
      const error = await page.evaluate(() => window.mergeway && window.mergeway.error).catch(() => null);
      if (error)
        problems.push(`the game reported: ${error}`);
      problems.push(...page.problems);
      await page.context().close();
    }
    assert.deepEqual(problems, [], 'the pages had errors');
  });

  // Swipes and waits until the board has stopped somewhere else than `from`; returns that state.
  async function swipeAndSettle(page, swipe, direction, from) {
    await swipe(page, direction);
    return b.waitForState(page, (s) => !s.swiping && JSON.stringify(s.blocks) !== JSON.stringify(from),
                          `the board to move ${direction} from ${JSON.stringify(from)}`);
  }

  test('starts with the loading screen, then the first board under the level panel', LIMIT, async () => {
    const {page} = await open();
    // The game's own loading screen comes first (its title over the loading path), with no board
    // yet: both read in one go ...
    let loading;
    const deadline = Date.now() + b.TIMEOUT_MS;
    do {
      assert.ok(Date.now() < deadline, 'timed out waiting for the loading screen');
      await b.nextFrames(page, 1);
      loading = await page.evaluate(() => ({
        title: window.mergeway.uiTree().elements.some((e) => e.path === 'title'),
        ready: window.mergeway.state().ready,
      }));
    } while (!loading.title && !loading.ready);
    assert.deepEqual(loading, {title: true, ready: false}, 'the loading screen before the board');
    // ... then the board and the level panel with its caption and buttons.
    const ready = await b.waitForSwipes(page);
    assert.equal(ready.level, FIRST_LEVEL.level);
    assert.deepEqual(ready.blocks, FIRST_LEVEL.blocks);
    assert.equal(ready.levelsPlayed, 1);
    for (const name of ['levelUI/levelText', 'levelUI/settingsButton', 'levelUI/restartButton'])
      await b.waitForElement(page, name);
    assert.equal(await page.locator('#status').evaluate((e) => e.classList.contains('hidden')), true,
                 'the page still covers the game with its status card');
    // Drawn at the screen's pixel ratio, filling the page.
    const screen = await page.evaluate(() => window.mergeway.uiTree().screen);
    assert.deepEqual(screen, [b.PHONE.viewport.width * 3, b.PHONE.viewport.height * 3]);
    const canvas = await page.locator('#canvas').boundingBox();
    assert.deepEqual([canvas.width, canvas.height], [b.PHONE.viewport.width, b.PHONE.viewport.height]);
  });

  test('a touch swipe and a key swipe each move the board', LIMIT, async () => {
    const {page} = await open();
    const start = await b.waitForSwipes(page);
    assert.deepEqual(start.blocks, FIRST_LEVEL.blocks);

    const up = await swipeAndSettle(page, b.touchSwipe, 'up', start.blocks);
    assert.deepEqual(up.blocks, [[0, 2, 1], [2, 2, 1]], 'a finger swipe up');
    await b.waitForSwipes(page);
    const down = await swipeAndSettle(page, b.keySwipe, 'down', up.blocks);
    assert.deepEqual(down.blocks, [[0, 0, 1], [2, 0, 1]], 'the down arrow');
    await b.waitForSwipes(page);
    // The two 1s meet and merge into a 2, which wins the level (the won board goes at once: the next
    // level is what stays to be seen).
    await b.keySwipe(page, 'left');
    await b.waitForState(page, (s) => s.level !== FIRST_LEVEL.level, 'the next level after the left arrow');
    const next = await b.waitForSwipes(page, 'the next level to take swipes');
    assert.equal(next.levelsPlayed, 2);
  });

  test('the level panel restarts the stage from its first board', LIMIT, async () => {
    const {page} = await open();
    const start = await b.waitForSwipes(page);
    const moved = await swipeAndSettle(page, b.touchSwipe, 'down', start.blocks);
    assert.deepEqual(moved.blocks, [[0, 0, 1], [2, 0, 1]]);
    await b.waitForSwipes(page);
    await b.tapElement(page, 'levelUI/restartButton');
    const restarted = await b.waitForState(page, (s) => JSON.stringify(s.blocks) === JSON.stringify(start.blocks),
                                           'the board of the stage\'s start');
    assert.equal(restarted.level, FIRST_LEVEL.level);
    assert.equal(restarted.levelsPlayed, 1, 'a restart is not a level played');
    // It plays on from there.
    await b.waitForSwipes(page);
    const again = await swipeAndSettle(page, b.touchSwipe, 'up', restarted.blocks);
    assert.deepEqual(again.blocks, [[0, 2, 1], [2, 2, 1]]);
  });

  test('a second tab of the site refuses to start a game until the first one is closed', LIMIT, async () => {
    const {context, page} = await open();
    await b.waitForSwipes(page);
    const second = await context.newPage();
    second.setDefaultTimeout(b.TIMEOUT_MS);
    await second.goto(server.url);
    await second.waitForFunction(() => window.mergeway && window.mergeway.error !== null);
    assert.match(await second.evaluate(() => window.mergeway.error), /already open in another tab/);
    assert.ok(await second.locator('#status').isVisible(), 'the refusal is on the page');
    assert.equal((await b.state(second)).frames, 0, 'the second tab ran a game');

    // The first tab's lock goes with it.
    await page.close();
    await second.reload();
    assert.equal((await b.waitForSwipes(second, 'the board in the second tab')).level, FIRST_LEVEL.level);
  });

  test('a CJK locale fetches its own font, plays on the shipped ones until it comes, then draws with it', LIMIT, async () => {
    // The game's request for its font is held back until the board has been played with the fonts
    // at hand. The service worker's precaching of the whole site fetches every font: not counted.
    const fontRequests = [];
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const watchFonts = (context, hold) => context.route('**/fonts/*.ttf', async (route) => {
      if (route.request().serviceWorker())
        return route.continue();
      const name = new URL(route.request().url()).pathname;
      fontRequests.push(name);
      if (!hold)
        return route.continue();
      await held;
      return route.fulfill({contentType: 'font/ttf', body: fs.readFileSync(path.join(SITE, name))});
    });
    const {context, page} = await b.openPhone(browser);
    pages.push(page);
    await watchFonts(context, true);
    await page.goto(`${server.url}?locale=ja`);
    const before = await b.waitForSwipes(page);
    assert.equal(before.locale, 'ja');
    assert.equal(before.localeFont, '', 'no locale font before it came');
    await swipeAndSettle(page, b.touchSwipe, 'left', before.blocks);
    assert.deepEqual(fontRequests, ['/fonts/wqy-microhei-ja.ttf']);

    const drawn = (await b.state(page)).framesDrawn;
    release();
    const after = await b.waitForState(page, (s) => s.localeFont !== '', 'the Japanese font to arrive');
    assert.equal(after.localeFont, '/fonts/wqy-microhei-ja.ttf');
    await b.waitForState(page, (s) => s.framesDrawn > drawn, 'a frame drawn with the Japanese font');

    // A locale the shipped fonts draw fetches none.
    const {context: englishContext, page: english} = await b.openPhone(browser);
    pages.push(english);
    await watchFonts(englishContext, false);
    await english.goto(`${server.url}?locale=en`);
    const englishState = await b.waitForSwipes(english);
    assert.equal(englishState.localeFont, '');
    assert.deepEqual(fontRequests, ['/fonts/wqy-microhei-ja.ttf']);
  });

  test('progress survives a reload', LIMIT, async () => {
    const {page} = await open();
    await b.waitForSwipes(page);
    await b.touchSwipe(page, 'left');
    await b.waitForState(page, (s) => s.level !== FIRST_LEVEL.level, 'the second level');
    const second = await b.waitForSwipes(page, 'the second level to take swipes');
    assert.equal(second.levelsPlayed, 2);

    await page.reload();
    const reloaded = await b.waitForSwipes(page, 'the board after the reload');
    assert.equal(reloaded.level, second.level, 'the level after the reload');
    assert.equal(reloaded.levelsPlayed, second.levelsPlayed, 'the levels played after the reload');
    assert.deepEqual(reloaded.blocks, second.blocks, 'the board after the reload');

    // A fresh browser profile starts from the first level: the progress is the page's own storage.
    const {page: other} = await open();
    assert.equal((await b.waitForSwipes(other)).level, FIRST_LEVEL.level);
  });
});
