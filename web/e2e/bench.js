// Measures the web build in headless Chromium on the phone-sized screen of the tests: the transfer
// size (gzip, as served), the time from navigation to the first frame (the game's loading screen)
// and to the first board, the median of several fresh page loads, and the frame rate while playing.
// Prints a Markdown table and writes the figures as JSON. Measurements only: nothing here fails on a
// figure.
//
// With --profile phone it measures the phone profile instead (lib/phone-profile.js): the same screen
// with the CPU slowed 4x, the game's own work per frame while swiping for S seconds, the longest
// frame after the first board, the heaps and the first board, against their goals.
//
// usage: node bench.js SITE_FOLDER [--runs N] [--seconds S] [--json FILE] [--profile phone]
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const b = require('./lib/browser.js');
const {measurePhone, phoneRows} = require('./lib/phone-profile.js');
const {serve} = require('./lib/server.js');

function parseArgs(argv) {
  const args = {site: null, runs: 5, seconds: 10, json: null, profile: null};
  for (let i = 0; i < argv.length; i++) {
    const value = () => {
      if (i + 1 >= argv.length)
        throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    if (argv[i] === '--runs')
      args.runs = Number(value());
    else if (argv[i] === '--seconds')
      args.seconds = Number(value());
    else if (argv[i] === '--profile')
      args.profile = value();
    else if (argv[i] === '--json')
      args.json = value();
    else if (!args.site)
      args.site = argv[i];
    else
      throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!args.site || !(args.runs >= 1) || !(args.seconds > 0) || ![null, 'phone'].includes(args.profile))
    throw new Error('usage: node bench.js SITE_FOLDER [--runs N] [--seconds S] [--json FILE] [--profile phone]');
  return args;
}

const median = (values) => {
  const sorted = [...values].sort((x, y) => x - y);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const percentile = (values, p) => {
  const sorted = [...values].sort((x, y) => x - y);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

// Marks, in the page's own clock (milliseconds since navigation started), the first animation frame
// after the game drew its first frame and after its first board was built.
function markMilestones() {
  window.mergewayBench = {firstFrame: null, firstBoard: null};
  const watch = () => {
    const hook = window.mergeway;
    if (hook) {
      const now = performance.now();
      const s = hook.state();
      if (s.frames > 0 && window.mergewayBench.firstFrame === null)
        window.mergewayBench.firstFrame = now;
      if (s.ready && window.mergewayBench.firstBoard === null)
        window.mergewayBench.firstBoard = now;
    }
    if (window.mergewayBench.firstBoard === null)
      requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
}

async function measureLoad(browser, server, query = '') {
  const {context, page} = await b.openPhone(browser);
  try {
    await page.addInitScript(markMilestones);
    await page.goto(server.url + query);
    await b.waitForState(page, (s) => s.ready, 'the first board');
    // The page's own watcher marks it on its next animation frame at the latest.
    await page.waitForFunction(() => window.mergewayBench.firstBoard !== null);
    const marks = await page.evaluate(() => window.mergewayBench);
    if (page.problems.length)
      throw new Error(`the page had errors: ${page.problems.join('; ')}`);
    return marks;
  } finally {
    await context.close();
  }
}

// Plays for `seconds`: arrow-key swipes up and down, each as soon as the board takes one, while the
// page records the time of every animation frame and the game counts its frames.
async function measurePlay(browser, server, seconds, deviceScaleFactor) {
  const {context, page} = await b.openPhone(browser, {deviceScaleFactor});
  try {
    await page.goto(server.url);
    await b.waitForSwipes(page);
    await page.evaluate(() => {
      window.mergewayFrames = [];
      const record = (t) => {
        window.mergewayFrames.push(t);
        requestAnimationFrame(record);
      };
      requestAnimationFrame(record);
    });
    const first = await b.state(page);
    const started = await page.evaluate(() => performance.now());
    let swipes = 0;
    for (let up = true; (await page.evaluate(() => performance.now())) - started < seconds * 1000; up = !up) {
      const before = await b.waitForSwipes(page);
      await b.keySwipe(page, up ? 'up' : 'down');
      await b.waitForState(page, (s) => !s.swiping && JSON.stringify(s.blocks) !== JSON.stringify(before.blocks),
                           'the swipe to end');
      swipes++;
    }
    const last = await b.state(page);
    const {elapsed, gaps} = await page.evaluate((t0) => {
      const times = window.mergewayFrames.filter((t) => t >= t0);
      const deltas = times.slice(1).map((t, i) => t - times[i]);
      return {elapsed: performance.now() - t0, gaps: deltas};
    }, started);
    if (page.problems.length)
      throw new Error(`the page had errors: ${page.problems.join('; ')}`);
    return {
      swipes,
      gameFps: ((last.frames - first.frames) * 1000) / elapsed,
      pageFps: (gaps.length * 1000) / gaps.reduce((sum, gap) => sum + gap, 0),
      p95FrameMs: percentile(gaps, 95),
      longestFrameMs: Math.max(...gaps),
    };
  } finally {
    await context.close();
  }
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const server = await serve(args.site);
  const browser = await b.launch();
  try {
    if (args.profile === 'phone') {
      const phone = await measurePhone(browser, server, args.seconds);
      console.log(phoneRows(phone, args.seconds).join('\n'));
      console.log(`\n(headless Chromium ${browser.version()}, SwiftShader; load average ` +
                  `${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} CPUs while measuring)`);
      if (args.json)
        fs.writeFileSync(args.json, JSON.stringify({chromium: browser.version(), loadAverage: os.loadavg()[0], phone}, null, 2) + '\n');
      return;
    }
    // As shipped, and without the loading screen's minimum time (what starting the game costs).
    const loads = [];
    const quickLoads = [];
    for (let run = 0; run < args.runs; run++) {
      loads.push(await measureLoad(browser, server));
      quickLoads.push(await measureLoad(browser, server, '?loading-time=0'));
    }
    // What the first load put on the wire for the game's three files.
    const files = ['mergeway.wasm', 'mergeway.js', 'mergeway.data'];
    const gzip = Object.fromEntries(files.map((name) => [name, server.sent.get('/' + name)]));
    const raw = Object.fromEntries(files.map((name) => [name, fs.statSync(path.join(args.site, name)).size]));
    // At the phone's pixel ratio, and at 1x: software rendering costs by the pixel.
    const play = await measurePlay(browser, server, args.seconds, b.PHONE.deviceScaleFactor);
    const play1x = await measurePlay(browser, server, args.seconds, 1);
    const figures = {
      chromium: browser.version(),
      loadAverage: os.loadavg()[0],
      screen: `${b.PHONE.viewport.width}x${b.PHONE.viewport.height} at ${b.PHONE.deviceScaleFactor}x`,
      gzipBytes: gzip,
      rawBytes: raw,
      firstFrameMs: loads.map((l) => l.firstFrame),
      firstBoardMs: loads.map((l) => l.firstBoard),
      firstBoardWithoutLoadingTimeMs: quickLoads.map((l) => l.firstBoard),
      play,
      play1x,
    };
    const kb = (n) => `${(n / 1000).toFixed(0)} KB`;
    const total = files.reduce((sum, name) => sum + gzip[name], 0);
    const ms = (values) => `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)} to ` +
                           `${Math.max(...values).toFixed(0)}, ${values.length} loads)`;
    console.log(`| measured (headless Chromium ${figures.chromium}, SwiftShader, ${figures.screen}) | figure | goal |`);
    console.log('|---|---|---|');
    console.log(`| transfer size, gzip of \`mergeway.wasm\` + \`.js\` + \`.data\` | ${kb(total)} ` +
                `(${files.map((name) => kb(gzip[name]).replace(' KB', '')).join(' + ')}) | 1 MB |`);
    console.log(`| navigation to the first frame (the loading screen), median | ${ms(figures.firstFrameMs)} | |`);
    console.log(`| navigation to the first board, median | ${ms(figures.firstBoardMs)} | 1 s |`);
    console.log(`| navigation to the first board with \`?loading-time=0\`, median | ` +
                `${ms(figures.firstBoardWithoutLoadingTimeMs)} | |`);
    const fps = (p, scale) => `| frames per second while playing at ${scale}x (${p.swipes} swipes in ${args.seconds} s) | ` +
                              `${p.gameFps.toFixed(1)} (95th percentile frame ${p.p95FrameMs.toFixed(0)} ms, ` +
                              `longest ${p.longestFrameMs.toFixed(0)} ms) | |`;
    console.log(fps(play, b.PHONE.deviceScaleFactor));
    console.log(fps(play1x, 1));
    console.log(`\n(load average ${figures.loadAverage.toFixed(1)} on ${os.cpus().length} CPUs ` +
                'while measuring)');
    if (args.json)
      fs.writeFileSync(args.json, JSON.stringify(figures, null, 2) + '\n');
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(`bench.js: ${error.message}`);
  process.exit(1);
});
