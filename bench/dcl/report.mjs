// The second half of scripts/bench-dcl.sh: per input class, runs dcl_bench
// (ours, libstorm, libdynamite and our exhaustive search) and then measures
// node-pkware on the inputs and streams that dcl_bench wrote, right after
// one another so that all see the same load on the machine, and prints them
// side by side.
//
//   node report.mjs MODULES_DIR STREAMS_DIR DCL_BENCH SECONDS
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';

import { imploder, loadPkware, transform } from '../../tests/peers/pkware.mjs';

const [modulesDir, streamsDir, dclBench, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText);
const pkware = await loadPkware(modulesDir);
const modes = ['binary', 'ascii'];
const largeDictionary = 6;

// dcl_bench's figures for one class: the medians of three repetitions.
function measureOurs(name) {
  const output = execFileSync(
    dclBench,
    [
      `--benchmark_filter=^[A-Za-z]+/[a-z-]+/${name}/`,
      '--benchmark_min_time=0.5',
      '--benchmark_repetitions=3',
      '--benchmark_report_aggregates_only=true',
      '--benchmark_format=json',
    ],
    { maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'ignore'] },
  );
  const ours = new Map();
  for (const b of JSON.parse(output.toString()).benchmarks) {
    if (b.aggregate_name === 'median') ours.set(b.run_name, b);
  }
  return ours;
}

// Runs `work` until `seconds` have passed; its rate in MB/s of `bytes` a run.
async function rateOnce(work, bytes) {
  let runs = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0;
  do {
    await work();
    runs += 1;
    elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  } while (elapsed < seconds);
  return (bytes * runs) / elapsed / 1e6;
}

// The median of three such rates, as dcl_bench reports its own.
async function rate(work, bytes) {
  const rates = [];
  for (let i = 0; i < 3; i += 1) rates.push(await rateOnce(work, bytes));
  return rates.sort((a, b) => a - b)[1];
}

const classes = readdirSync(streamsDir).sort();
const rows = [];
const encoderRows = [];
const larger = [];
for (const name of classes) {
  const ours = measureOurs(name);
  const mbPerSecond = (benchmark) => (ours.get(benchmark)?.bytes_per_second ?? NaN) / 1e6;
  const folder = path.join(streamsDir, name);
  const inputs = readdirSync(folder)
    .filter((file) => !file.endsWith('.dcl'))
    .sort()
    .map((file) => ({ file, bytes: readFileSync(path.join(folder, file)) }));
  const inputBytes = inputs.reduce((sum, input) => sum + input.bytes.length, 0);
  for (const mode of modes) {
    const streams = inputs.map((input) => readFileSync(path.join(folder, `${input.file}.${mode}.dcl`)));
    const theirsDecode = await rate(async () => {
      for (const stream of streams) await transform(pkware, pkware.explode(), stream);
    }, inputBytes);
    const oursDecode = mbPerSecond(`Explode/ours/${name}/${mode}`);
    const storm = mbPerSecond(`Explode/libstorm/${name}/${mode}`);
    const dynamite = mode === 'binary' ? mbPerSecond(`Explode/libdynamite/${name}/binary`) : NaN;
    rows.push({ name, mode, oursDecode, storm, dynamite, theirsDecode });

    let theirsBytes = 0;
    const start = process.hrtime.bigint();
    for (const [i, input] of inputs.entries()) {
      const theirs = await transform(pkware, imploder(pkware, mode, largeDictionary), input.bytes);
      theirsBytes += theirs.length;
      if (streams[i].length > theirs.length && input.bytes.length > 2) {
        larger.push(`${name}/${input.file} ${mode}: ours ${streams[i].length}, node-pkware ${theirs.length}`);
      }
    }
    const theirsEncode = inputBytes / (Number(process.hrtime.bigint() - start) / 1e9) / 1e6;
    // Run names carry the benchmark's options after the class and mode
    // ("/real_time", "/iterations:1").
    const encoder = (who) => {
      const run = `Implode/${who}/${name}/${mode}`;
      return [...ours.values()].find((b) => b.run_name === run || b.run_name.startsWith(`${run}/`));
    };
    const exhaustive = encoder('exhaustive');
    encoderRows.push({
      name,
      mode,
      inputBytes,
      oursBytes: streams.reduce((sum, stream) => sum + stream.length, 0),
      stormBytes: encoder('libstorm')?.outputBytes ?? NaN,
      optimumBytes: exhaustive?.outputBytes ?? NaN,
      theirsBytes,
      oursEncode: (encoder('ours')?.bytes_per_second ?? NaN) / 1e6,
      oneThreadEncode: (encoder('ours-one-thread')?.bytes_per_second ?? NaN) / 1e6,
      threads: encoder('ours')?.threads ?? NaN,
      stormEncode: (encoder('libstorm')?.bytes_per_second ?? NaN) / 1e6,
      theirsEncode,
    });
  }
}

const pad = (value, width) => String(value).padStart(width);
const fixed = (value, digits = 1) => (Number.isFinite(value) ? value.toFixed(digits) : '-');

console.log('Decoding, MB/s of output (our streams, 4,096-byte dictionary, through each decoder\'s stream contract)');
console.log(`${'class'.padEnd(9)}${pad('mode', 7)}${pad('ours', 9)}${pad('libstorm', 9)}${pad('libdyn.', 9)}` +
  `${pad('node-pk.', 9)}${pad('x libstorm', 11)}${pad('x libdyn.', 11)}${pad('x node-pk.', 11)}`);
for (const r of rows) {
  console.log(`${r.name.padEnd(9)}${pad(r.mode, 7)}${pad(fixed(r.oursDecode), 9)}${pad(fixed(r.storm), 9)}` +
    `${pad(fixed(r.dynamite), 9)}${pad(fixed(r.theirsDecode), 9)}${pad(fixed(r.oursDecode / r.storm, 2), 11)}` +
    `${pad(fixed(r.oursDecode / r.dynamite), 11)}${pad(fixed(r.oursDecode / r.theirsDecode), 11)}`);
}

const threads = encoderRows[0]?.threads ?? NaN;
console.log(`\nEncoding, 4,096-byte dictionary: output bytes and MB/s of input ("optimum": our exhaustive search; ` +
  `"ours" with ${threads} search threads, "1 thread" with one)`);
console.log(`${'class'.padEnd(9)}${pad('mode', 7)}${pad('input', 10)}${pad('ours', 10)}${pad('libstorm', 10)}` +
  `${pad('optimum', 10)}${pad('node-pk.', 10)}${pad('x storm', 8)}${pad('x opt.', 8)}${pad('x node', 7)}` +
  `${pad('ours MB/s', 10)}${pad('storm', 8)}${pad('x storm', 8)}${pad('node', 7)}${pad('1 thread', 9)}${pad('x storm', 8)}`);
const totals = new Map();
const row = (name, mode, r, speeds) =>
  `${name.padEnd(9)}${pad(mode, 7)}${pad(r.input, 10)}${pad(r.ours, 10)}${pad(r.storm, 10)}${pad(r.optimum, 10)}` +
  `${pad(r.theirs, 10)}${pad(fixed(r.ours / r.storm, 3), 8)}${pad(fixed(r.ours / r.optimum, 4), 8)}` +
  `${pad(fixed(r.ours / r.theirs, 3), 7)}${pad(fixed(speeds.ours), 10)}${pad(fixed(speeds.storm), 8)}` +
  `${pad(fixed(speeds.ours / speeds.storm, 2), 8)}${pad(fixed(speeds.theirs), 7)}` +
  `${pad(fixed(speeds.oneThread), 9)}${pad(fixed(speeds.oneThread / speeds.storm, 2), 8)}`;
for (const r of encoderRows) {
  const sizes = { input: r.inputBytes, ours: r.oursBytes, storm: r.stormBytes, optimum: r.optimumBytes, theirs: r.theirsBytes };
  const speeds = { ours: r.oursEncode, storm: r.stormEncode, theirs: r.theirsEncode, oneThread: r.oneThreadEncode };
  console.log(row(r.name, r.mode, sizes, speeds));
  for (const key of [r.mode, 'both']) {
    const t = totals.get(key) ??
      { input: 0, ours: 0, storm: 0, optimum: 0, theirs: 0, oursSeconds: 0, stormSeconds: 0, oneThreadSeconds: 0 };
    for (const field of ['input', 'ours', 'storm', 'optimum', 'theirs']) t[field] += sizes[field];
    t.oursSeconds += r.inputBytes / 1e6 / r.oursEncode;
    t.stormSeconds += r.inputBytes / 1e6 / r.stormEncode;
    t.oneThreadSeconds += r.inputBytes / 1e6 / r.oneThreadEncode;
    totals.set(key, t);
  }
}
for (const [key, t] of totals) {
  const seconds = (s) => t.input / 1e6 / s;
  console.log(row('total', key, t,
    { ours: seconds(t.oursSeconds), storm: seconds(t.stormSeconds), theirs: NaN, oneThread: seconds(t.oneThreadSeconds) }));
}
console.log(larger.length === 0 ? '\nOurs is nowhere larger than node-pkware\'s.' : `\nLarger than node-pkware's:\n${larger.join('\n')}`);
