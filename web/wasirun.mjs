// Runs gradetable.wasm as the console program runs: in the current
// folder, with the arguments given after the module, standard input,
// output and error those of this process, and the module's exit status as
// this one's.  The module reaches the files as this process does, from
// "/", and starts in the current folder, which PWD names to it.
//
//   node --no-warnings web/wasirun.mjs gradetable.wasm [ARGUMENT...]
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

const [modulepath, ...args] = process.argv.slice(2);
const wasi = new WASI({
    version: 'preview1',
    args: ['gradetable', ...args],
    env: { PWD: process.cwd() },
    preopens: { '/': '/' },
    returnOnExit: true,
});
const module = await WebAssembly.compile(readFileSync(modulepath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
