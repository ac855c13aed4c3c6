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
let latest = 0;  // the run whose result is shown: a later choice wins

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
    const end = bytes.indexOf(0x0a, start) >= 0 ? 0x0a : 0x0d;
    const lines = [];
    for (let from = start; from < bytes.length;) {
        let at = bytes.indexOf(end, from);
        if (at < 0)
            at = bytes.length;
        const to = end === 0x0a && at > from && bytes[at - 1] === 0x0d ? at - 1 : at;
        lines.push(bytes.subarray(from, to));
        from = at + 1;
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
        note: place !== null && text.startsWith('note: ', place[0].length),
    };
}

// The bytes that end a word, as the program reads them: white space in
// the C locale.
const spacebytes = new Set([0x20, 0x09, 0x0b, 0x0c, 0x0d, 0x0a]);

// The word at a spot: from its byte to the next white space or the line's
// end.
function wordat(line, column) {
    let end = column - 1;
    while (end < line.length && !spacebytes.has(line[end]))
        ++end;
    return line.subarray(column - 1, Math.max(end, column));
}

// Text from the file as it can be seen: a character that does not show,
// or that turns the text's direction, and a space other than the ordinary
// one, stand as their code, [U+200B].
const unseen = /(?![ \t])[\p{Cc}\p{Cf}\p{Co}\p{Z}\p{Default_Ignorable_Code_Point}\u2800]/gu;
function visible(text) {
    return text.replace(unseen, (c) => `[U+${c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}]`);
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

// The blocks of the scripts written right to left.
const righttoleft = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufeff\u{10800}-\u{10fff}\u{1e800}-\u{1efff}]/u;

// Text of a line.  In a line that holds a right-to-left script, each word
// stands apart, so that it keeps its place among the numbers, in the order
// of the file; other text stays one piece, however long.
function appendwords(code, text, apart) {
    const shown = visible(text);
    if (!apart) {
        code.append(shown);
        return;
    }
    for (const part of shown.split(/(\s+)/))
        if (part !== '')
            code.append(/^\s/.test(part) ? part : made('span', part, 'word'));
}

// What the messages say of a line: the kind of each spot they name, a
// mistake or a note, and whether any of them is a mistake.
const nothingsaid = { columns: new Map(), mistake: false };

// One line of the view: its number, and its text with each spot that a
// message names marked, the word there or the one byte.
function lineitem(number, line, said) {
    const item = made('li');
    item.id = `line-${number}`;
    item.tabIndex = -1;
    const numbering = made('span', String(number), 'number');
    numbering.setAttribute('aria-hidden', 'true');
    item.append(numbering);
    const code = made('code');
    const apart = righttoleft.test(decoded(line));
    let from = 0;
    const marked = [];
    for (const column of [...said.columns.keys()].sort((a, b) => a - b)) {
        if (column < 1 || column - 1 < from || column - 1 > line.length)
            continue;
        const word = wordat(line, column);
        appendwords(code, decoded(line.subarray(from, column - 1)), apart);
        const mark = made('mark', visible(decoded(word)) || ' ');
        mark.id = `spot-${number}-${column}`;
        code.append(mark);
        marked.push(`a ${said.columns.get(column)} at column ${column}`);
        from = column - 1 + word.length;
    }
    appendwords(code, decoded(line.subarray(from)), apart);
    item.append(code);
    const spots = marked.length === 0 ? '' : `, ${marked.join(', ')}`;
    item.setAttribute('aria-label', `Line ${number}${spots}: ${code.textContent}`);
    if (said.mistake)
        item.classList.add('named');
    return item;
}

function showlines(lines, named) {
    const list = element('lines');
    list.replaceChildren();
    const most = 2000;
    const shown = [...new Set([...Array(Math.min(lines.length, most)).keys()].map((i) => i + 1)
        .concat([...named.keys()].filter((n) => n <= lines.length)))].sort((a, b) => a - b);
    for (const number of shown)
        list.append(lineitem(number, lines[number - 1], named.get(number) ?? nothingsaid));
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
                target.focus({ preventScroll: true });
                const spot = element(`spot-${message.line}-${message.column}`) ?? target;
                spot.scrollIntoView({ block: 'center', inline: 'center' });
            });
            item.append(link);
            if (!named.has(message.line))
                named.set(message.line, { columns: new Map(), mistake: false });
            const said = named.get(message.line);
            const kind = message.note ? 'note' : 'mistake';
            said.mistake ||= !message.note;
            if (message.column > 0 && said.columns.get(message.column) !== 'mistake')
                said.columns.set(message.column, kind);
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

// The verdict, said again even where it is the same as the last one, so
// that a screen reader announces every run.
let announcing;
function announce(kind, words) {
    const verdict = element('verdict');
    clearTimeout(announcing);
    verdict.className = kind;
    verdict.textContent = '';
    announcing = setTimeout(() => { verdict.textContent = words; }, 50);
}

function fail(words) {
    latest += 1;
    element('result').hidden = true;
    element('save').disabled = true;
    saved = undefined;
    announce('failed', '');
    element('failure').textContent = words;
    element('failure').hidden = false;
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
    announce(kind, run.status === 0 ? words : `${words} Messages: ${counted}.`);
    element('console').textContent = decoded(run.stdout);
    showlines(lines, named);
    element('save').disabled = output === undefined;
    element('result').hidden = false;
}

function complete(input, source) {
    latest += 1;
    element('failure').hidden = true;
    try {
        performance.mark('run-start');
        const run = runmodule(compiled, new Map([['input.txt', input]]));
        show(run, input, source);
        performance.measure('gradetable run', 'run-start');
    } catch (error) {
        fail(`The program stopped: ${error}`);
    }
}

// A file chosen or dropped.  Reading it, and the module at the start,
// take a while; where another choice comes meanwhile, that one is shown,
// not this.
async function completefile(file) {
    const mine = ++latest;
    const name = visible(file.name);
    let bytes;
    try {
        bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
        if (mine === latest)
            fail(`${name} could not be read: choose it again, or a copy of it.`);
        return;
    }
    // A module that could not be made is told once, by start.
    if (!(await moduleready.then(() => true, () => false)))
        return;
    if (mine === latest)
        complete(bytes, `Read from ${name}, ${bytes.length} bytes.`);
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

// A file dragged over the page, not text dragged into the box.
const carriesfile = (event) => event.dataTransfer?.types.includes('Files');

// A file dropped anywhere on the page is read, from the start, even before
// the module is ready; the browser does not leave the page to open it.
function takedrops() {
    const drop = element('drop');
    document.addEventListener('dragover', (event) => {
        if (!carriesfile(event))
            return;
        event.preventDefault();
        drop.classList.add('over');
    });
    document.addEventListener('dragleave', () => drop.classList.remove('over'));
    document.addEventListener('drop', (event) => {
        if (!carriesfile(event))
            return;
        event.preventDefault();
        drop.classList.remove('over');
        if (event.dataTransfer.files.length > 0)
            completefile(event.dataTransfer.files[0]);
    });
}

let moduleready;

async function start() {
    const buttons = [element('complete'), element('file')];
    buttons.forEach((b) => { b.disabled = true; });
    takedrops();
    moduleready = loadmodule().then((module) => { compiled = module; });
    await moduleready;
    buttons.forEach((b) => { b.disabled = false; });
    element('file').addEventListener('change', (event) => {
        const chosen = event.target.files[0];
        // Emptied, so that choosing the same file again, once mended, reads it again.
        event.target.value = '';
        if (chosen !== undefined)
            completefile(chosen);
    });
    element('complete').addEventListener('click', () => {
        complete(new TextEncoder().encode(element('grades').value), 'Read from the box above.');
    });
    element('save').addEventListener('click', save);
    performance.mark('gradetable ready');
    document.body.dataset.ready = 'yes';
}

start().catch((error) => fail(`This browser cannot run the page: ${error}`));
