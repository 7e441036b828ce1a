// node-pkware through its stream API, as the differential tests and the
// benchmark use it.
import path from 'node:path';
import { Readable, Writable } from 'node:stream';
import { pipeline } from 'node:stream/promises';
import { pathToFileURL } from 'node:url';

export async function loadPkware(modulesDir) {
  return import(pathToFileURL(path.join(modulesDir, 'node-pkware', 'dist', 'index.js')).href);
}

// Feeds the input in chunks of 64 KB, as a file stream would (an empty input
// as one empty chunk, without which node-pkware writes nothing at all), and
// collects the output chunks itself (stream.toBuffer hands back its whole
// buffer).
export async function transform(pkware, handler, input) {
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

// mode 'binary' or 'ascii', dictionary 4, 5 or 6.
export function imploder(pkware, mode, dictionary) {
  const compression = mode === 'ascii' ? pkware.Compression.Ascii : pkware.Compression.Binary;
  return pkware.implode(compression, Number(dictionary));
}
