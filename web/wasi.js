// A WASI (preview 1) for gradetable.wasm in the browser: one folder, held
// in memory, that the module sees as "/", with the files the page puts in
// it, and standard output and error kept as bytes.  Only the calls the
// module makes are here; every other fails with ENOSYS.  Nothing reaches
// the network or the teacher's disk.
'use strict';

const wasierrno = {
    success: 0, badf: 8, exist: 20, fbig: 22, inval: 28, isdir: 31, noent: 44, nosys: 52,
    notdir: 54, notempty: 55, spipe: 70,
};
const filetype = { chardevice: 2, directory: 3, regular: 4 };
const oflag = { creat: 1, directory: 2, excl: 4, trunc: 8 };
const fdflag = { append: 1 };
// The rights that say a file was opened to read, and to write: those
// that fcntl reads back as its access mode.
const right = {
    read: 1n << 1n, write: 1n << 6n,
    reading: (1n << 1n) | (1n << 14n),  // read, readdir
    writing: (1n << 0n) | (1n << 4n) | (1n << 6n) | (1n << 8n) | (1n << 22n),  // datasync, sync, write, allocate, set size
};

// Raised by proc_exit, to end the module's run from inside it.
class ModuleExit {
    constructor(status) {
        this.status = status;
    }
}

// Runs the module once on files, a Map of name to bytes (Uint8Array), and
// returns its standard output, its standard error, its exit status and
// the files as it left them.
function runmodule(module, files) {
    // Each file an object that the folder names and descriptors hold: a
    // file removed while open stays readable through them, as on POSIX.
    let nextino = 10;
    const folder = new Map([...files].map(([name, bytes]) => [name, { bytes: bytes.slice(), ino: nextino++ }]));
    const stdout = [];
    const stderr = [];
    // Descriptors: 0 to 2 are the streams, 3 the folder; opened ones follow.
    // Each holds a stream, the folder or a file.
    const thefolder = { folder: true, ino: 4 };
    const open = new Map([
        [0, { stream: [], ino: 1 }], [1, { stream: stdout, ino: 2 }], [2, { stream: stderr, ino: 3 }],
        [3, thefolder],
    ]);
    let memory;
    const view = () => new DataView(memory.buffer);
    const bytes = (at, length) => new Uint8Array(memory.buffer, at, length);
    const text = (at, length) => new TextDecoder().decode(bytes(at, length));

    // A name in the folder: "input.txt", "./input.txt"; ".", "./" and "..",
    // which is "/" again, are the folder.  Any other path is none of its
    // files, since no name in it holds a slash: a file's name with one
    // after it is not a folder, and anything else is not there.
    const nameof = (at, length) => {
        let name = text(at, length).replace(/^\/+/, '');
        while (name.startsWith('./'))
            name = name.slice(2);
        return name === '' || name === '.' || name === '..' ? '.' : name;
    };
    const notfound = (name) =>
        (name.endsWith('/') && folder.has(name.slice(0, -1)) ? wasierrno.notdir : wasierrno.noent);
    const insidefolder = (dirfd) => open.get(dirfd)?.folder === true;

    // What a descriptor or a name stands for: a stream, the folder or a file.
    const filetypeof = (entry) =>
        (entry.folder ? filetype.directory : entry.stream ? filetype.chardevice : filetype.regular);
    const writestat = (at, entry) => {
        const v = view();
        v.setBigUint64(at, 1n, true);
        v.setBigUint64(at + 8, BigInt(entry.ino), true);
        v.setUint8(at + 16, filetypeof(entry));
        v.setBigUint64(at + 24, entry.removed ? 0n : 1n, true);
        v.setBigUint64(at + 32, BigInt(entry.bytes?.length ?? 0), true);
        for (const time of [40, 48, 56])
            v.setBigUint64(at + time, 0n, true);
    };
    // The buffers of a read or a write, each its address and its length.
    const buffersof = (iovecs, count) => Array.from({ length: count }, (_, i) =>
        [view().getUint32(iovecs + 8 * i, true), view().getUint32(iovecs + 8 * i + 4, true)]);
    const fileof = (fd) => open.get(fd)?.file;
    const lowestfree = () => {
        let fd = 0;
        while (open.has(fd))
            ++fd;
        return fd;
    };

    const calls = {
        args_sizes_get(count, size) {
            view().setUint32(count, 1, true);
            view().setUint32(size, 'gradetable\0'.length, true);
            return wasierrno.success;
        },
        args_get(pointers, buffer) {
            view().setUint32(pointers, buffer, true);
            bytes(buffer, 11).set(new TextEncoder().encode('gradetable\0'));
            return wasierrno.success;
        },
        environ_sizes_get(count, size) {
            view().setUint32(count, 0, true);
            view().setUint32(size, 0, true);
            return wasierrno.success;
        },
        environ_get() {
            return wasierrno.success;
        },
        fd_prestat_get(fd, at) {
            if (fd !== 3)
                return wasierrno.badf;
            view().setUint8(at, 0);
            view().setUint32(at + 4, 1, true);
            return wasierrno.success;
        },
        fd_prestat_dir_name(fd, at, length) {
            if (fd !== 3)
                return wasierrno.badf;
            bytes(at, length).set(new TextEncoder().encode('/').subarray(0, length));
            return wasierrno.success;
        },
        fd_fdstat_get(fd, at) {
            const handle = open.get(fd);
            if (handle === undefined)
                return wasierrno.badf;
            const v = view();
            v.setUint8(at, filetypeof(handle));
            v.setUint16(at + 2, handle.append ? fdflag.append : 0, true);
            // A file's rights say how it was opened, which fcntl reads back.
            let rights = 0x1fffffffn;
            if (handle.file !== undefined && !handle.reads)
                rights &= ~right.reading;
            if (handle.file !== undefined && !handle.writes)
                rights &= ~right.writing;
            v.setBigUint64(at + 8, rights, true);
            v.setBigUint64(at + 16, 0x1fffffffn, true);
            return wasierrno.success;
        },
        fd_fdstat_set_flags() {
            return wasierrno.success;
        },
        fd_filestat_get(fd, at) {
            const handle = open.get(fd);
            if (handle === undefined)
                return wasierrno.badf;
            writestat(at, handle.file ?? handle);
            return wasierrno.success;
        },
        fd_filestat_set_size(fd, size) {
            const file = fileof(fd);
            if (file === undefined || !open.get(fd).writes || size < 0n)
                return wasierrno.inval;
            if (size > 0x7fffffffn)
                return wasierrno.fbig;
            const resized = new Uint8Array(Number(size));
            resized.set(file.bytes.subarray(0, resized.length));
            file.bytes = resized;
            return wasierrno.success;
        },
        path_filestat_get(dirfd, flags, at, length, statat) {
            if (!insidefolder(dirfd))
                return wasierrno.badf;
            const name = nameof(at, length);
            const entry = name === '.' ? thefolder : folder.get(name);
            if (entry === undefined)
                return notfound(name);
            writestat(statat, entry);
            return wasierrno.success;
        },
        path_open(dirfd, dirflags, at, length, oflags, rightsbase, rightsinheriting, fdflags, fdat) {
            if (!insidefolder(dirfd))
                return wasierrno.badf;
            const name = nameof(at, length);
            const writes = (rightsbase & right.write) !== 0n;
            let handle;
            if (name === '.') {
                if (oflags & oflag.excl)
                    return wasierrno.exist;
                if (writes || (oflags & (oflag.creat | oflag.trunc)))
                    return wasierrno.isdir;
                handle = thefolder;
            } else if (name.includes('/')) {
                return notfound(name);
            } else {
                if (oflags & oflag.directory)
                    return folder.has(name) ? wasierrno.notdir : wasierrno.noent;
                if (folder.has(name) && (oflags & oflag.creat) && (oflags & oflag.excl))
                    return wasierrno.exist;
                if (!folder.has(name)) {
                    if (!(oflags & oflag.creat))
                        return wasierrno.noent;
                    folder.set(name, { bytes: new Uint8Array(0), ino: nextino++ });
                }
                const file = folder.get(name);
                if ((oflags & oflag.trunc) && writes)
                    file.bytes = new Uint8Array(0);
                handle = { file, offset: 0, reads: (rightsbase & right.read) !== 0n, writes,
                           append: (fdflags & fdflag.append) !== 0 };
            }
            const fd = lowestfree();
            open.set(fd, handle);
            view().setUint32(fdat, fd, true);
            return wasierrno.success;
        },
        path_readlink() {
            return wasierrno.inval;  // nothing here is a link
        },
        path_unlink_file(dirfd, at, length) {
            if (!insidefolder(dirfd))
                return wasierrno.badf;
            const name = nameof(at, length);
            if (name === '.')
                return wasierrno.isdir;
            const file = folder.get(name);
            if (file === undefined)
                return notfound(name);
            file.removed = true;
            folder.delete(name);
            return wasierrno.success;
        },
        path_remove_directory(dirfd, at, length) {
            if (!insidefolder(dirfd))
                return wasierrno.badf;
            const name = nameof(at, length);
            if (name === '.')
                return wasierrno.notempty;
            return folder.has(name) ? wasierrno.notdir : wasierrno.noent;
        },
        fd_close(fd) {
            if (fd === 3 || !open.has(fd))
                return wasierrno.badf;
            open.delete(fd);
            return wasierrno.success;
        },
        fd_seek(fd, offset, whence, at) {
            const handle = open.get(fd);
            if (handle === undefined)
                return wasierrno.badf;
            const file = fileof(fd);
            if (file === undefined)
                return wasierrno.spipe;
            const base = [0n, BigInt(handle.offset), BigInt(file.bytes.length)][whence];
            if (base === undefined || base + offset < 0n || base + offset > 0x7fffffffn)
                return wasierrno.inval;
            const moved = Number(base + offset);
            handle.offset = moved;
            view().setBigUint64(at, BigInt(moved), true);
            return wasierrno.success;
        },
        fd_read(fd, iovecs, count, readat) {
            const handle = open.get(fd);
            if (handle === undefined)
                return wasierrno.badf;
            if (handle.folder)
                return wasierrno.isdir;
            if (handle.file !== undefined && !handle.reads)
                return wasierrno.badf;
            const source = handle.stream ? new Uint8Array(0) : handle.file.bytes;
            let read = 0;
            for (const [at, length] of buffersof(iovecs, count)) {
                const part = source.subarray(handle.offset ?? 0, (handle.offset ?? 0) + length);
                bytes(at, part.length).set(part);
                if (!handle.stream)
                    handle.offset += part.length;
                read += part.length;
                if (part.length < length)
                    break;
            }
            view().setUint32(readat, read, true);
            return wasierrno.success;
        },
        fd_write(fd, iovecs, count, writtenat) {
            const handle = open.get(fd);
            if (handle === undefined)
                return wasierrno.badf;
            if (handle.folder)
                return wasierrno.isdir;
            if (handle.file !== undefined && !handle.writes)
                return wasierrno.badf;
            let written = 0;
            for (const [at, length] of buffersof(iovecs, count)) {
                const part = bytes(at, length).slice();
                if (handle.stream) {
                    handle.stream.push(part);
                } else {
                    const file = handle.file;
                    if (handle.append)
                        handle.offset = file.bytes.length;
                    const end = handle.offset + part.length;
                    if (end > 0x7fffffff)
                        return wasierrno.fbig;
                    if (end > file.bytes.length) {
                        const grown = new Uint8Array(end);
                        grown.set(file.bytes);
                        file.bytes = grown;
                    }
                    file.bytes.set(part, handle.offset);
                    handle.offset = end;
                }
                written += length;
            }
            view().setUint32(writtenat, written, true);
            return wasierrno.success;
        },
        fd_readdir(fd, at, length, cookie, usedat) {
            if (open.get(fd)?.folder !== true)
                return wasierrno.notdir;
            const names = [...folder.keys()];  // as Node's WASI lists a folder: no . or ..
            const out = [];
            const from = BigInt.asUintN(64, cookie);
            for (let i = from < BigInt(names.length) ? Number(from) : names.length; i < names.length; ++i) {
                const name = new TextEncoder().encode(names[i]);
                const entry = new Uint8Array(24 + name.length);
                const v = new DataView(entry.buffer);
                v.setBigUint64(0, BigInt(i + 1), true);
                v.setBigUint64(8, BigInt(folder.get(names[i]).ino), true);
                v.setUint32(16, name.length, true);
                v.setUint8(20, filetype.regular);
                entry.set(name, 24);
                out.push(...entry);
                if (out.length >= length)
                    break;
            }
            const used = Math.min(out.length, length);
            bytes(at, used).set(out.slice(0, used));
            view().setUint32(usedat, used, true);
            return wasierrno.success;
        },
        poll_oneoff() {
            return wasierrno.nosys;
        },
        proc_exit(status) {
            throw new ModuleExit(status);
        },
    };
    const imports = new Proxy(calls, {
        get: (target, name) => (Object.hasOwn(target, name) ? target[name] : () => wasierrno.nosys),
    });
    const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: imports });
    memory = instance.exports.memory;
    let status = 0;
    try {
        instance.exports._start();
    } catch (thrown) {
        if (!(thrown instanceof ModuleExit))
            throw thrown;
        status = thrown.status;
    }
    const joined = (parts) => {
        const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
        let at = 0;
        for (const part of parts) {
            all.set(part, at);
            at += part.length;
        }
        return all;
    };
    const left = new Map([...folder].map(([name, file]) => [name, file.bytes]));
    return { stdout: joined(stdout), stderr: joined(stderr), status, files: left };
}

if (typeof module !== 'undefined')
    module.exports = { runmodule };
