// Runs node-pkware for the codec's differential tests and benchmark.
//
//   node dcl_peer.mjs MODULES_DIR jobs JOB_FILE
//     one job a line, one answer a line on standard output ("ok" or "error ..."):
//       implode binary|ascii 4|5|6 INPUT OUTPUT
//       explode INPUT OUTPUT
//   node dcl_peer.mjs MODULES_DIR bench-explode INPUT SECONDS
//   node dcl_peer.mjs MODULES_DIR bench-implode binary|ascii 4|5|6 INPUT SECONDS
//     print one JSON line: bytes out per run and MB/s of decoded (or input) bytes.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Readable, Writable } from 'node:stream';
import { pipeline } from 'node:stream/promises';
import { pathToFileURL } from 'node:url';

const [modulesDir, command, ...rest] = process.argv.slice(2);
const pkware = await import(pathToFileURL(path.join(modulesDir, 'node-pkware', 'dist', 'index.js')).href);

// Feeds the input in chunks of 64 KB, as a file stream would (an empty input
// as one empty chunk, without which node-pkware writes nothing at all), and
// collects the output chunks itself (stream.toBuffer hands back its whole
// buffer).
async function transform(handler, input) {
  const chunks = [];
  const source = Readable.from(
    (function* () {
      if (input.length === 0) yield input;
      for (let i = 0; i < input.length; i += 65536) yield input.subarray(i, i + 65536);
    })(),
  );
  const sink = new Writable({
    write(chunk, _encoding, done) {
      chunks.push(chunk);
      done();
    },
  });
  await pipeline(source, pkware.stream.through(handler), sink);
  return Buffer.concat(chunks);
}

function imploder(mode, dictionary) {
  const compression = mode === 'ascii' ? pkware.Compression.Ascii : pkware.Compression.Binary;
  return pkware.implode(compression, Number(dictionary));
}

async function runJobs(jobFile) {
  const lines = readFileSync(jobFile, 'utf8').split('\n').filter((line) => line.length > 0);
  for (const line of lines) {
    const [verb, ...args] = line.split('\t');
    try {
      if (verb === 'implode') {
        const [mode, dictionary, input, output] = args;
        writeFileSync(output, await transform(imploder(mode, dictionary), readFileSync(input)));
      } else if (verb === 'explode') {
        const [input, output] = args;
        writeFileSync(output, await transform(pkware.explode(), readFileSync(input)));
      } else {
        throw new Error(`unknown job ${verb}`);
      }
      console.log('ok');
    } catch (error) {
      console.log(`error ${String(error.message ?? error).replace(/\s+/g, ' ')}`);
    }
  }
}

async function bench(makeHandler, input, seconds, countBytes) {
  let runs = 0;
  let output;
  const start = process.hrtime.bigint();
  let elapsed = 0;
  do {
    output = await transform(makeHandler(), input);
    runs += 1;
    elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  } while (elapsed < seconds);
  const bytes = countBytes(output);
  console.log(JSON.stringify({ outputBytes: output.length, mbPerSecond: (bytes * runs) / elapsed / 1e6, runs }));
}

if (command === 'jobs') {
  await runJobs(rest[0]);
} else if (command === 'bench-explode') {
  const [input, seconds] = rest;
  await bench(() => pkware.explode(), readFileSync(input), Number(seconds), (output) => output.length);
} else if (command === 'bench-implode') {
  const [mode, dictionary, input, seconds] = rest;
  const data = readFileSync(input);
  await bench(() => imploder(mode, dictionary), data, Number(seconds), () => data.length);
} else {
  console.error('usage: dcl_peer.mjs MODULES_DIR jobs|bench-explode|bench-implode ...');
  process.exit(2);
}
