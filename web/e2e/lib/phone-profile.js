// The phone profile of the web benchmark: the phone-sized touch screen of the tests (390x844 at 3x)
// with the CPU slowed 4x through the DevTools protocol, as a mid-range phone runs the game. It
// measures the game's own work per frame (the time spent in the animation-frame callbacks, which is
// where the game's frame runs) while swiping, the longest frame in the first seconds after the first
// board (where the first sounds are made), the heaps, and the time to the first board.
'use strict';
const b = require('./browser.js');

const CPU_SLOWDOWN = 4;
const SETTLE_SECONDS = 10;

// In the page before any script: every animation-frame callback is timed, and the times of one
// frame are added up, [frame timestamp, milliseconds of work] per frame.
function timeFrameCallbacks() {
  const native = window.requestAnimationFrame.bind(window);
  const frames = [];
  let current = null;
  window.mergewayFrameWork = frames;
  window.requestAnimationFrame = (callback) => native((timestamp) => {
    const start = performance.now();
    try {
      callback(timestamp);
    } finally {
      const spent = performance.now() - start;
      if (current && current[0] === timestamp) {
        current[1] += spent;
      } else {
        current = [timestamp, spent];
        frames.push(current);
      }
    }
  });
  const watch = () => {
    if (window.mergeway && window.mergeway.ready) {
      window.mergewayFirstBoard = performance.now();
      return;
    }
    native(watch);
  };
  native(watch);
}

const percentile = (values, p) => {
  const sorted = [...values].sort((x, y) => x - y);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] : NaN;
};

async function measurePhone(browser, server, seconds) {
  const {context, page} = await b.openPhone(browser);
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: CPU_SLOWDOWN});
    await page.addInitScript(timeFrameCallbacks);
    await page.goto(server.url);
    await b.waitForState(page, (s) => s.ready, 'the first board');
    await page.waitForFunction(() => window.mergewayFirstBoard !== undefined);
    const firstBoardMs = await page.evaluate(() => window.mergewayFirstBoard);

    // The first seconds after the first board, left alone but for one swipe (its first sounds).
    await b.waitForSwipes(page);
    await b.touchSwipe(page, 'up');
    await page.waitForFunction((t) => performance.now() > t, firstBoardMs + SETTLE_SECONDS * 1000,
                               {timeout: (SETTLE_SECONDS + 60) * 1000, polling: 250});
    const settle = await page.evaluate((t0) => {
      const frames = window.mergewayFrameWork.filter(([t]) => t >= t0 && t < t0 + 10000);
      const gaps = frames.slice(1).map(([t], i) => t - frames[i][0]);
      return {longestFrameMs: Math.max(...gaps), longestWorkMs: Math.max(...frames.map(([, ms]) => ms))};
    }, firstBoardMs);

    // Swiping up and down by finger for `seconds`, each swipe as soon as the board takes one.
    const started = await page.evaluate(() => performance.now());
    let swipes = 0;
    for (let up = false; (await page.evaluate(() => performance.now())) - started < seconds * 1000; up = !up) {
      const before = await b.waitForSwipes(page);
      await b.touchSwipe(page, up ? 'up' : 'down');
      await b.waitForState(page, (s) => !s.swiping && JSON.stringify(s.blocks) !== JSON.stringify(before.blocks),
                           'the swipe to end');
      swipes++;
    }
    const play = await page.evaluate((t0) => {
      const frames = window.mergewayFrameWork.filter(([t]) => t >= t0);
      const gaps = frames.slice(1).map(([t], i) => t - frames[i][0]);
      return {work: frames.map(([, ms]) => ms), gaps};
    }, started);
    const heap = await cdp.send('Runtime.getHeapUsage');
    const wasmBytes = await page.evaluate(() => (window.HEAP8 ? window.HEAP8.buffer.byteLength : null));
    if (page.problems.length)
      throw new Error(`the page had errors: ${page.problems.join('; ')}`);
    return {
      cpuSlowdown: CPU_SLOWDOWN,
      firstBoardMs,
      settle,
      swipes,
      frames: play.work.length,
      workMedianMs: percentile(play.work, 50),
      workP95Ms: percentile(play.work, 95),
      frameP95Ms: percentile(play.gaps, 95),
      longestFrameWhileSwipingMs: Math.max(...play.gaps),
      wasmBytes,
      jsHeapUsedBytes: heap.usedSize,
      jsHeapTotalBytes: heap.totalSize,
    };
  } finally {
    await context.close();
  }
}

// The Markdown rows of the profile, with its goals.
function phoneRows(p, seconds) {
  const mb = (n) => `${(n / (1024 * 1024)).toFixed(1)} MB`;
  const met = (ok) => (ok ? 'met' : 'not met');
  const heap = (p.wasmBytes || 0) + p.jsHeapUsedBytes;
  return [
    `| phone profile: 390x844 at 3x, touch, CPU slowed ${p.cpuSlowdown}x | figure | goal |`,
    '|---|---|---|',
    `| navigation to the first board | ${p.firstBoardMs.toFixed(0)} ms | |`,
    `| game's work per frame while swiping (${p.swipes} swipes, ${p.frames} frames in ${seconds} s), median | ` +
      `${p.workMedianMs.toFixed(1)} ms | |`,
    `| the same, 95th percentile | ${p.workP95Ms.toFixed(1)} ms | 8 ms: ${met(p.workP95Ms <= 8)} |`,
    `| longest frame in the first ${SETTLE_SECONDS} s after the first board (its longest work) | ` +
      `${p.settle.longestFrameMs.toFixed(0)} ms (${p.settle.longestWorkMs.toFixed(0)} ms) | ` +
      `50 ms: ${met(p.settle.longestFrameMs <= 50)} |`,
    `| frames while swiping: 95th percentile, longest | ${p.frameP95Ms.toFixed(0)} ms, ` +
      `${p.longestFrameWhileSwipingMs.toFixed(0)} ms | |`,
    `| heap: wasm memory + JS heap used | ${mb(heap)} (${mb(p.wasmBytes || 0)} + ${mb(p.jsHeapUsedBytes)}) | ` +
      `64 MB: ${met(heap <= 64 * 1024 * 1024)} |`,
  ];
}

module.exports = {measurePhone, phoneRows};
