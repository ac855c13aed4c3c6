// Makes gradetable.html, one file that holds all it needs: the page
// (page.html, page.css, page.js), the browser's WASI (wasi.js), and
// gradetable.wasm compressed, in base64.  Its Content-Security-Policy
// allows its own script and style alone, by their hashes, and no request
// of any kind.  The same inputs make the same bytes.
//
//   node web/makepage.mjs MODULE CATALOGUE VERSION OUTPUT
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

const [modulepath, cataloguepath, version, outputpath] = process.argv.slice(2);
const here = new URL('.', import.meta.url);
const source = (name) => readFileSync(new URL(name, here), 'utf8');

// A sentence whose change holds only where the teacher meant it so: a
// letter alone that may stand for a digit, or be a letter grade.  Its
// change is the teacher's to judge, and the page shows none.
const hedged = new Set(['letteralone']);

// The catalogue's sentences that name a word to write ({FIX}), each as a
// pattern of the message line that it makes.
function fixsentences(catalogue) {
    const rows = catalogue.matchAll(/^MESSAGE\((\w+),((?:\s*"(?:[^"\\]|\\.)*")+)\)/gm);
    const patterns = [];
    for (const [, kind, literals] of rows) {
        if (hedged.has(kind))
            continue;
        const sentence = [...literals.matchAll(/"((?:[^"\\]|\\.)*)"/g)]
            .map(([, text]) => text.replace(/\\(.)/g, '$1')).join('');
        if (!sentence.includes('{FIX}'))
            continue;
        const pattern = sentence.split(/(\{[^}]*\})/).map((part) => {
            if (part === '{input}') return 'input\\.txt';
            if (part === '{L}' || part === '{C}') return '\\d+';
            if (part === '{WORD}') return '(?<word>.*?)';
            if (part === '{FIX}') return '(?<fix>.+?)';
            if (/^\{.*\}$/.test(part)) return '.*?';
            return part.replace(/[.*+?^${}()|[\]\\\/]/g, '\\$&');
        }).join('');
        patterns.push(`^${pattern}$`);
    }
    if (patterns.length === 0)
        throw new Error(`${cataloguepath}: no sentence names a word to write`);
    return patterns;
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const patterns = fixsentences(readFileSync(cataloguepath, 'utf8'));
const script = source('wasi.js') + '\n' +
    source('page.js').replace('/* @FIXSENTENCES@ */', () => patterns.map((p) => JSON.stringify(p)).join(',\n    '));
const style = source('page.css');
const policy = ["default-src 'none'", `script-src ${hash(script)} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)}`, 'img-src data:', "base-uri 'none'", "form-action 'none'",
    "require-trusted-types-for 'script'", "trusted-types 'none'"].join('; ');
const packed = gzipSync(readFileSync(modulepath), { level: 9 }).toString('base64');
const fill = { POLICY: policy, STYLE: style, SCRIPT: script, MODULE: packed, VERSION: version };
const page = source('page.html').replace(/@(POLICY|STYLE|SCRIPT|MODULE|VERSION)@/g, (_, name) => fill[name]);
writeFileSync(outputpath, page);
