// Opens gradetable.html in headless Chromium, from a file:// URL and from
// a server on the loopback address, and gives it the example and every
// file of the reader's rows.  For each, the page must show what the
// console program shows for it: the table's cells, every message whole,
// the console's own text and the verdict of its exit status; and save the
// bytes of its output.txt, in LF or in CR LF.  The page must make no
// request: any one fails the test.  It leaves a screenshot of the page on
// the example with one mistake, and prints what a run of the example
// takes in the page.
//
//   node web/test/pagetest.mjs PAGE PROGRAM UNIT_TESTS SCREENSHOT
//
// PAGE is gradetable.html; PROGRAM the console program for this machine;
// UNIT_TESTS the unit tests, which write the reader's rows' inputs
// (GRADETABLE_ROW_INPUTS); SCREENSHOT the PNG to write.  Chromium is the
// one on PATH, or CHROMIUM.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [pagepath, program, unittests, screenshot] = process.argv.slice(2).map((p) => resolve(p));
const rowsfolder = mkdtempSync(join(tmpdir(), 'pagetest-rows-'));
execFileSync(unittests, ['--gtest_filter=rowinputs.*'],
             { env: { ...process.env, GRADETABLE_ROW_INPUTS: rowsfolder }, stdio: 'ignore' });
const failures = [];
const fail = (what) => {
    failures.push(what);
    console.error(`pagetest: ${what}`);
};

// The page, whole: at most 300 KB.
const pagebytes = readFileSync(pagepath);
if (pagebytes.length > 300 * 1000)
    fail(`${pagepath} is ${pagebytes.length} bytes, more than 300 KB`);

// What the console program does with an input, run in a folder of its own.
function consolerun(input) {
    const folder = mkdtempSync(join(tmpdir(), 'pagetest-'));
    writeFileSync(join(folder, 'input.txt'), input);
    const run = spawnSync(program, [], { cwd: folder });
    const output = join(folder, 'output.txt');
    const result = {
        stdout: run.stdout.toString('utf8'),
        stderr: run.stderr.toString('utf8'),
        status: run.status,
        output: existsSync(output) ? readFileSync(output) : null,
    };
    rmSync(folder, { recursive: true });
    return result;
}

const example = readFileSync(new URL('../../examples/input.txt', import.meta.url));
// Markup in a word, which the page must show as the text it is.
const markup = Buffer.from(example.toString('utf8').replace('85 75', '<b>85</b> <img src=x onerror=alert(1)>'));
const inputs = [['the example', example], ['markup in the words', markup]];
for (const name of readdirSync(rowsfolder).sort((a, b) => a.localeCompare(b, 'en', { numeric: true })))
    inputs.push([`row ${name}`, readFileSync(join(rowsfolder, name))]);

// What the page shows, read back as text.
async function shown(page) {
    return page.evaluate(() => {
        const cells = (rows) => [...rows].map((tr) => [...tr.cells].map((c) => c.textContent));
        const table = document.getElementById('table');
        return {
            body: cells(table.tBodies[0].rows),
            foot: cells(table.tFoot.rows),
            messages: [...document.querySelectorAll('#messages > li > :first-child')].map((e) => e.textContent),
            console: document.getElementById('console').textContent,
            verdict: document.getElementById('verdict').className,
            saveable: !document.getElementById('save').disabled,
            failure: document.getElementById('failure').hidden ? '' : document.getElementById('failure').textContent,
        };
    });
}

// The table and the messages that the console's run gives, as the page
// should show them.
function expected(run) {
    const rows = run.stdout.replace(/^X*/, '').split('\n').filter((r) => r !== '').map((r) => r.trim().split(' '));
    const foot = rows.length > 0 ? [['Averages', ...rows[rows.length - 1].slice(1)]] : [];
    const messages = run.stderr.split('\n').filter((l) => l !== '').map((l) => l.replace(/^gradetable: /, ''));
    return {
        body: rows.slice(0, -1),
        foot,
        messages: messages.length > 0 ? messages : ['Nothing: the file is as it should be.'],
        console: run.stdout,
        verdict: run.status === 0 ? 'clean' : run.status === 1 && run.stdout !== '' ? 'problem' : 'failed',
        saveable: run.output !== null,
        failure: '',
    };
}

// Where a message's spot is marked, and the change shown under it: for
// each file, the message at LINE:COLUMN, the text of its mark, and its
// change, or null where the page must show none.
const rest = '3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n';
const spots = [
    ['a byte order mark before line 1', `\ufeff1 9O 80 70 60\n2 85 75 65 55\n${rest}`, 1, 3, '9O', '9O becomes 90'],
    ['CR LF', `1 90 80 70 60\r\n2 85,5 75 65 55\r\n${rest.replace(/\n/g, '\r\n')}`, 2, 3, '85,5', '85,5 becomes 85.5'],
    ['CR alone', `1 90 80 70 60\r2 85,5 75 65 55\r${rest.replace(/\n/g, '\r')}`, 2, 3, '85,5', '85,5 becomes 85.5'],
    ['a vertical tab after the word', `1 90 80 70 60\n2 85,5\v75 65 55\n${rest}`, 2, 3, '85,5', '85,5 becomes 85.5'],
    ['tabs between the words', `1 90 80 70 60\n2\t85,5\t75\t65\t55\n${rest}`, 2, 3, '85,5', '85,5 becomes 85.5'],
    ['UTF-8 in the word', `1 90 80 70 60\n2 8\u00bd 75 65 55\n${rest}`, 2, 3, '8\u00bd', '8\u00bd becomes 8.5'],
    ['a letter alone, which may be a grade', `1 90 80 70 60\n2 85 75 65 55\n3 100 S 80 70\n${rest.slice(15)}`, 3, 7, 'S', null],
    ['a mark that turns the text', `1 90 80 70 60\n2 85\u202e 75 65 55\n${rest}`, 2, 3, '85[U+202E]', null],
    ['300 blanks before the word', `1 90 80 70 60\n2${' '.repeat(300)}85,5 75 65 55\n${rest}`, 2, 302, '85,5', '85,5 becomes 85.5'],
    ['a filler that does not show', `1 9\u31640 80 70 60\n2 85 75 65 55\n${rest}`, 1, 3, '9[U+3164]0', null],
    ['a name written right to left', `1 90 80 70 60\n2 85 75 65 55\n\u05e9\u05dc\u05d5\u05dd 100 90 80 70\n${rest.slice(15)}`,
     3, 1, '\u05e9\u05dc\u05d5\u05dd', null],
    ['a note, no mistake', `12345678 90 80 70 60\n2 85 75 65 55\n${rest}`, 1, 1, '12345678', null],
];

// The marks of every message that quotes the word at its spot as the file
// holds it (no escape, not cut short, not a number cut out of its word):
// each must mark that word, as the page shows text that does not show.
async function marksquoted(page) {
    return page.evaluate(() => {
        const wrong = [];
        for (const link of document.querySelectorAll('#messages a')) {
            const found = /^input\.txt:(\d+):(\d+): '(.*?)'[ :]/.exec(link.textContent);
            if (!found || /\\|\.\.\.$/.test(found[3]) || / is out of range/.test(link.textContent))
                continue;
            const mark = document.getElementById(`spot-${found[1]}-${found[2]}`);
            const quoted = visible(link.textContent.slice(found[0].indexOf("'")));
            if (mark !== null && !quoted.startsWith(`'${mark.textContent}'`))
                wrong.push(`${found[1]}:${found[2]} marks '${mark.textContent}', quotes '${found[3]}'`);
        }
        return wrong;
    });
}

async function give(page, input) {
    await page.evaluate(() => { document.getElementById('result').hidden = true; });
    await page.setInputFiles('#file', { name: 'input.txt', mimeType: 'text/plain', buffer: input });
    await page.waitForSelector('#result:not([hidden]), #failure:not([hidden])');
}

async function saved(page, ends) {
    await page.check(`input[name="ends"][value="${ends}"]`);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    const file = await download.path();
    return readFileSync(file);
}

function same(what, got, want) {
    const a = JSON.stringify(got);
    const b = JSON.stringify(want);
    if (a !== b)
        fail(`${what}:\n  page:    ${a.slice(0, 600)}\n  console: ${b.slice(0, 600)}`);
}

async function trypage(browser, url, where) {
    const context = await browser.newContext({ acceptDownloads: true });
    const page = await context.newPage();
    const requests = [];
    context.on('request', (request) => {
        const address = request.url();
        if (address !== url && !address.startsWith('blob:') && !address.startsWith('data:'))
            requests.push(address);
    });
    page.on('pageerror', (error) => fail(`${where}: the page failed: ${error}`));
    // A request that the policy refused was still one that the page made.
    page.on('console', (message) => {
        if (/Content Security Policy/i.test(message.text()))
            requests.push(`refused by the policy: ${message.text()}`);
    });
    await page.goto(url);
    await page.waitForSelector('body[data-ready="yes"]');
    const ready = await page.evaluate(() => performance.getEntriesByName('gradetable ready')[0].startTime);
    console.log(`pagetest: ${where}: the page is ready ${ready.toFixed(0)} ms after it starts to load`);

    for (const [name, input] of inputs) {
        const run = consolerun(input);
        await give(page, input);
        same(`${where}, ${name}`, await shown(page), expected(run));
        same(`${where}, ${name}: the marks`, await marksquoted(page), []);
        if (name === 'the example' && run.output !== null) {
            same(`${where}, ${name}: output.txt in LF`, [...await saved(page, 'lf')], [...run.output]);
            const crlf = Buffer.from(run.output.toString('latin1').replace(/\n/g, '\r\n'), 'latin1');
            same(`${where}, ${name}: output.txt in CR LF`, [...await saved(page, 'crlf')], [...crlf]);
        }
    }

    for (const [name, text, line, column, mark, change] of spots) {
        await give(page, Buffer.from(text));
        const got = await page.evaluate(([line, column]) => {
            const item = [...document.querySelectorAll('#messages > li')]
                .find((li) => li.textContent.startsWith(`input.txt:${line}:${column}: `));
            const spot = document.getElementById(`spot-${line}-${column}`);
            // The line's words and marks stand left to right in the order of the file.
            const lefts = [...document.querySelectorAll(`#line-${line} code > .word, #line-${line} code > mark`)]
                .map((e) => e.getBoundingClientRect().left);
            const listed = document.getElementById(`line-${line}`);
            return { message: item !== undefined, mark: spot?.textContent ?? null,
                     change: item?.querySelector('.edit')?.textContent ?? null,
                     inorder: lefts.every((left, i) => i === 0 || left > lefts[i - 1]),
                     said: item?.textContent.includes(': note: ') ?
                         [listed.classList.contains('named'), /a note at column/.test(listed.getAttribute('aria-label'))] : null };
        }, [line, column]);
        same(`${where}, ${name}`, got,
             { message: true, mark, change: change === null ? null : `The change: ${change}`, inorder: true,
               said: name.startsWith('a note') ? [false, true] : null });
        // Followed, a message brings its spot into view.
        await page.click(`#messages a[href="#line-${line}"]`);
        const inview = await page.evaluate(([line, column]) => {
            const box = document.getElementById(`spot-${line}-${column}`).getBoundingClientRect();
            return box.left >= 0 && box.right <= innerWidth && box.top >= 0 && box.bottom <= innerHeight;
        }, [line, column]);
        same(`${where}, ${name}: its spot in view once followed`, inview, true);
    }

    // The file mended and chosen again from the same place reads again; of
    // two choices, the later is shown; a file that cannot be read says so.
    const folder = mkdtempSync(join(tmpdir(), 'pagetest-file-'));
    const chosen = join(folder, 'input.txt');
    writeFileSync(chosen, Buffer.from(example.toString('utf8').replace('85 75', '85,5 75')));
    await page.setInputFiles('#file', chosen);
    await page.waitForSelector('#verdict.problem');
    writeFileSync(chosen, example);
    await page.setInputFiles('#file', chosen);
    await page.waitForSelector('#verdict.clean', { timeout: 5000 }).catch(() => fail(`${where}: input.txt chosen again, mended, is not read again`));
    rmSync(folder, { recursive: true });
    // Of two files, the first read to its end (or failing) only after the
    // second: the second is shown.
    for (const late of ['read', 'failed']) {
        const shownlast = await page.evaluate(async ([late, text]) => {
            let finish;
            const first = completefile({ name: 'first.txt', arrayBuffer: () => new Promise((done, failed) => {
                finish = late === 'read' ? () => done(new ArrayBuffer(8)) : () => failed(new Error('gone'));
            }) });
            await completefile({ name: 'input.txt', arrayBuffer: async () => new TextEncoder().encode(text).buffer });
            finish();
            await first;
            return [document.getElementById('source').textContent, document.getElementById('failure').hidden,
                    document.getElementById('result').hidden];
        }, [late, example.toString('utf8')]);
        same(`${where}, a first file ${late} after a second: the one shown`, shownlast,
             [`Read from input.txt, ${example.length} bytes.`, true, false]);
    }
    const unread = await page.evaluate(async () => {
        await completefile({ name: 'gone.txt', arrayBuffer: () => Promise.reject(new Error('gone')) });
        return { failure: document.getElementById('failure').textContent,
                 result: !document.getElementById('result').hidden };
    });
    same(`${where}, a file that cannot be read`, unread,
         { failure: 'gone.txt could not be read: choose it again, or a copy of it.', result: false });

    // Typed, with the keyboard alone: the box, then the button.
    await page.focus('#grades');
    await page.keyboard.insertText(example.toString('utf8'));
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#result:not([hidden])');
    same(`${where}, the example typed`, await shown(page), expected(consolerun(example)));

    // A run of the example, as the page times it, the fastest of ten.
    let fastest = Infinity;
    for (let i = 0; i < 10; ++i) {
        await give(page, example);
        fastest = Math.min(fastest, await page.evaluate(() =>
            performance.getEntriesByName('gradetable run').pop().duration));
    }
    console.log(`pagetest: ${where}: a run of the example takes ${fastest.toFixed(1)} ms in the page`);

    // One mistake, its edit shown, and the picture.
    const mistake = Buffer.from(example.toString('utf8').replace('85 75', '85,5 75'));
    await give(page, mistake);
    const edit = await page.evaluate(() => document.querySelector('#messages .edit')?.textContent ?? '');
    same(`${where}, the example with 85,5: its edit`, edit, 'The change: 85,5 becomes 85.5');
    if (screenshot !== undefined && where === 'file://') {
        await page.waitForFunction(() => document.getElementById('verdict').textContent.startsWith('Your file has a mistake'));
        await page.setViewportSize({ width: 900, height: 1300 });
        await page.screenshot({ path: screenshot, fullPage: true });
    }
    if (requests.length > 0)
        fail(`${where}: the page made ${requests.length} requests: ${requests.slice(0, 5).join(', ')}`);
    await context.close();
}

const server = createServer((request, response) => {
    if (request.url === '/gradetable.html') {
        response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
        response.end(pagebytes);
    } else {
        response.writeHead(404);
        response.end();
    }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const { port } = server.address();

const found = process.env.CHROMIUM ??
    execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({
    executablePath: found,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
});
try {
    await trypage(browser, pathToFileURL(pagepath).href, 'file://');
    await trypage(browser, `http://127.0.0.1:${port}/gradetable.html`, 'the loopback server');
} finally {
    await browser.close();
    server.close();
    rmSync(rowsfolder, { recursive: true });
}
if (failures.length > 0) {
    console.error(`pagetest: ${failures.length} failures`);
    process.exit(1);
}
console.log(`pagetest: ${inputs.length} inputs, from file:// and from the loopback server: ` +
            `the page shows and saves what the console program does; ${pagebytes.length} bytes, no request`);
