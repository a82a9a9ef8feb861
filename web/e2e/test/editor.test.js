// The level editor (editor.html) end to end in headless Chromium: a stage built by clicks gets the
// kind and fewest swipes the designers' tool finds, and plays by hand with undo; a shipped level
// imports, its stored solution wins, and it exports to the very same file; a file that is not a
// level is refused with the reader's line and the board kept; a long search leaves the page
// answering and stops; a reload keeps the work; "Open in game" plays the edited level.
//
// The answers come from the page's hook (window.mergewayEditor.state()); cells are clicked where
// mergewayEditor.cellCenter says they are (x to the right, y upwards).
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
const LEVELS = path.join(ROOT, 'assets/levels');
// The designers' tool of a native tree, when one is built: the stage built by clicks is solved by it too.
const TOOL = [process.env.MERGEWAY_TOOL, path.join(ROOT, 'build/dev/apps/mergeway-tool'),
              path.join(ROOT, 'build/test/apps/mergeway-tool')].find((file) => file && fs.existsSync(file));
const LIMIT = {timeout: 5 * b.TIMEOUT_MS};
const DESKTOP = {viewport: {width: 1280, height: 860}};

describe('the level editor', () => {
  let server;
  let browser;
  let contexts = [];

  before(async () => {
    server = await serve(SITE);
    browser = await b.launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(options = DESKTOP) {
    const opened = await b.openPhone(browser, {isMobile: false, hasTouch: false, deviceScaleFactor: 1, ...options});
    contexts.push(opened);
    await opened.page.goto(`${server.url}editor.html`);
    await settled(opened.page);
    return opened;
  }

  afterEach(async () => {
    const opened = contexts;
    contexts = [];
    const problems = [];
    for (const {context, page} of opened) {
      problems.push(...page.problems);
      await context.close();
    }
    assert.deepEqual(problems, [], 'the pages had errors');
  });

  const editorState = (page) => page.evaluate(() => window.mergewayEditor.state());

  // The answers once the search of the stage on screen has ended.
  async function settled(page) {
    await page.waitForFunction(() => window.mergewayEditor && !window.mergewayEditor.state().busy);
    return editorState(page);
  }

  async function clickCell(page, x, y) {
    const at = await page.evaluate(([x, y]) => window.mergewayEditor.cellCenter(x, y), [x, y]);
    await page.mouse.click(at.x, at.y);
  }

  async function choose(page, type, value) {
    await page.click(`#palette button[data-type="${type}"]`);
    if (value !== undefined)
      await page.fill('#value', String(value)).then(() => page.locator('#value').dispatchEvent('change'));
  }

  async function setSize(page, width, height) {
    await page.fill('#width', String(width));
    await page.locator('#width').dispatchEvent('change');
    await page.fill('#height', String(height));
    await page.locator('#height').dispatchEvent('change');
  }

  // A 3x3 stage: two 1s on the bottom row, a 2 in the top left corner and a wall in the middle. Right
  // merges the 1s into a 2 under the other 2, which has slid right too; up or down merges those.
  async function buildSmallStage(page) {
    await setSize(page, 3, 3);
    await choose(page, 'Block', 1);
    await clickCell(page, 0, 0);
    await clickCell(page, 2, 0);
    await choose(page, 'Block', 2);
    await clickCell(page, 0, 2);
    await choose(page, 'Wall');
    await clickCell(page, 1, 1);
  }

  test('a stage built by clicks gets its kind and fewest swipes, as the tool finds them', LIMIT, async (t) => {
    const {page} = await open();
    await buildSmallStage(page);
    const state = await settled(page);
    assert.deepEqual(state.entities, [
      {type: 'Block', position: [0, 0], value: 1}, {type: 'Block', position: [2, 0], value: 1},
      {type: 'Block', position: [0, 2], value: 2}, {type: 'Wall', position: [1, 1], value: 0}]);
    assert.equal(state.levelType, 'Default');
    assert.deepEqual(state.messages, []);
    assert.equal(state.minSwipes, 2);
    // Right first; then up or down merges the two 2s.
    assert.equal(state.solution.length, 2);
    assert.equal(state.solution[0], 'Right');
    for (const measure of ['deadShare', 'randomWin', 'optimalFirstMoves'])
      assert.equal(typeof state[measure], 'number', measure);
    assert.equal(await page.textContent('#min-swipes'), '2');

    // The exported file, solved by the designers' tool where a native tree has it.
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'mergeway-editor-')), 'Level_Clicked.json');
    fs.writeFileSync(file, await page.evaluate(() => window.mergewayEditor.exportText()));
    if (TOOL) {
      const solved = JSON.parse(execFileSync(TOOL, ['solve', file], {encoding: 'utf8'}));
      assert.equal(state.minSwipes, solved.minSwipes, 'the tool\'s fewest swipes');
      assert.equal(state.deadShare, solved.deadShare);
      assert.equal(state.randomWin, solved.randomWin);
      assert.equal(state.optimalFirstMoves, solved.optimalFirstMoves);
      const validated = JSON.parse(execFileSync(TOOL, ['validate', file], {encoding: 'utf8'}));
      assert.equal(state.levelType, validated.levelType);
    } else {
      t.diagnostic('no native mergeway-tool built: compared with the stage\'s worked-out minimum only');
    }
    const exported = JSON.parse(fs.readFileSync(file, 'utf8'));
    assert.equal(exported.stages[0].levelType, 'Default');
    assert.equal(exported.hashCode, exported.stages[0].hashCode, 'a new level takes its first stage\'s hash code');

    // Played by hand: the right arrow merges the 1s, undo puts them back, the solution wins.
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => window.mergewayEditor.state().play?.swipes.length === 1 &&
                               window.mergewayEditor.state().play.blocks.length === 2);
    assert.deepEqual((await editorState(page)).play.blocks, [[2, 0, 2], [2, 2, 2]]);
    await page.keyboard.press('z');
    await page.waitForFunction(() => window.mergewayEditor.state().play?.blocks.length === 3);
    assert.deepEqual((await editorState(page)).play.blocks, [[0, 0, 1], [0, 2, 2], [2, 0, 1]]);
    await page.click('#step');
    await page.click('#step');
    await page.waitForFunction(() => window.mergewayEditor.state().play?.won === true);
    assert.deepEqual((await editorState(page)).play.swipes, state.solution);
  });

  test('a drag moves a piece, a second click and a long press remove one, a touch places one', LIMIT, async () => {
    const {page} = await open();
    await buildSmallStage(page);
    const from = await page.evaluate(() => window.mergewayEditor.cellCenter(0, 2));
    const to = await page.evaluate(() => window.mergewayEditor.cellCenter(1, 2));
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, {steps: 5});
    await page.mouse.up();
    const blocks = async () => (await editorState(page)).entities.filter((e) => e.type === 'Block')
      .map((e) => [...e.position, e.value]).sort();
    assert.deepEqual(await blocks(), [[0, 0, 1], [1, 2, 2], [2, 0, 1]], 'the 2 dragged one cell right');
    // The wall is selected: a second click on the wall removes it.
    await clickCell(page, 1, 1);
    assert.equal((await editorState(page)).entities.some((e) => e.type === 'Wall'), false);
    // A long press removes whatever is there.
    const held = await page.evaluate(() => window.mergewayEditor.cellCenter(2, 0));
    await page.mouse.move(held.x, held.y);
    await page.mouse.down();
    await page.waitForFunction(() => !window.mergewayEditor.state().entities.some((e) => e.position[0] === 2 && e.position[1] === 0));
    await page.mouse.up();
    assert.deepEqual(await blocks(), [[0, 0, 1], [1, 2, 2]]);
    const state = await settled(page);
    assert.equal(state.solvable, false, 'a 1 and a 2 never merge');
    // A finger places too (a phone's screen).
    const {page: phone} = await open({...b.PHONE, viewport: {width: 390, height: 844}});
    await choose(phone, 'Key');
    const cell = await phone.evaluate(() => window.mergewayEditor.cellCenter(1, 1));
    await phone.touchscreen.tap(cell.x, cell.y);
    await phone.waitForFunction(() => window.mergewayEditor.state().entities.length === 1);
    assert.deepEqual((await editorState(phone)).entities, [{type: 'Key', position: [1, 1], value: 0}]);
  });

  test('a shipped level imports, its stored solution wins, and it exports to the same file', LIMIT, async () => {
    const {page} = await open();
    const file = path.join(LEVELS, 'Level_003.json');
    await page.setInputFiles('#import-file', file);
    await page.waitForFunction(() => window.mergewayEditor.state().stages === 2);
    const state = await settled(page);
    assert.equal(state.storedSolutionWins, true);
    assert.equal(state.levelType, 'Default');
    assert.equal(state.minSwipes, 1);
    assert.equal(await page.inputValue('#name'), 'Level_003');
    assert.equal(await page.evaluate(() => window.mergewayEditor.exportText()), fs.readFileSync(file, 'utf8'));

    // The second stage, and a stage of a boss level solved through the swipe engine.
    await page.click('#stages button:nth-child(2)');
    assert.equal((await settled(page)).storedSolutionWins, true);
    const result = await page.evaluate((text) => window.mergewayEditor.load(text),
                                       fs.readFileSync(path.join(LEVELS, 'Level_BossMergeTarget.json'), 'utf8'));
    assert.deepEqual(result, {ok: true});
    const boss = await settled(page);
    assert.equal(boss.levelType, 'BossMergeTarget');
    assert.equal(boss.storedSolutionWins, true);
    assert.equal(typeof boss.minSwipes, 'number');

    // A stage without the optional entities member takes pieces all the same.
    assert.deepEqual(await page.evaluate(() => window.mergewayEditor.load({stages: [{size: {x: 2, y: 2}}]})), {ok: true});
    assert.equal((await settled(page)).levelType, 'Default');
    await choose(page, 'Block', 1);
    await clickCell(page, 1, 1);
    assert.deepEqual((await editorState(page)).entities, [{type: 'Block', position: [1, 1], value: 1}]);
  });

  test('a file that is not a level is refused with the reader\'s line, and the board is kept', LIMIT, async () => {
    const {page} = await open();
    await buildSmallStage(page);
    const before = await settled(page);
    const bad = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'mergeway-editor-')), 'Broken.json');
    fs.writeFileSync(bad, JSON.stringify({stages: [{size: {x: 3, y: 3}, entities: [{type: 'Dragon', position: {x: 0, y: 0}}]}]}));
    await page.setInputFiles('#import-file', bad);
    await page.waitForSelector('#error:not([hidden])');
    const shown = await page.textContent('#error');
    assert.match(shown, /^Broken\.json: /);
    assert.match(shown, /stages\[0\]\.entities\[0\]\.type/, 'the line names the member');
    const broken = await page.evaluate(() => window.mergewayEditor.load('{"stages": [{"size": {"x": 3}'));
    assert.equal(broken.ok, false);
    assert.match(broken.error, /JSON/);
    const after = await editorState(page);
    assert.deepEqual(after.entities, before.entities);
    assert.equal(after.minSwipes, before.minSwipes);
  });

  test('a long search shows its progress, leaves the page answering, and stops', LIMIT, async () => {
    const {page} = await open();
    // Twenty blocks of many values on an open 8x8 board: millions of boards.
    const entities = [];
    for (let i = 0; i < 20; ++i)
      entities.push({type: 'Block', position: {x: (i * 3) % 8, y: Math.floor(i * 3 / 8)}, extraValue: 1 + (i % 6)});
    await page.evaluate((stage) => window.mergewayEditor.load({stages: [stage]}),
                        {size: {x: 8, y: 8}, entities, difficulty: 'Easy'});
    await page.waitForFunction(() => window.mergewayEditor.state().progress !== null);
    assert.equal((await editorState(page)).busy, true);
    assert.equal(await page.isVisible('#stop'), true);
    // The page answers while the worker searches: a palette click selects.
    await page.click('#palette button[data-type="Magnet"]');
    assert.equal(await page.getAttribute('#palette button[data-type="Magnet"]', 'aria-checked'), 'true');
    await page.click('#stop');
    const stopped = await editorState(page);
    assert.equal(stopped.busy, false);
    assert.equal(stopped.stopped, true);
    assert.equal(await page.textContent('#min-swipes'), 'stopped');
    // A fresh worker answers the next board.
    await choose(page, 'Block', 1);
    await clickCell(page, 7, 7);
    await page.waitForFunction(() => window.mergewayEditor.state().progress !== null);
    await page.evaluate(() => window.mergewayEditor.stop());
    await setSize(page, 2, 1);
    const small = await settled(page);
    assert.equal(small.stopped, false);
    assert.equal(small.levelType, 'Default');
  });

  test('a reload keeps the work: stages, flags and the board', LIMIT, async () => {
    const {page} = await open();
    await buildSmallStage(page);
    await page.selectOption('#level-difficulty', 'Hard');
    await page.click('#stages button[title="Add a stage"]');
    await page.waitForFunction(() => window.mergewayEditor.state().stages === 2);
    await choose(page, 'Block', 3);
    await clickCell(page, 1, 0);
    await page.fill('#tutorial', 'up, left');
    await page.locator('#tutorial').dispatchEvent('change');
    const before = await settled(page);
    await page.reload();
    const after = await settled(page);
    assert.deepEqual([after.stage, after.stages, after.entities], [before.stage, before.stages, before.entities]);
    const level = await page.evaluate(() => window.mergewayEditor.level());
    assert.equal(level.difficulty, 'Hard');
    assert.deepEqual(level.stages[1].tutorial, ['Up', 'Left']);
    assert.equal(level.stages[1].tutorialNeeded, true);
    assert.equal(level.stages[0].entities.length, 4);
  });

  test('"Open in game" plays the edited level in the game page', LIMIT, async () => {
    const {context, page} = await open();
    await buildSmallStage(page);
    await settled(page);
    const [game] = await Promise.all([context.waitForEvent('page'), page.click('#open-game')]);
    game.setDefaultTimeout(b.TIMEOUT_MS);
    const problems = [];
    game.on('pageerror', (error) => problems.push(error.message));
    await game.waitForFunction(() => window.mergeway && window.mergeway.ready);
    const ready = await b.waitForSwipes(game, 'the edited level in the game');
    assert.equal(ready.level, 'editor-level');
    assert.deepEqual(ready.blocks, [[0, 0, 1], [0, 2, 2], [2, 0, 1]]);
    assert.deepEqual(problems, []);
  });
});
