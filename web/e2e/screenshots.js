// Screenshots of the web build on a phone-sized touch screen (390x844 at 3x) for the README: a board
// one swipe into a level a few levels in (web-phone.png), and the same with the settings panel open
// (web-settings.png). Plays by the stored solutions of the shipped levels, swiping with a finger as a
// player would, and closes what comes between levels (rate-us popup, placeholder advertisement).
//
// usage: node screenshots.js SITE_FOLDER OUTPUT_FOLDER [--levels N]   (N levels won first; default 5)
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const b = require('./lib/browser.js');
const {serve} = require('./lib/server.js');

const LEVELS = path.resolve(__dirname, '../../assets/levels');
const SWIPES = {Up: 'up', Right: 'right', Down: 'down', Left: 'left'};

// The stored solution of the stage being played.
function solution(state) {
  const file = path.join(LEVELS, `${state.level}.json`);
  const stage = JSON.parse(fs.readFileSync(file, 'utf8')).stages[state.stage];
  if (!stage || !Array.isArray(stage.solution) || stage.solution.length === 0)
    throw new Error(`${file} has no solution for stage ${state.stage}`);
  return stage.solution.map((name) => SWIPES[name]);
}

// One finger swipe, then the board at rest somewhere else (or the next stage or level).
async function swipe(page, direction) {
  const before = await b.waitForSwipes(page);
  await b.touchSwipe(page, direction);
  return b.waitForState(page, (s) => !s.swiping &&
      (JSON.stringify(s.blocks) !== JSON.stringify(before.blocks) || s.level !== before.level ||
       s.stage !== before.stage), `the board to move ${direction}`);
}

// Waits until the canvas has drawn the same picture on two frames a few frames apart (the panels'
// and the board's animations have ended); gives up after a while and takes what is there.
async function settle(page) {
  let last = null;
  for (let i = 0; i < 40; i++) {
    await b.nextFrames(page, 6);
    const shot = await page.screenshot();
    if (last && shot.equals(last))
      return;
    last = shot;
  }
}

// What comes over the board between levels, and the button that closes each: the rate-us popup
// ("not now") and the placeholder advertisement (once its countdown allows).
const POPUPS = [
  {root: 'rateUs/', close: 'rateUs/safeArea/card/closeButton'},
  {root: 'adCard', close: 'adCard/closeButton'},
];

// Closes a popup that is over the board; false when there is none.
async function dismissPopup(page) {
  const elements = await b.uiElements(page);
  const popup = POPUPS.find((p) => elements.some((e) => e.path.startsWith(p.root)));
  if (!popup)
    return false;
  console.log(`closing ${popup.root}`);
  // A press while the popup is still coming in can miss its button: wait until it stands.
  await settle(page);
  await b.waitForElement(page, popup.close, {interactable: true});
  await b.tapElement(page, popup.close);
  const deadline = Date.now() + b.TIMEOUT_MS;
  while ((await b.uiElements(page)).some((e) => e.path.startsWith(popup.root))) {
    if (Date.now() > deadline)
      throw new Error(`${popup.root} stayed after its close button was pressed`);
    await b.nextFrames(page, 1);
  }
  return true;
}

async function main() {
  const [site, output, ...rest] = process.argv.slice(2);
  if (!site || !output)
    throw new Error('usage: node screenshots.js SITE_FOLDER OUTPUT_FOLDER [--levels N]');
  const levels = rest[0] === '--levels' ? Number(rest[1]) : 5;
  fs.mkdirSync(output, {recursive: true});
  const server = await serve(site);
  const browser = await b.launch();
  try {
    const {page} = await b.openPhone(browser);
    await page.goto(server.url);
    // Win the first levels, then stop one swipe into a level of several pieces.
    for (;;) {
      const state = await b.waitForSwipes(page);
      if (await dismissPopup(page))
        continue;
      const moves = solution(state);
      console.log(`${state.level} stage ${state.stage} (levels played ${state.levelsPlayed}): ${moves.join(' ')}`);
      if (state.levelsPlayed > levels && moves.length > 1 && state.blocks.length > 2) {
        await swipe(page, moves[0]);
        break;
      }
      for (const move of moves)
        await swipe(page, move);
    }
    await b.waitForSwipes(page);
    await settle(page);
    await page.screenshot({path: path.join(output, 'web-phone.png')});

    await b.tapElement(page, 'levelUI/settingsButton');
    await b.waitForElement(page, 'gameSettingsUI');
    await settle(page);
    await page.screenshot({path: path.join(output, 'web-settings.png')});
    if (page.problems.length)
      throw new Error(`the page had errors: ${page.problems.join('; ')}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(`screenshots.js: ${error.message}`);
  process.exit(1);
});
