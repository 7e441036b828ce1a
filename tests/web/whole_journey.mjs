// The page's half of web_whole_journey.sh: replays the headless script on
// the page in Chromium, each snapshot becoming a wait for the canvas to
// show it, then checks the stored files, the sound, a reload, a save with
// the storage full, a file that is no issue and other issues' files, picked
// and dropped.
//   node whole_journey.mjs SITE_DIR WORK_DIR FIXTURE_EXECUTABLE
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { launch, serve } from './browser.mjs';

const [site, work, fixture] = process.argv.slice(2);
const headless = join(work, 'headless');
const RETRACE_MS = 1000 / 60;
const CHECK_TIMEOUT_MS = 15000;
const KEYS = { esc: 'Escape', enter: 'Enter' };
// The loudest sample of a module, as the window's test wants it (1000 of 32768).
const HEARD = 1000 / 32768;

function fail(message) {
  console.log(`FAIL: ${message}`);
  process.exit(1);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const regions = new Map(readFileSync(join(headless, 'regions.txt'), 'utf8').trim().split('\n')
  .map((line) => line.split(' ')).map(([name, ...rest]) => [name, rest]));
const steps = readFileSync(join(headless, 'journey.vks'), 'utf8').split('\n').map((l) => l.trim()).filter(Boolean);

const server = await serve(site);
const browser = await launch();
const page = browser.context.pages()[0] ?? await browser.context.newPage();
const problems = [];
page.on('pageerror', (error) => problems.push(error.message));

// In the page: whether the canvas shows snapshot NAME in REGIONS (640 x 480
// "WxH+X+Y"; "stretched" for the text screen, compared whole).
async function installChecker() {
  await page.evaluate(() => {
    const snapshots = new Map();
    window.vkTest = {
      async load(name, base64) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
          { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        snapshots.set(name, context.getImageData(0, 0, bitmap.width, bitmap.height));
      },
      shows(name, regionList) {
        const want = snapshots.get(name);
        const screen = document.getElementById('screen');
        if (screen.width !== want.width || screen.height !== want.height) return false;
        const got = screen.getContext('2d').getImageData(0, 0, want.width, want.height);
        const boxes = regionList[0] === 'stretched' ? [`${want.width}x${want.height}+0+0`] : regionList;
        for (const box of boxes) {
          const [, w, h, x, y] = box.match(/(\d+)x(\d+)\+(\d+)\+(\d+)/).map(Number);
          for (let row = y; row < y + h; ++row) {
            for (let at = (row * want.width + x) * 4, end = at + w * 4; at < end; ++at) {
              if (got.data[at] !== want.data[at]) return false;
            }
          }
        }
        return true;
      },
      peak: 0,
      sample() {
        this.peak = Math.max(this.peak, window.vkPage.audio.level());
      },
    };
    setInterval(() => window.vkTest.sample(), 10);
  });
}

const loaded = new Set(); // the snapshots the page has decoded since it loaded
async function open() {
  loaded.clear();
  await page.goto(server.url);
  await page.waitForFunction(() => window.vkPage?.state !== 'loading', null, { timeout: 20000 });
  const state = await page.evaluate(() => window.vkPage.state);
  if (state !== 'running') fail(`the page did not start the magazine: ${await page.textContent('#loading-text')}`);
  await installChecker();
  return page.locator('#screen').boundingBox();
}

// Snapshot FILE of FOLDER, known to the page as NAME.
async function waitToShow(file, regionList = regions.get(file), folder = headless, name = file) {
  if (!loaded.has(name)) {
    const png = readFileSync(join(folder, `${file}.png`)).toString('base64');
    await page.evaluate(([n, data]) => window.vkTest.load(n, data), [name, png]);
    loaded.add(name);
  }
  const until = Date.now() + CHECK_TIMEOUT_MS;
  while (!await page.evaluate(([n, r]) => window.vkTest.shows(n, r), [name, regionList])) {
    if (Date.now() > until) {
      // The canvas as it was, to set beside the snapshot.
      const shown = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
      writeFileSync(join(work, `${name}-canvas.png`), Buffer.from(shown.split(',')[1], 'base64'));
      fail(`the page never showed ${name} as the headless run did (${problems.join('; ')})`);
    }
    await sleep(50);
  }
}

// The longest the program leaves the mouse unread between two reads while
// it takes input: 23 retraces (save mode after it changes the pointer; the
// timed pictures, which read it once in each such wait).
const UNREAD_RETRACES = 23;
// Each key and press waits for the program to read it: while it is busy
// elsewhere (the music starting, a pause) a click it does not read is lost,
// in any host, and a machine slowed by load is busy for longer than the
// headless run. A press held longer than the mouse is ever left unread is
// read once the program polls at all; a shorter one waits for the program
// to wait for input alone.
async function ready(what, holdRetraces = 0) {
  const polls = await page.evaluate(() => window.vkPage.polls);
  const reading = holdRetraces > UNREAD_RETRACES
    ? page.waitForFunction((before) => window.vkPage.polls > before, polls, { timeout: CHECK_TIMEOUT_MS })
    : page.waitForFunction(() => window.vkPage.awaitingInput, null, { timeout: CHECK_TIMEOUT_MS });
  await reading.catch(() => fail(`the program never read input before ${what}`));
}

let box;
const at = (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
async function click(x, y, holdRetraces = 2) {
  await page.mouse.move(...at(x, y));
  await ready(`a click at ${x}, ${y}`, holdRetraces);
  await page.mouse.down();
  await sleep(holdRetraces * RETRACE_MS);
  await page.mouse.up();
}

// Whether a module is heard within the check's time.
async function heard() {
  await page.evaluate(() => { window.vkTest.peak = 0; });
  return page.waitForFunction((loud) => window.vkTest.peak >= loud, HEARD, { timeout: CHECK_TIMEOUT_MS })
    .then(() => true, () => false);
}

// --- The journey, from empty storage.
box = await open();
console.log('the page, screen by screen as headless:');
for (let i = 0; i < steps.length; ++i) {
  const [op, ...args] = steps[i].split(/\s+/);
  if (op === '#') {
    if (args[0] !== 'mark') continue;
    const name = args[1];
    if (name.startsWith('module')) {
      if (!await heard()) fail(`silent while ${name} plays (loudest ${await page.evaluate(() => window.vkTest.peak)})`);
    } else if (name === 'off-from') {
      // Once the fade's last sound has played.
      await page.waitForFunction(() => window.vkPage.audio.context.state === 'suspended', null,
        { timeout: CHECK_TIMEOUT_MS }).catch(() => fail('the audio graph runs on while the music is off'));
      await page.evaluate(() => { window.vkTest.peak = 0; });
    } else if (name === 'off-to') {
      const [loudest, state] = await page.evaluate(() => [window.vkTest.peak, window.vkPage.audio.context.state]);
      if (loudest !== 0) fail(`not silent while the music is off (loudest ${loudest})`);
      if (state !== 'suspended') fail(`the audio graph is ${state} while the music is off`);
    }
  } else if (op === 'move') {
    await page.mouse.move(...at(Number(args[0]), Number(args[1])));
  } else if (op === 'down' || op === 'up') {
    // The press is held for the wait that follows it.
    if (op === 'down') await ready(`step ${i + 1}, ${steps[i]}`, Number(steps[i + 1].split(/\s+/)[1]));
    await page.mouse[op]({ button: args[0] });
  } else if (op === 'key') {
    await ready(`step ${i + 1}, ${steps[i]}`);
    await page.keyboard.press(KEYS[args[0]] ?? args[0]);
  } else if (op === 'wait') {
    // A check waits for its screen instead.
    if (!steps[i + 1]?.startsWith('snapshot ')) await sleep(Number(args[0]) * RETRACE_MS);
  } else if (op === 'snapshot') {
    await waitToShow(args[0]);
    console.log(`  ${args[0]}`);
  }
}
await page.waitForFunction(() => window.vkPage.state === 'ended', null, { timeout: CHECK_TIMEOUT_MS })
  .catch(() => fail('still running after the exit button'));
const code = await page.evaluate(() => window.vkPage.exitCode);
if (code !== 0) fail(`exit code ${code} after the exit button`);
if (!await page.isVisible('#restart')) fail('no way to start again after the exit');
console.log('the exit button: closing picture dimmed, exit code 0, a button to start again');
console.log('sound heard while each module plays, silent while the music is off');
await page.evaluate(() => window.vkPage.store());

// --- A reload: the files come back from storage; straight to the splash.
const files = ['VELKOR#4.CFG', 'VELKORM1.MOD', 'VELKORM2.MOD', 'VKTEXT#4.052', 'VKGFX104.PCX'];
async function checkStoredFiles() {
  for (const name of files) {
    const stored = await page.evaluate((n) => Array.from(window.vkPage.readFile(n)), name).catch(() => null);
    if (!stored) fail(`the browser's storage kept no ${name}`);
    if (!Buffer.from(stored).equals(readFileSync(join(headless, name)))) fail(`${name} differs from the headless run's`);
  }
  const listed = await page.$$eval('#file-list a', (links) => links.map((link) => link.download));
  for (const name of files) if (!listed.includes(name)) fail(`the saved files do not list ${name}`);
  return listed;
}

// The browser's storage made full: the quota of the page's origin becomes
// what it uses now. Chromium's IndexedDB gives out space it was granted
// before for up to 30 s, while the page that was granted it keeps its
// storage open; a page left for longer than its 2 s grace asks anew.
const cdp = await browser.context.newCDPSession(page);
const origin = new URL(server.url).origin;
const { usage } = await cdp.send('Storage.getUsageAndQuota', { origin });
await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: usage });
await page.goto('about:blank');
await sleep(2500);

box = await open();
await checkStoredFiles();
console.log('settings, modules, VKTEXT#4.052 and VKGFX104.PCX stored as headless wrote them, and listed');
await waitToShow('splash');
await click(320, 240, 30);
await waitToShow('title');
await click(320, 240);
await waitToShow('page1');
console.log('a reload: straight to the splash picture, the title and the menu');

// --- Save mode with the storage full: the program's own failure, and
// what was stored before stays. The disk button, two pages on, a picture.
// Then an issue picked is refused as well.
const refused = 'VKGFX105.PCX';
await click(312, 440);
for (const next of ['page2', 'page3']) {
  await click(142, 440);
  await waitToShow(next);
}
await click(400, 96 + 5 * 16 + 5);
await page.waitForFunction(() => window.vkPage.state === 'ended', null, { timeout: CHECK_TIMEOUT_MS })
  .catch(() => fail(`the program did not stop when the full storage refused ${refused}`));
const failure = await page.evaluate(() => [window.vkPage.exitCode, document.getElementById('ended-message').textContent]);
if (failure[0] !== 2 || failure[1] !== `VK#04: cannot write ${refused}: the disk is full`) {
  fail(`with the storage full: exit code ${failure[0]}, "${failure[1]}"`);
}
console.log(`the storage full: exit code 2, "${failure[1]}" on the page`);
await page.setInputFiles('#picker', fixture);
await page.waitForFunction((name) => document.getElementById('notice').textContent.includes(`no room for "${name}"`),
  basename(fixture), { timeout: 5000 }).catch(() => fail('no message for an issue the full storage refused'));
const siteIssueLength = readFileSync(join(site, 'VK#04.EXE')).length;
const issueLength = () => page.evaluate(() => window.vkPage.readFile('VK#04.EXE').length);
if (await issueLength() !== siteIssueLength) fail('an issue the full storage refused replaced the issue');
console.log(`an issue picked with the storage full: "${await page.textContent('#notice')}"`);
await cdp.send('Storage.overrideQuotaForOrigin', { origin });
box = await open();
if ((await checkStoredFiles()).includes(refused)) fail(`${refused} is listed though the storage refused it`);
await waitToShow('splash');
console.log('after a reload the files stored before are there, unchanged, and nothing of the refused one');

// --- Another issue from disk: a file that is none, by the picker and
// dropped on the page, then the fixture's dropped, then the site's own
// issue by the picker.
const notAnIssue = join(work, 'not-an-issue.exe');
writeFileSync(notAnIssue, 'MZ this is no issue');
// A drop as the browser makes it from a file of the system's.
async function drop(file) {
  await page.evaluate(() => {
    const input = Object.assign(document.createElement('input'), { type: 'file', id: 'dragged', hidden: true });
    document.body.append(input);
  });
  await page.setInputFiles('#dragged', file);
  const dataTransfer = await page.evaluateHandle(() => {
    const input = document.getElementById('dragged');
    const transfer = new DataTransfer();
    transfer.items.add(input.files[0]);
    input.remove();
    return transfer;
  });
  await page.dispatchEvent('#screen', 'dragover', { dataTransfer });
  await page.dispatchEvent('#screen', 'drop', { dataTransfer });
}
for (const [way, give] of [['picked', (f) => page.setInputFiles('#picker', f)], ['dropped', drop]]) {
  await page.evaluate(() => { document.getElementById('notice').hidden = true; });
  await give(notAnIssue);
  await page.waitForSelector('#notice:not([hidden])', { timeout: 5000 })
    .catch(() => fail(`no message for a file that is not an issue, ${way}`));
  if (await issueLength() !== siteIssueLength) fail(`a file that is not an issue, ${way}, replaced the issue`);
  console.log(`a file that is not an issue, ${way}: "${await page.textContent('#notice')}"`);
}

await drop(fixture);
await page.waitForEvent('load');
box = await open();
const fixtureShots = join(work, 'fixture');
await waitToShow('splash', regions.get('splash'), fixtureShots, 'fixture-splash');
await click(320, 240, 30);
await waitToShow('title', regions.get('title'), fixtureShots, 'fixture-title');
await click(320, 240);
await waitToShow('menu', regions.get('page1'), fixtureShots, 'fixture-menu');
if (await issueLength() !== readFileSync(fixture).length) fail('the fixture issue was not kept in storage');
console.log("the fixture issue's file, dropped on the page: its splash, title and menu, kept in storage");

await page.setInputFiles('#picker', join(site, 'VK#04.EXE'));
await page.waitForEvent('load');
box = await open();
await waitToShow('splash');
console.log("the site's issue again, picked: its splash");

if (problems.length) fail(`the page reported errors: ${problems.join('; ')}`);
await browser.close();
await server.close();
console.log('the page: every check passed');
