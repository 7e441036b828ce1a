// Runs node-pkware for the codec's differential tests.
//
//   node dcl_peer.mjs MODULES_DIR JOB_FILE
//
// One job a line, fields separated by tabs; one answer a line on standard
// output, "ok" or "error MESSAGE":
//   implode binary|ascii 4|5|6 INPUT OUTPUT
//   explode INPUT OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';

import { imploder, loadPkware, transform } from './pkware.mjs';

const [modulesDir, jobFile] = process.argv.slice(2);
const pkware = await loadPkware(modulesDir);

const lines = readFileSync(jobFile, 'utf8').split('\n').filter((line) => line.length > 0);
for (const line of lines) {
  const [verb, ...args] = line.split('\t');
  try {
    if (verb === 'implode') {
      const [mode, dictionary, input, output] = args;
      writeFileSync(output, await transform(pkware, imploder(pkware, mode, dictionary), readFileSync(input)));
    } else if (verb === 'explode') {
      const [input, output] = args;
      writeFileSync(output, await transform(pkware, pkware.explode(), readFileSync(input)));
    } else {
      throw new Error(`unknown job ${verb}`);
    }
    console.log('ok');
  } catch (error) {
    console.log(`error ${String(error.message ?? error).replace(/\s+/g, ' ')}`);
  }
}
