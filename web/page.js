// The page: the teacher's input.txt, from a file or typed, run through
// gradetable.wasm (web/wasi.js), and what the run gives shown as a table,
// a list of messages each tied to its spot in a view of the file, the
// console's own text, and output.txt to save.  Every text that comes from
// the file or the run goes into the page as text, never as markup.
'use strict';

// The sentences that tell the teacher to write a word otherwise, from the
// program's catalogue: each a pattern whose groups are the word as quoted
// and the word to write in its place.
const fixsentences = [/* @FIXSENTENCES@ */].map((source) => new RegExp(source, 'u'));

const element = (id) => document.getElementById(id);
const made = (tag, text, classname) => {
    const e = document.createElement(tag);
    if (text !== undefined)
        e.textContent = text;
    if (classname !== undefined)
        e.className = classname;
    return e;
};
const decoded = (bytes) => new TextDecoder().decode(bytes);

let compiled;
let saved;

// The module, kept in the page compressed and in base64.
async function loadmodule() {
    const text = element('module').textContent.trim();
    const packed = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compile(await new Response(stream).arrayBuffer());
}

// input.txt's lines as the program counts them: a line feed ends a line,
// or in a file with none, a carriage return; a byte order mark is not in
// the first line's columns.  Each line is its bytes, its end left out.
function linesof(bytes) {
    const start = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
    const end = bytes.includes(0x0a, start) ? 0x0a : 0x0d;
    const lines = [];
    let from = start;
    for (let i = start; i <= bytes.length; ++i)
        if (i === bytes.length || bytes[i] === end) {
            let to = i;
            if (end === 0x0a && to > from && bytes[to - 1] === 0x0d)
                to -= 1;
            if (i < bytes.length || from < i)
                lines.push(bytes.subarray(from, to));
            from = i + 1;
        }
    return lines;
}

// A message line of standard error: its place in input.txt, if it names
// one, and its words after "gradetable: ".
function messageof(line) {
    const text = line.replace(/^gradetable: /, '');
    const place = /^input\.txt:(\d+)(?::(\d+))?: /.exec(text);
    return {
        text,
        line: place ? Number(place[1]) : 0,
        column: place && place[2] ? Number(place[2]) : 0,
    };
}

// The word at a spot: from its byte to the next blank or the line's end.
function wordat(line, column) {
    let end = column - 1;
    while (end < line.length && line[end] !== 0x20 && line[end] !== 0x09)
        ++end;
    return line.subarray(column - 1, Math.max(end, column));
}

// The edit a message tells, where the word it quotes is the word at its
// spot as the file holds it; none otherwise, rather than a wrong one.
function editof(message, lines) {
    for (const sentence of fixsentences) {
        const found = sentence.exec(message.text);
        if (!found)
            continue;
        const line = lines[message.line - 1];
        if (line === undefined || message.column < 1)
            return null;
        const word = decoded(wordat(line, message.column));
        return word === found.groups.word ? { from: word, to: found.groups.fix } : null;
    }
    return null;
}

function showtable(stdout) {
    const body = element('table').tBodies[0];
    const foot = element('table').tFoot;
    body.replaceChildren();
    foot.replaceChildren();
    const rows = decoded(stdout).replace(/^X*/, '').split('\n').filter((row) => row !== '');
    rows.forEach((row, i) => {
        const cells = row.trim().split(' ');
        const tr = made('tr');
        const summary = i === rows.length - 1;
        tr.append(made('th', summary ? 'Averages' : cells[0]));
        tr.firstChild.scope = 'row';
        for (const cell of cells.slice(1))
            tr.append(made('td', cell));
        (summary ? foot : body).append(tr);
    });
    element('table').hidden = rows.length === 0;
}

function verdictof(status, shown) {
    if (status === 0)
        return ['clean', 'A clean run: the table is complete, and output.txt is ready to save.'];
    if (status === 1 && shown)
        return ['problem', 'Your file has a mistake, told below. The table was completed with ' +
                           'what could be read, and output.txt is ready to save.'];
    return ['failed', 'The table could not be completed or saved: see below.'];
}

function showlines(lines, named) {
    const list = element('lines');
    list.replaceChildren();
    const most = 2000;
    lines.forEach((line, i) => {
        const number = i + 1;
        if (number > most && !named.has(number))
            return;
        const item = made('li');
        item.id = `line-${number}`;
        item.tabIndex = -1;
        item.append(made('span', String(number), 'number'));
        const code = made('code');
        const columns = named.get(number);
        if (columns === undefined) {
            code.textContent = decoded(line);
        } else {
            item.classList.add('named');
            let from = 0;
            for (const column of [...columns].sort((a, b) => a - b)) {
                if (column < 1 || column - 1 < from || column - 1 > line.length)
                    continue;
                const word = wordat(line, column);
                code.append(decoded(line.subarray(from, column - 1)));
                const mark = made('mark', decoded(word) || ' ');
                mark.id = `spot-${number}-${column}`;
                code.append(mark);
                from = column - 1 + word.length;
            }
            code.append(decoded(line.subarray(from)));
        }
        item.append(code);
        list.append(item);
    });
    const more = element('more');
    more.hidden = lines.length <= most;
    more.textContent = `Only the first ${most} lines are shown, and every line with a mistake.`;
}

function showmessages(stderr, lines) {
    const list = element('messages');
    list.replaceChildren();
    const named = new Map();
    const messages = decoded(stderr).split('\n').filter((line) => line !== '').map(messageof);
    for (const message of messages) {
        const item = made('li');
        if (message.line > 0) {
            const link = made('a', message.text);
            link.href = `#line-${message.line}`;
            link.addEventListener('click', (event) => {
                event.preventDefault();
                const target = element(`line-${message.line}`);
                if (target === null)
                    return;
                document.querySelectorAll('.lines li.shown').forEach((e) => e.classList.remove('shown'));
                target.classList.add('shown');
                target.scrollIntoView({ block: 'center' });
                target.focus();
            });
            item.append(link);
            if (!named.has(message.line))
                named.set(message.line, new Set());
            if (message.column > 0)
                named.get(message.line).add(message.column);
        } else {
            item.append(made('span', message.text));
        }
        const edit = editof(message, lines);
        if (edit !== null) {
            const change = made('p', 'The change: ', 'edit');
            change.append(made('del', edit.from), ' becomes ', made('ins', edit.to));
            item.append(change);
        }
        list.append(item);
    }
    if (messages.length === 0) {
        const item = made('li');
        item.append(made('span', 'Nothing: the file is as it should be.'));
        list.append(item);
    }
    return named;
}

function show(run, input, source) {
    const lines = linesof(input);
    const output = run.files.get('output.txt');
    saved = output;
    element('source').textContent = source;
    showtable(run.stdout);
    const named = showmessages(run.stderr, lines);
    const counted = element('messages').querySelectorAll('li').length;
    const [kind, words] = verdictof(run.status, run.stdout.length > 0);
    const verdict = element('verdict');
    verdict.className = kind;
    verdict.textContent = run.status === 0 ? words : `${words} Messages: ${counted}.`;
    element('console').textContent = decoded(run.stdout);
    showlines(lines, named);
    element('save').disabled = output === undefined;
    element('result').hidden = false;
}

function complete(input, source) {
    element('failure').hidden = true;
    try {
        performance.mark('run-start');
        const run = runmodule(compiled, new Map([['input.txt', input]]));
        show(run, input, source);
        performance.measure('gradetable run', 'run-start');
    } catch (error) {
        element('failure').textContent = `The program stopped: ${error}`;
        element('failure').hidden = false;
    }
}

async function completefile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    complete(bytes, `Read from ${file.name}, ${bytes.length} bytes.`);
}

function save() {
    const ends = document.querySelector('input[name="ends"]:checked').value;
    let bytes = saved;
    if (ends === 'crlf') {
        const lf = bytes.filter((b) => b === 0x0a).length;
        const crlf = new Uint8Array(bytes.length + lf);
        let at = 0;
        for (const b of bytes) {
            if (b === 0x0a)
                crlf[at++] = 0x0d;
            crlf[at++] = b;
        }
        bytes = crlf;
    }
    const link = made('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = 'output.txt';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

async function start() {
    const buttons = [element('complete'), element('file')];
    buttons.forEach((b) => { b.disabled = true; });
    compiled = await loadmodule();
    buttons.forEach((b) => { b.disabled = false; });
    element('file').addEventListener('change', (event) => {
        if (event.target.files.length > 0)
            completefile(event.target.files[0]);
    });
    element('complete').addEventListener('click', () => {
        complete(new TextEncoder().encode(element('grades').value), 'Read from the box above.');
    });
    const drop = element('drop');
    drop.addEventListener('dragover', (event) => {
        event.preventDefault();
        drop.classList.add('over');
    });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', (event) => {
        event.preventDefault();
        drop.classList.remove('over');
        if (event.dataTransfer.files.length > 0)
            completefile(event.dataTransfer.files[0]);
    });
    element('save').addEventListener('click', save);
    document.body.dataset.ready = 'yes';
}

start().catch((error) => {
    element('failure').textContent = `This browser cannot run the page: ${error}`;
    element('failure').hidden = false;
});
