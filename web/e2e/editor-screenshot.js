// The README's picture of the level editor (docs/editor.png): a shipped level with several kinds of
// pieces imported, its answers in, one swipe of its solution played, on a desktop screen.
//
// usage: node editor-screenshot.js SITE_FOLDER OUTPUT_FILE [LEVEL_FILE]
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const b = require('./lib/browser.js');
const {serve} = require('./lib/server.js');

async function main() {
  const [site, output, level = path.resolve(__dirname, '../../assets/levels/Level_Super.json')] = process.argv.slice(2);
  if (!site || !output)
    throw new Error('usage: node editor-screenshot.js SITE_FOLDER OUTPUT_FILE [LEVEL_FILE]');
  const server = await serve(site);
  const browser = await b.launch();
  try {
    const context = await browser.newContext({viewport: {width: 1280, height: 760}});
    const page = await context.newPage();
    page.setDefaultTimeout(b.TIMEOUT_MS);
    await page.goto(`${server.url}editor.html`);
    await page.waitForFunction(() => window.mergewayEditor);
    await page.setInputFiles('#import-file', level);
    await page.waitForFunction(() => !window.mergewayEditor.state().busy && window.mergewayEditor.state().minSwipes !== null);
    await page.click('#palette button[data-type="Block"]');
    await page.click('#step');
    await page.waitForFunction(() => window.mergewayEditor.state().play?.swipes.length === 1);
    await page.screenshot({path: output});
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
