// The table as text: reading the entries from "input.txt" with the rules of
// formatted extraction of a double (operator>> in the classic locale), and
// writing the finished table in the default floating-point notation.
//
// The file follows the bytes: the block they are read into and the
// descriptors they are written to, the number they make and the notation
// a number is written in, the pass that stores the numbers in the table and
// keeps what the diagnosis needs, and the table text written at the end,
// with the checks that keep it out of input.txt.  Each section's own
// helpers stand in an anonymous namespace, and what the header declares
// follows them.  What is said about a problem is diagnosis.cpp's.
#include "gradetable.h"
#include "number.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

using ::identity;
using ::linktarget;

// ---- The bytes: a block of the file, the line and column of each byte,
// and the byte order mark at its start; and the descriptors written to.

constexpr int none = -1;  // what peekbyte gives when no byte is left
constexpr std::size_t blocksize = GRADETABLE_BLOCKSIZE;

// The reader's one block, and the NUL after it.  Static, not on the stack:
// a run must not fail under a small stack limit.
unsigned char blockbytes[blocksize + 1];

// The bytes' classes for the scanning loops: LF and CR, which end lines,
// apart from the other blanks.  The byte after the last one read is
// always a NUL, which is in the class other and no digit, so the loops
// need no bounds test.
enum byteclass : unsigned char { other, blank, lineend };

struct classtable {
    unsigned char of[256];
};

constexpr classtable classify()
{
    classtable t{};
    for (int c = 0; c < 256; ++c)
        if (spacebyte(c))
            t.of[c] = c == '\n' || c == '\r' ? lineend : blank;
    return t;
}

constexpr classtable spaces = classify();

// The reader keeps its own block of the file so that it can look one byte
// ahead, scan in tight loops, and know the line and column of every byte.
// Once the first block is read, an empty block means the file has ended.
struct source {
    std::FILE* file;       // null once a Ctrl-Z has ended the file on Windows
    unsigned char* block;  // blocksize bytes, and the NUL after the last
    std::size_t next = 0;
    std::size_t end = 0;
    long long offset = 0;     // of block[0] in the file
    long long line = 1;       // of the next byte, counted by LF
    long long linestart = 0;  // offset of that line's first byte
    // The same, counted by CR, for a file that ends its lines with CR
    // alone: the diagnosis knows which count holds.
    long long crline = 1;
    long long crlinestart = 0;
    int error = 0;  // errno of a failed read; no read follows it
#ifdef _WIN32
    bool ctrlzended = false;  // a Ctrl-Z ended the file
#endif
    output* markers = nullptr;  // those made go out before each read
};

void putmarkers(output& out);

// Reads the block after the one used up.  A read that failed after
// returning bytes leaves them in the block; the failure shows once they
// are used up.
bool readblock(source& in)
{
    in.offset += static_cast<long long>(in.end);
    in.next = 0;
    in.end = 0;
    if (in.error == 0 && in.file != nullptr) {
        if (in.markers != nullptr)
            putmarkers(*in.markers);
        errno = 0;
        in.end = std::fread(in.block, 1, blocksize, in.file);
        if (std::ferror(in.file) != 0)
            in.error = errno != 0 ? errno : EIO;
#ifdef _WIN32
        // Windows programs take a Ctrl-Z as the end of a text file.  The
        // file is read in binary mode, so this is the reader's own rule,
        // the same under every C library.
        if (const void* mark = std::memchr(in.block, 0x1a, in.end)) {
            in.end = static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - in.block);
            in.file = nullptr;
            in.ctrlzended = true;
        }
#endif
    }
    in.block[in.end] = 0;
    return in.end != 0;
}

bool refill(source& in)
{
    return in.end != 0 && readblock(in);
}

// The errno of a failed read, once the bytes read before it are used up.
int readerrno(const source& in)
{
    return in.end == 0 ? in.error : 0;
}

int peekbyte(source& in)
{
    if (in.next == in.end && !refill(in))
        return none;
    return in.block[in.next];
}

spot here(const source& in)
{
    long long offset = in.offset + static_cast<long long>(in.next);
    return {in.line, offset - in.linestart + 1, offset};
}

spot herebycr(const source& in)
{
    long long offset = in.offset + static_cast<long long>(in.next);
    return {in.crline, offset - in.crlinestart + 1, offset};
}

// Takes the bytes that scan accepts, block after block.  scan gets the
// first byte and returns the first one it does not take, which the NUL
// after the block always is.
template <typename Scan> void takewhile(source& in, Scan scan)
{
    do {
        const unsigned char* first = in.block + in.next;
        in.next = static_cast<std::size_t>(scan(first) - in.block);
    } while (in.next == in.end && refill(in));
}

// Out of line: inlined into the pass, g++ 12 on x86-64 keeps each byte of
// the loop over blanks in a second register for the number scan after it,
// a fifth more instructions a byte of white space (bench/run measures it).
[[gnu::noinline]] void skipspace(source& in)
{
    takewhile(in, [&in](const unsigned char* p) {
        for (;;) {
            while (spaces.of[*p] == blank)
                ++p;
            // By the byte, not its class, so that the loop above keeps
            // nothing but the byte.
            if (*p == '\n') {
                ++in.line;
                in.linestart = in.offset + (++p - in.block);
            } else if (*p == '\r') {
                ++in.crline;
                in.crlinestart = in.offset + (++p - in.block);
            } else {
                return p;
            }
        }
    });
}

// Reads the first block.  Editors on Windows begin a file with a byte
// order mark; UTF-8's is not content and is skipped.  The first fread
// fills the block unless the file is shorter.
void readstart(source& in)
{
    static const unsigned char utf8mark[] = {0xEF, 0xBB, 0xBF};
    static_assert(blocksize >= sizeof utf8mark,
                  "GRADETABLE_BLOCKSIZE must hold the byte order mark");
    if (readblock(in) && in.end >= sizeof utf8mark &&
        std::memcmp(in.block, utf8mark, sizeof utf8mark) == 0) {
        in.next = sizeof utf8mark;
        in.linestart = sizeof utf8mark;
        in.crlinestart = sizeof utf8mark;
    }
}

#ifdef _WIN32
int writesome(int fd, const char* text, std::size_t size)
{
    return _write(fd, text, static_cast<unsigned>(size));
}

bool waitforroom(int)
{
    return false;
}
#else
ssize_t writesome(int fd, const char* text, std::size_t size)
{
    return write(fd, text, size);
}

bool waitforroom(int fd)
{
    pollfd wanted{fd, POLLOUT, 0};
    return poll(&wanted, 1, -1) >= 0 || errno == EINTR;
}
#endif

// Writes all of text, or notes the first failure in out; false once it has
// failed.  A withheld output takes nothing, and fails nothing.
bool put(output& out, const char* text, std::size_t size)
{
    while (out.error == 0 && !out.withheld && size > 0) {
        errno = 0;
        auto written = writesome(out.fd, text, size);
        if (written > 0) {
            text += written;
            size -= static_cast<std::size_t>(written);
            continue;
        }
        bool full = errno == EAGAIN || errno == EWOULDBLOCK;
        bool again = written < 0 && (errno == EINTR || (full && waitforroom(out.fd)));
        if (!again)
            out.error = errno != 0 ? errno : EIO;
    }
    return out.error == 0;
}

#ifdef _WIN32
int filenumber(std::FILE* file)
{
    return _fileno(file);
}
#else
int filenumber(std::FILE* file)
{
    return fileno(file);
}
#endif

// The file behind a descriptor, or behind a name through every link; not
// known when the system will not say, and then errno says why.
#ifdef _WIN32
// As the C library maps the system's errors for its own calls, so that a
// reason reads as the one that opening the same name gives; what it does
// not name is an invalid argument.
int errnoof(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
        return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EINVAL;
    }
}

fileid identity(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (file == INVALID_HANDLE_VALUE)
        return {};
    if (GetFileInformationByHandle(file, &info) == 0) {
        errno = errnoof(GetLastError());
        return {};
    }
    return {info.dwVolumeSerialNumber,
            static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow, true};
}

fileid identity(int fd)
{
    return identity(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));  // which sets EBADF
}

// A file or a folder, opened for its identity alone.
fileid identity(const wchar_t* name)
{
    HANDLE file = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = errnoof(GetLastError());
        return {};
    }
    fileid id = identity(file);
    CloseHandle(file);
    return id;
}

#else
fileid identity(const struct stat& info)
{
    return {static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino), true};
}

fileid identity(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 ? identity(info) : fileid{};
}

#endif

#ifndef _WIN32
// The link's text is read into the string itself, not onto the stack.
std::string linktarget(int folder, const char* name)
{
    std::string to(4096, '\0');
    auto length = readlinkat(folder, name, &to[0], to.size());
    to.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return to;
}
#endif

}  // namespace

#ifdef _WIN32
fileid identity(const char* name)
{
    return identity(wide(name).c_str());
}

std::string linktarget(const char*)
{
    return "";
}
#else
fileid identity(const char* name)
{
    struct stat info {};
    return stat(name, &info) == 0 ? identity(info) : fileid{};
}

std::string linktarget(const char* name)
{
    return linktarget(AT_FDCWD, name);
}
#endif

bool samefile(const fileid& a, const fileid& b)
{
    return a.known && b.known && a.device == b.device && a.index == b.index;
}

namespace {

// Descriptor 1, which the markers and then the table share, whether it is
// a terminal, a pipe or a file: a failure while marking ends the table's
// text too, so that no row follows a hole.  Descriptor 2 takes the
// messages.
output standardoutput{1};
output standarderror{2};

// Why standard output is held back: it is input.txt, or it is a file that
// cannot be told apart from it (and the errno of what failed).
bool stdoutisinput = false;
int stdoutdoubt = 0;

// The errno of what kept input.txt's file from being told, where a name
// input.txt stands: nothing that could be it is then written.
int inputdoubt = 0;

}  // namespace

#ifdef _WIN32
std::string utf8(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return "";
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], size, nullptr, nullptr);
    bytes.pop_back();  // the NUL
    return bytes;
}

std::wstring wide(const char* text)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (size <= 1)
        return L"";
    std::wstring units(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &units[0], size);
    units.pop_back();  // the NUL
    return units;
}
#endif

// ---- The pass: one extraction after another into the table, as the
// reading loop of formatted input makes them, keeping where each number
// began and why reading stopped.

namespace {

// A marker waits for the next read of input.txt or the end of reading:
// those made with no read between them go out in one write, and every one
// has gone out before anything more is read.
void putmarker(output& out)
{
    ++out.marks;
}

void putmarkers(output& out)
{
    char text[rows + 1];  // the first marker and one a pass
    std::fill_n(text, out.marks, marker[0]);
    put(out, text, static_cast<std::size_t>(out.marks));
    out.marks = 0;
}

// What one formatted extraction took.
struct taken {
    outcome got = outcome::nothing;
    spot at;           // where its text starts
    spot atbycr;       // the same, its line counted by CR
    double value = 0;  // what it stores: a number, or the largest double for one too large
};

// A number's text, which may go on from block to block.
void scannumber(source& in, decimal& d)
{
    do {
        const unsigned char* from = in.block + in.next;
        in.next = static_cast<std::size_t>(scannumber(from, in.block + in.end, d) - in.block);
    } while (in.next == in.end && refill(in));
}

taken extract(source& in)
{
    taken t;
    skipspace(in);
    t.at = here(in);
    t.atbycr = herebycr(in);
    if (in.next == in.end)
        return t;
    // Its kept digits are many: not on the stack, as the block is not.
    static decimal d;
    restart(d);
    scannumber(in, d);
    if (readerrno(in) != 0)
        return t;  // a read failed inside the text: nothing is stored
    if (!isnumber(d))
        t.got = outcome::nonumber;
    else
        t.got = convert(d, t.value);
    return t;
}

// Why an extraction that stored nothing whole stopped the pass.
stop stopof(outcome got)
{
    return got == outcome::nonumber   ? stop::word
           : got == outcome::toolarge ? stop::toolarge
                                      : stop::end;
}

}  // namespace

namespace {

// What the pass keeps, made anew for each pass where the block is: not on
// the stack, whose limit a run must not fail under.
reading& newreading()
{
    static reading kept;
    kept.~reading();
    return *::new (&kept) reading;
}

}  // namespace

void readentries(std::FILE* infile, output& markers, table& grades, problems& found)
{
    // Not cleared between runs: nothing but what fread stored, and the NUL
    // after it, is ever looked at.
    source in{infile, blockbytes};
    in.markers = &markers;
    readstart(in);
    reading& pass = newreading();
    crplaces& bycr = pass.bycr;
    bool failed = false;
    long long lastend = -1;  // the offset just after the number stored last
    // A pass starts whenever any byte is left, even only white space, as
    // the look-ahead of formatted input does.
    int row = 0;
    for (; row < rows && !failed && peekbyte(in) != none; ++row) {
        for (int column = 0; column < fields && !failed; ++column) {
            taken t = extract(in);
            grades[row][column] = t.value;
            failed = t.got != outcome::stored;
            if (failed) {
                pass.why = stopof(t.got);
                pass.at = t.at;
                bycr.at = t.atbycr;
            } else {
                spot end = here(in);
                if (row < entries && t.at.offset == lastend && pass.joined < 0)
                    pass.joined = pass.stored;
                bycr.numbers[pass.stored] = t.atbycr;
                pass.numbers[pass.stored++] = t.at;
                lastend = end.offset;
                if (row < entries) {
                    pass.after = end;
                    bycr.after = herebycr(in);
                }
            }
        }
        putmarker(markers);
    }
    if (!failed && row == rows)
        pass.why = stop::full;
    if (readerrno(in) != 0) {
        pass.why = stop::readerror;
        pass.error = readerrno(in);
        if (!failed) {  // the look-ahead failed, after the last pass
            pass.at = here(in);
            bycr.at = herebycr(in);
        }
    }
#ifdef _WIN32
    if (in.ctrlzended && pass.why == stop::end) {
        pass.ctrlz = here(in);
        bycr.ctrlz = herebycr(in);
    }
#endif
    pass.lf = in.line > 1;
    pass.cr = in.crline > 1;
    putmarkers(markers);
    diagnose(infile, pass, grades, found);
}

namespace {

#ifdef _WIN32
bool isopen(int fd)
{
    return _get_osfhandle(fd) != -1;
}

bool namestands(const char* name)
{
    if (GetFileAttributesW(wide(name).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}
#else
bool isopen(int fd)
{
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

bool namestands(const char* name)
{
    struct stat link {};
    return lstat(name, &link) == 0 || (errno != ENOENT && errno != ENOTDIR);
}
#endif

bool ondisk(int fd);

#ifdef _WIN32
bool ispipe(int fd)
{
    return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_PIPE;
}
#else
bool ispipe(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}
#endif

// The file that the name input.txt leads to now.  Where the name stands
// but its file cannot be told, doubt is the errno of that; else 0.
fileid namedinput(int& doubt)
{
    errno = 0;
    fileid named = identity(inputname);
    int error = errno != 0 ? errno : EIO;
    doubt =
        !named.known && error != ENOENT && error != ENOTDIR && namestands(inputname) ? error : 0;
    return named;
}

// A descriptor that is input.txt, as read or as named now, is held back;
// so is a file where input.txt's cannot be told, or which the system will
// not describe.  The errno of the doubt, or 0.
int guard(output& out, const fileid& read, const fileid& named, bool& isinput)
{
    errno = 0;
    fileid id = identity(out.fd);
    int error = errno != 0 ? errno : EIO;
    isinput = samefile(id, read) || samefile(id, named);
#ifdef _WIN32
    // Wine cannot describe every redirected handle: there, only a doubt
    // about input.txt holds a file back.
    id.known = true;
#endif
    int doubt = !isinput && ondisk(out.fd) ? (!id.known ? error : inputdoubt) : 0;
    out.withheld = isinput || doubt != 0;
    return doubt;
}

}  // namespace

inputfile openinput(bool toread)
{
    // A closed descriptor would be the one that input.txt is opened on.
    bool outopen = isopen(standardoutput.fd);
    bool erropen = isopen(standarderror.fd);
    inputfile in;
    int readerror = 0;
    if (toread) {
        errno = 0;
        in.file = std::fopen(inputname, "rb");
        in.error = errno;
        errno = 0;
        in.read = in.file != nullptr ? identity(filenumber(in.file)) : fileid{};
        readerror = errno != 0 ? errno : EIO;
    }
    int nameddoubt = 0;
    fileid named = namedinput(nameddoubt);
    inputdoubt = in.file != nullptr && !in.read.known ? readerror : nameddoubt;
    if (!outopen)
        standardoutput.error = EBADF;
    else
        stdoutdoubt = guard(standardoutput, in.read, named, stdoutisinput);
    bool errisinput = false;  // withheld all the same; no message can say so
    if (!erropen)
        standarderror.error = EBADF;
    else
        guard(standarderror, in.read, named, errisinput);
    // A pipe that a stream held back as input.txt would write into has no
    // other writer, so reading it would wait for ever: it is not read.
    if (in.file != nullptr && (stdoutisinput || errisinput) && ispipe(filenumber(in.file))) {
        std::fclose(in.file);
        in.file = nullptr;
        in.ownpipe = true;
    }
    return in;
}

bool errorwithheld()
{
    return standarderror.withheld;
}

void puterror(const char* text, std::size_t size)
{
    put(standarderror, text, size);
}

void readfile(const inputfile& in, table& grades, problems& found)
{
    putmarker(standardoutput);
    if (in.ownpipe) {
        putmarkers(standardoutput);
        problem p;
        p.status = outputproblem;
        p.kind = message::inputisownpipe;
        found.push_back(p);
        return;
    }
    if (in.file == nullptr) {
        putmarkers(standardoutput);
        cannotopen(in.error, found);
        return;
    }
    readentries(in.file, standardoutput, grades, found);
}

void closeinput(inputfile& in)
{
    if (in.file != nullptr)
        std::fclose(in.file);
    in.file = nullptr;
}

// ---- The table text: a row a line, each value followed by a blank, on
// standard output and in "output.txt".

namespace {

// A problem with the table's text on standard output or in output.txt.
problem outputfailure(message kind, int error)
{
    problem p;
    p.status = outputproblem;
    p.kind = kind;
    p.error = error;
    return p;
}

// An output.txt that is there but refused: the refusals of a file that is
// read-only or held by another program get the hint.
bool refusedright(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

message refusedkind(int error)
{
    return refusedright(error) ? message::outputlocked : message::cannotopenoutput;
}

// An output.txt that could not be made: in a folder that may not be
// written, the user's own is the place to run in.
problem notcreated(int error)
{
    return outputfailure(refusedright(error) ? message::foldernotwritable : message::cannotcreate,
                         error);
}

#ifdef _WIN32
// An existing output.txt is opened as it is, and a new one is made only
// where nothing stands: never through a link, since no link may lead to a
// new input.txt.  Text mode: the table's line breaks become CR LF.
int openexisting()
{
    return _open(outputname, _O_WRONLY | _O_TEXT);
}

int createoutput(bool& leadstoinput)
{
    leadstoinput = false;
    return _open(outputname, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
}

// A file on a disk, which input.txt could be; a device or a pipe cannot
// be, and has nothing to empty.
bool ondisk(int fd)
{
    return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK;
}

int emptyfile(int fd)
{
    return ondisk(fd) ? _chsize(fd, 0) : 0;
}

// Whether output.txt, found to be input.txt, is it through a link: Wine
// shows a symbolic link of the file system under it as the file itself,
// so any could be.
bool linked(int)
{
    return true;
}

int closefile(int fd)
{
    return _close(fd);
}

// Why output.txt could not be opened: it is not there, or it refused.  A
// file that another program holds open (a spreadsheet) refuses as a file
// marked read-only does.
[[gnu::noinline]] problem cannotwrite(int error)
{
    struct stat existing {};
    if (stat(outputname, &existing) != 0)
        return notcreated(error);
    if ((existing.st_mode & S_IFMT) == S_IFDIR)  // which Windows refuses as Permission denied
        return outputfailure(message::outputisfolder, error);
    return outputfailure(refusedkind(error), error);
}
#else
int openexisting()
{
    return open(outputname, O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

constexpr int maxlinks = 40;  // as many as the system follows in one name

// A folder held only to look up names in: a drop box, which may be
// written and searched but not read, opens so, as the shell passes
// through it.
#ifdef O_PATH
constexpr int folderflags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int folderflags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

int createin(int folder, const char* name)
{
    return openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
}

// A link that leads nowhere, followed one link at a time: the file at its
// end is made, in the folder its text names, unless that file is input.txt
// in the working folder, or turns out to be it under another spelling (on
// a file system that ignores letter case), and is then removed again.
// Each step holds the folder it looks in, so that no rename in between can
// send it elsewhere.
int createatend(int folder, std::string name, bool& leadstoinput)
{
    fileid here = identity(".");
    int fd = -1;
    for (int links = 0; links < maxlinks && folder >= 0; ++links) {
        std::string target = linktarget(folder, name.c_str());
        if (target.empty()) {  // not a link now: something was made there meanwhile
            fd = openat(folder, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            break;
        }
        auto slash = target.rfind('/');
        std::string inside = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        name = target.substr(slash == std::string::npos ? 0 : slash + 1);
        int next = openat(folder, inside.c_str(), folderflags);
        close(folder);
        folder = next;
        leadstoinput = folder >= 0 && samefile(identity(folder), here) && name == inputname;
        if (folder < 0 || leadstoinput)
            break;
        fd = createin(folder, name.c_str());
        if (fd >= 0 && samefile(identity(fd), identity(inputname))) {
            unlinkat(folder, name.c_str(), 0);
            close(fd);
            fd = -1;
            leadstoinput = true;
        }
        if (fd >= 0 || leadstoinput || errno != EEXIST)
            break;
    }
    if (fd < 0 && errno == EEXIST)  // links to the end of the allowance
        errno = ELOOP;
    if (folder >= 0) {
        int error = errno;
        close(folder);
        errno = error;
    }
    return fd;
}

// A new output.txt where nothing stands; where a link stands that leads
// nowhere, the file at its end.
int createoutput(bool& leadstoinput)
{
    leadstoinput = false;
    int fd = createin(AT_FDCWD, outputname);
    if (fd >= 0 || errno != EEXIST)
        return fd;
    int folder = open(".", folderflags);
    return folder < 0 ? -1 : createatend(folder, outputname, leadstoinput);
}

// A regular file, or one the system will not describe: either could be
// input.txt.
bool ondisk(int fd)
{
    struct stat info {};
    return fstat(fd, &info) != 0 || S_ISREG(info.st_mode);
}

int emptyfile(int fd)
{
    return ondisk(fd) ? ftruncate(fd, 0) : 0;
}

// Whether output.txt, found to be input.txt, is it through a link: a
// symbolic link, one of several names of the file, or a name that cannot
// be described; else it is the same file by a mount.
bool linked(int fd)
{
    struct stat link {};
    struct stat info {};
    return lstat(outputname, &link) != 0 || S_ISLNK(link.st_mode) || fstat(fd, &info) != 0 ||
           info.st_nlink > 1;
}

// In a chain of links that leads nowhere, the link whose own target is not
// there, as a name from the working folder; empty if none is found.
std::string lastlink()
{
    std::string name = outputname;
    struct stat info {};
    for (int links = 0; links < maxlinks; ++links) {
        std::string target = linktarget(name.c_str());
        if (target.empty())
            return "";
        auto slash = name.rfind('/');
        std::string next = target[0] == '/' || slash == std::string::npos
                               ? target
                               : name.substr(0, slash + 1) + target;
        if (lstat(next.c_str(), &info) != 0)
            return name;
        name = next;
    }
    return "";
}

int closefile(int fd)
{
    return close(fd);
}

// Why output.txt could not be opened, as what is there: nothing, a link
// that leads nowhere, or a file or directory that refused.  A link is
// called a link to nothing only when what it names is not there.
[[gnu::noinline]] problem cannotwrite(int error)
{
    struct stat link {};
    struct stat target {};
    if (lstat(outputname, &link) != 0)
        return notcreated(error);
    if (!S_ISLNK(link.st_mode) || stat(outputname, &target) == 0) {
        bool folder = S_ISDIR(S_ISLNK(link.st_mode) ? target.st_mode : link.st_mode);
        return outputfailure(folder ? message::outputisfolder : refusedkind(error), error);
    }
    if (errno == ELOOP)
        return outputfailure(message::linkloop, error);
    if (errno != ENOENT)
        return outputfailure(message::cannotopenoutput, error);
    std::string last = lastlink();
    problem p = outputfailure(message::danglinglink, error);
    p.typed = linktarget(outputname);
    if (!last.empty() && last != outputname) {
        p.kind = message::danglingchain;
        p.typed = last;
    }
    return p;
}
#endif

// An output.txt that was opened but is not to be written: closed as it is.
int refuse(int fd, const problem& why, problems& found)
{
    found.push_back(why);
    closefile(fd);
    return -1;
}

// output.txt opened for writing and emptied, once it is known not to be
// input.txt: neither the file read as input.txt nor the one that stands
// under that name now.  Nothing is emptied before that is known, so that
// no link swapped in at any moment can lead the table into input.txt.
// Out of line: inlined, its problems would take room beside writefile's
// own, past 1 KiB.
[[gnu::noinline]] int openoutput(const fileid& input, problems& found)
{
    errno = 0;
    int fd = openexisting();
    bool leadstoinput = false;
    bool made = false;  // new: it cannot be input.txt
    if (fd < 0 && errno == ENOENT) {
        fd = createoutput(leadstoinput);
        made = fd >= 0;
    }
    if (leadstoinput) {
        problem p = outputfailure(message::linktoinput, 0);
        p.typed = linktarget(outputname);
        found.push_back(p);
        return -1;
    }
    if (fd < 0) {
        found.push_back(cannotwrite(errno));
        return -1;
    }
    // A file that cannot be told apart from input.txt is not written.
    errno = 0;
    fileid opened = identity(fd);
    int error = errno != 0 ? errno : EIO;
    if (!opened.known && ondisk(fd))
        return refuse(fd, outputfailure(message::cannotopenoutput, error), found);
    int nameddoubt = 0;
    fileid named = namedinput(nameddoubt);
    // A file this run made is not the one it read, which it holds open so
    // that no new file takes its number; but input.txt may name it now.
    if ((!made && samefile(opened, input)) || samefile(opened, named))
        return refuse(
            fd, outputfailure(linked(fd) ? message::outputisinput : message::outputsameasinput, 0),
            found);
    // In doubt, any file that was there could be input.txt under another
    // name: a link, a second name, a mount, a chain longer than the system
    // follows, a path through /proc.  Only a new one is surely not.
    int doubt = inputdoubt != 0 ? inputdoubt : nameddoubt;
    if (doubt != 0 && !made && ondisk(fd))
        return refuse(fd, outputfailure(message::outputindoubt, doubt), found);
    errno = 0;
    if (emptyfile(fd) != 0)
        return refuse(fd, outputfailure(message::cannotopenoutput, errno != 0 ? errno : EIO),
                      found);
    return fd;
}

}  // namespace

tabletext textof(const table& grades)
{
    tabletext text;
    char* end = text.bytes;
    for (const auto& row : grades) {
        for (double value : row) {
            end = putnumber(end, end + numberwidth, value);
            *end++ = ' ';
        }
        *end++ = '\n';
    }
    text.size = static_cast<std::size_t>(end - text.bytes);
    return text;
}

// In one write where the descriptor takes it all; nothing after a failure.
int writetable(const tabletext& text, output& out)
{
    put(out, text.bytes, text.size);
    return out.error;
}

namespace {

// Whether standard output is held back, as input.txt or in doubt; the
// problem that says so is then found.
bool heldback(message isinput, message indoubt, problems& found)
{
    if (stdoutisinput)
        found.push_back(outputfailure(isinput, 0));
    else if (stdoutdoubt != 0)
        found.push_back(outputfailure(indoubt, stdoutdoubt));
    return standardoutput.withheld;
}

}  // namespace

void display(const tabletext& text, problems& found)
{
    if (heldback(message::stdoutisinput, message::stdoutindoubt, found))
        return;
    int error = writetable(text, standardoutput);
    if (error != 0)
        found.push_back(outputfailure(message::tablenotshown, error));
}

void displaytext(const char* text, message failure, problems& found)
{
    if (!heldback(message::answerisinput, message::answerindoubt, found) &&
        !put(standardoutput, text, std::strlen(text)))
        found.push_back(outputfailure(failure, standardoutput.error));
}

void writefile(const tabletext& text, const fileid& input, problems& found)
{
    int fd = openoutput(input, found);
    if (fd < 0)
        return;
    output outfile{fd};
    int error = writetable(text, outfile);
    errno = 0;
    if (closefile(fd) != 0 && error == 0)
        found.push_back(outputfailure(message::closefailed, errno != 0 ? errno : EIO));
    else if (error != 0)
        found.push_back(outputfailure(message::writefailed, error));
}