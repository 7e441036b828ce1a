// The window figures from the frame traces that window_report.sh gathered:
//   node trace_report.mjs WORK_DIR PEAK_KB FADES_HEADER
// A response to an input is the frame the screen settles on before the next
// input (releases aside, as they belong to the press); its time is when a
// frame first showed that content after the input. The page-turn storm also
// shows how often the host presented early, between retraces.
import { readFileSync } from 'node:fs';

const [work, peakKb, fadesHeader] = process.argv.slice(2);

const readTrace = (file) =>
  readFileSync(file, 'utf8')
    .split('\n')
    .filter((line) => line.length > 0)
    .map((line) => {
      const [us, kind, ...rest] = line.split(' ');
      return { us: Number(us), kind, rest };
    });
const isInput = (e) => e.kind === 'move' || e.kind === 'down' || e.kind === 'key';
const isSplash = (e) => e.kind === 'frame' && e.rest[0] === '640x480' && e.rest[3] === 'lit';

// Milliseconds from `trigger` to the first frame showing what the screen
// settled on before the next input: the whole frame, or (field 2) only its
// palette, which is when a fade has ended.
function response(trace, trigger, field = 1) {
  const after = trace.filter((e) => e.us >= trigger.us);
  const next = after.find((e) => e !== trigger && e.us > trigger.us && isInput(e));
  const frames = after.filter((e) => e.kind === 'frame' && (!next || e.us < next.us));
  if (frames.length === 0) return NaN;
  const settled = frames[frames.length - 1].rest[field];
  return (frames.find((e) => e.rest[field] === settled).us - trigger.us) / 1000;
}
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const median = (values) => percentile(values, 50);

const phases = new Map(
  readFileSync(`${work}/phases`, 'utf8').trim().split('\n').map((line) => {
    const [name, us] = line.split(' ');
    return [name, Number(us)];
  }),
);
const trace = readTrace(`${work}/run.trace`);
const between = (from, to) => trace.filter((e) => e.us >= phases.get(from) && e.us < phases.get(to));

const starts = readFileSync(`${work}/starts`, 'utf8').trim().split('\n').map((line) => {
  const [us, file] = line.split(' ');
  return (readTrace(file).find(isSplash).us - Number(us)) / 1000;
});

const fades = readFileSync(fadesHeader, 'utf8');
const constant = (name) => Number(fades.match(new RegExp(`${name} = ([0-9']+)`))[1].replaceAll("'", ''));
const fadeMs = (2 * constant('kFadeSteps') * constant('kFadeStepPauseUs')) / 1000;
const titleClick = between('title', 'idle').find((e) => e.kind === 'down');
// Faded in: the menu's palette is on; the pointer comes after the music has
// started.
const titleMs = response(trace, titleClick, 2);

// A page turns on the release of its button, an article opens on the press.
const pageTurns = between('storm', 'articles').filter((e) => e.kind === 'up').map((e) => response(trace, e));
const articleOpens = between('articles', 'exit').filter((e) => e.kind === 'down').map((e) => response(trace, e));
const underrunsBy = (us) => {
  const logged = trace.filter((e) => e.kind === 'underruns' && e.us < us);
  return logged.length === 0 ? 0 : Number(logged[logged.length - 1].rest[0]);
};
// A frame line ends with `early N` or `retrace N`, N its retrace period.
const earlyPerPeriod = new Map();
for (const e of between('storm', 'articles')) {
  if (e.kind !== 'frame' || e.rest[4] !== 'early') continue;
  earlyPerPeriod.set(e.rest[5], (earlyPerPeriod.get(e.rest[5]) ?? 0) + 1);
}
const mostEarly = Math.max(0, ...earlyPerPeriod.values());
const stormUnderruns = underrunsBy(phases.get('articles')) - underrunsBy(phases.get('storm'));
const totalUnderruns = Number(trace[trace.length - 1].rest[1]);
const idlePercent = Number(readFileSync(`${work}/idle_permille`, 'utf8')) / 10;
const peakMb = Number(peakKb) / 1024;

const rows = [
  ['start to the splash picture (median of 5)', median(starts), 'ms', '< 150 ms', median(starts) < 150],
  [`title click to the menu faded in (fades ${fadeMs} ms)`, titleMs, 'ms', `<= ${fadeMs + 20} ms`,
    titleMs <= fadeMs + 20],
  [`page turn, input to frame, p95 of ${pageTurns.length}`, percentile(pageTurns, 95), 'ms', '< 4 ms',
    percentile(pageTurns, 95) < 4],
  [`article open, input to frame, p95 of ${articleOpens.length}`, percentile(articleOpens, 95), 'ms',
    '< 4 ms', percentile(articleOpens, 95) < 4],
  ['most early presents in a retrace period, storm', mostEarly, '', '<= 1', mostEarly <= 1],
  ['idle CPU in the menu, music playing', idlePercent, '% of a core', '< 3 %', idlePercent < 3],
  ['peak memory (resident, high-water mark)', peakMb, 'MB', '< 64 MB', peakMb < 64],
  ['audio underruns in the page-turn storm', stormUnderruns, '', '0', stormUnderruns === 0],
];
const fixed = (value) => (Number.isInteger(value) ? String(value) : value.toFixed(1));
for (const [name, value, unit, goal, met] of rows) {
  console.log(`${name.padEnd(52)}${`${fixed(value)} ${unit}`.padStart(16)}   goal ${goal.padEnd(11)}${met ? 'met' : 'MISSED'}`);
}
console.log(`  page turns ms: median ${fixed(median(pageTurns))}, max ${fixed(Math.max(...pageTurns))}; ` +
  `article opens ms: median ${fixed(median(articleOpens))}, max ${fixed(Math.max(...articleOpens))}; ` +
  `starts ms: ${starts.map(fixed).join(', ')}; underruns in the whole run: ${totalUnderruns}; ` +
  `early presents in the storm: ${[...earlyPerPeriod.values()].reduce((a, b) => a + b, 0)}`);
