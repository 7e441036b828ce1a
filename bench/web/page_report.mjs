// The page's figures, measured in Debian's headless Chromium on this
// machine's loopback from the page's own clock: every frame the page draws
// (its time and a hash of its pixels) and every press of a key or a button,
// recorded by a script the page runs before its own.
//   node page_report.mjs SITE_DIR IDLE_SECONDS TRANSFER_BYTES
// After a first run (music on a Sound Blaster Pro at 44,100 Hz, VESA) the
// page is loaded five times to the splash picture, then taken through the
// title picture to an idle spell in the menu with the music playing (once
// the page has settled), a storm of page turns and a row of article
// openings. Input to frame is the time from a press or a release of a key
// or a button to the first frame drawn after it, before the next input
// (the page turns at the release, the button's look changes at the press).
import { readFileSync, readdirSync } from 'node:fs';
import { launch, serve } from '../../tests/web/browser.mjs';

const [site, idleSeconds, transferBytes] = process.argv.slice(2);
const SETTLE_MS = 10000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const fail = (message) => {
  console.log(`FAIL: ${message}`);
  process.exit(1);
};

const server = await serve(site);
const browser = await launch();
await browser.context.addInitScript(() => {
  window.vkBench = { frames: [], inputs: [] };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    put.call(this, image, ...rest);
    let hash = 2166136261;
    const words = new Uint32Array(image.data.buffer, image.data.byteOffset, image.data.byteLength / 4);
    for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 16777619);
    window.vkBench.frames.push({ ms: performance.now(), hash, size: `${image.width}x${image.height}` });
  };
  for (const type of ['keydown', 'mousedown', 'mouseup']) {
    window.addEventListener(type, () => window.vkBench.inputs.push({ ms: performance.now(), type }), true);
  }
});
const page = browser.context.pages()[0] ?? await browser.context.newPage();
const open = async () => {
  await page.goto(server.url);
  await page.waitForFunction(() => window.vkPage?.state === 'running', null, { timeout: 20000 })
    .catch(() => fail('the page did not start the magazine'));
  return page.locator('#screen').boundingBox();
};
let box = await open();
const at = (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
async function click(x, y, holdMs) {
  await page.mouse.move(...at(x, y));
  await page.mouse.down();
  await sleep(holdMs);
  await page.mouse.up();
}
const record = () => page.evaluate(() => window.vkBench);

// The first run leaves the settings and both modules in the page's storage.
for (const [key, ms] of [['i', 1000], ['6', 300], ['2', 300], ['1', 300], ['c', 1000], ['Escape', 500]]) {
  await sleep(ms);
  await page.keyboard.press(key);
}
await sleep(1500);

// Load to the splash picture: the first frame that shows what the splash
// settles on, on the page's clock, which starts with the navigation.
const starts = [];
for (let run = 0; run < 5; ++run) {
  box = await open();
  await sleep(2500);
  const { frames } = await record();
  const splash = frames.filter((f) => f.size === '640x480').at(-1);
  if (!splash) fail('no splash picture');
  starts.push(frames.find((f) => f.hash === splash.hash).ms);
}

// Through the splash and title pictures into the menu.
await click(320, 240, 500);
await sleep(3000);
await click(320, 240, 50);
await sleep(3000);

// Idle in the menu with the music on: CPU time of every Chromium process.
function processTicks(profile) {
  const stats = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      stats.set(pid, { parent: fields[1], ticks: Number(fields[11]) + Number(fields[12]), cmdline });
    } catch {
      // gone meanwhile
    }
  }
  const ours = new Set([...stats].filter(([, s]) => s.cmdline.includes(profile)).map(([pid]) => pid));
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, s] of stats) {
      if (!ours.has(pid) && ours.has(s.parent)) {
        ours.add(pid);
        grew = true;
      }
    }
  }
  return [...ours].reduce((sum, pid) => sum + stats.get(pid).ticks, 0);
}
const ticksPerSecond = 100; // USER_HZ on Linux
const audioRunning = await page.evaluate(() => window.vkPage.audio.queuedFrames() >= 0);
if (!audioRunning) fail('the music does not play');
// Measured once the page has settled: for some seconds after a load the
// browser's background threads still work on it (compiling the program's
// busiest code again, faster), a cost of the load, not of idling.
await sleep(SETTLE_MS);
const before = processTicks(browser.profile);
await sleep(Number(idleSeconds) * 1000);
const idlePercent = (processTicks(browser.profile) - before) * 100 / (ticksPerSecond * Number(idleSeconds));

// A storm of page turns, next and previous, with the music playing.
const glitchesBefore = await page.evaluate(() => window.vkPage.audio.glitches);
const stormFrom = (await record()).inputs.length;
for (let turn = 1; turn <= 40; ++turn) {
  await click(turn % 2 ? 142 : 57, 440, 40);
  await sleep(150);
}
await sleep(500);
const glitches = await page.evaluate(() => window.vkPage.audio.glitches) - glitchesBefore;
const articlesFrom = (await record()).inputs.length;
for (let opening = 1; opening <= 15; ++opening) {
  await click(100 + (opening % 2) * 4, 293, 40); // Előszó, with a picture
  await sleep(600);
  await page.keyboard.press('Escape');
  await sleep(600);
}
const { frames, inputs } = await record();

// Inputs that change nothing on the screen have no frame and no figure.
const responses = (from, to) => inputs.slice(from, to).flatMap((input, i) => {
  const next = inputs[from + i + 1];
  const frame = frames.find((f) => f.ms >= input.ms && (!next || f.ms < next.ms));
  return frame ? [frame.ms - input.ms] : [];
});
const pageTurns = responses(stormFrom, articlesFrom);
const articleOpens = responses(articlesFrom, inputs.length);
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};

await browser.close();
await server.close();

const fixed = (value) => (Number.isFinite(value) ? value.toFixed(value < 10 ? 2 : 1) : 'none');
const rows = [
  ['page: transfer size without the issue, gzip', transferBytes / 1e6, 'MB', '< 1.5 MB', transferBytes < 1.5e6],
  ['page: load to splash picture, median of 5', percentile(starts, 50), 'ms', '< 1000 ms',
    percentile(starts, 50) < 1000],
  [`page: page turn, input to frame, p95 of ${pageTurns.length}`, percentile(pageTurns, 95), 'ms', '< 16.7 ms',
    percentile(pageTurns, 95) < 16.7],
  [`page: article open, input to frame, p95 of ${articleOpens.length}`, percentile(articleOpens, 95), 'ms',
    '< 16.7 ms', percentile(articleOpens, 95) < 16.7],
  [`page: CPU idle in the menu with music, ${idleSeconds} s`, idlePercent, '% core', '< 5 %', idlePercent < 5],
  ['page: audio glitches in the page-turn storm', glitches, '', '0', glitches === 0],
];
for (const [name, value, unit, goal, met] of rows) {
  console.log(`${name.padEnd(52)}${`${fixed(value)} ${unit}`.padStart(16)}   goal ${goal.padEnd(11)}${met ? 'met' : 'MISSED'}`);
}
