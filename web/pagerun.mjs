// Runs gradetable.wasm through the page's own WASI (web/wasi.js), as the
// page runs it, on the input.txt and output.txt of the current folder:
// the files go into the page's folder in memory, the table and the
// messages come out on this process's streams, output.txt as the run left
// it is written back, and the module's exit status is this one's.  Held
// beside the console program, it shows that the page gives its bytes.
//
//   node web/pagerun.mjs gradetable.wasm
import { existsSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const { runmodule } = createRequire(import.meta.url)('./wasi.js');
const files = new Map();
// The page's folder holds files alone: anything else here is left out.
for (const name of ['input.txt', 'output.txt'])
    if (existsSync(name) && statSync(name).isFile())
        files.set(name, new Uint8Array(readFileSync(name)));
const module = new WebAssembly.Module(readFileSync(process.argv[2]));
const run = runmodule(module, files);
process.stdout.write(run.stdout);
process.stderr.write(run.stderr);
if (run.files.has('output.txt'))
    writeFileSync('output.txt', run.files.get('output.txt'));
else if (files.has('output.txt'))
    rmSync('output.txt');
process.exitCode = run.status;
