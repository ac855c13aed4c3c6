// The table as text: reading the entries from "input.txt" with the rules of
// formatted extraction of a double (operator>> in the classic locale), and
// writing the finished table in the default floating-point notation.
//
// The file follows the bytes: the block they are read into and the
// descriptors they are written to, the number they make and the notation
// a number is written in, the pass that stores the numbers in the table and
// notes what it saw, the messages that say what was seen, and the table
// text written at the end.  Each section's own helpers stand in an
// anonymous namespace, and what the header declares follows them.
#include "gradetable.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// The two files, in the working folder.
const char inputname[] = "input.txt";
const char outputname[] = "output.txt";

// ---- The bytes: a block of the file, the line and column of each byte,
// and the byte order mark at its start; and the descriptors written to.

constexpr int none = -1;  // what peekbyte gives when no byte is left
constexpr std::size_t blocksize = GRADETABLE_BLOCKSIZE;

// The reader's one block, and the NUL after it.  Static, not on the stack:
// a run must not fail under a small stack limit.
unsigned char blockbytes[blocksize + 1];

// The bytes' classes for the scanning loops.  The byte after the last one
// read is always a NUL, which is in the class other and no digit, so the
// loops need no bounds test.
enum byteclass : unsigned char { other, blank, newline };

struct classtable {
    unsigned char of[256];
};

constexpr classtable classify()
{
    classtable t{};
    for (char c : {' ', '\t', '\v', '\f', '\r'})
        t.of[static_cast<unsigned char>(c)] = blank;
    t.of[static_cast<unsigned char>('\n')] = newline;
    return t;
}

// White space of the classic locale, whatever the C library's locale says.
constexpr classtable spaces = classify();

bool isdigitbyte(unsigned char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// Lines and columns count from 1; columns count bytes.
struct place {
    long long line;
    long long column;
};

bool operator!=(place a, place b)
{
    return a.line != b.line || a.column != b.column;
}

// The reader keeps its own block of the file so that it can look one byte
// ahead, scan in tight loops, and know the line and column of every byte.
// Once the first block is read, an empty block means the file has ended.
struct source {
    std::FILE* file;       // null once a Ctrl-Z has ended the file on Windows
    unsigned char* block;  // blocksize bytes, and the NUL after the last
    std::size_t next = 0;
    std::size_t end = 0;
    long long offset = 0;     // of block[0] in the file
    long long line = 1;       // of the next byte
    long long linestart = 0;  // offset of that line's first byte
    int error = 0;            // errno of a failed read; no read follows it
#ifdef _WIN32
    bool ctrlzhid = false;  // a Ctrl-Z ended the file with digits after it
#endif
};

#ifdef _WIN32
// Whether a digit comes soon after the block: only for the message about a
// Ctrl-Z that hid numbers, so no more than ctrlzlook bytes are looked at,
// however long the file goes on.
constexpr std::size_t ctrlzlook = 4096;

bool digitfollows(std::FILE* file)
{
    unsigned char bytes[512];
    std::size_t got;
    for (std::size_t looked = 0;
         looked < ctrlzlook && (got = std::fread(bytes, 1, sizeof bytes, file)) != 0; looked += got)
        if (std::any_of(bytes, bytes + got, isdigitbyte))
            return true;
    return false;
}
#endif

// Reads the block after the one used up.  A read that failed after
// returning bytes leaves them in the block; the failure shows once they
// are used up.
bool readblock(source& in)
{
    in.offset += static_cast<long long>(in.end);
    in.next = 0;
    in.end = 0;
    if (in.error == 0 && in.file != nullptr) {
        errno = 0;
        in.end = std::fread(in.block, 1, blocksize, in.file);
        if (std::ferror(in.file) != 0)
            in.error = errno != 0 ? errno : EIO;
#ifdef _WIN32
        // Windows programs take a Ctrl-Z as the end of a text file.  The
        // file is read in binary mode, so this is the reader's own rule,
        // the same under every C library.
        if (const void* mark = std::memchr(in.block, 0x1a, in.end)) {
            const auto* after = static_cast<const unsigned char*>(mark) + 1;
            const unsigned char* last = in.block + in.end;
            in.ctrlzhid = std::any_of(after, last, isdigitbyte) || digitfollows(in.file);
            in.end = static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - in.block);
            in.file = nullptr;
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

place here(const source& in)
{
    return {in.line, in.offset + static_cast<long long>(in.next) - in.linestart + 1};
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
            if (*p != '\n')
                return p;
            ++p;
            ++in.line;
            in.linestart = in.offset + (p - in.block);
        }
    });
}

// What the file was saved as: text, UTF-16, or a document of another
// program, which formatted extraction reads as a word like any other.
enum class encoding { text, utf16, utf16unmarked, zip, compound, pdf, rtf, html };

// A byte that text of numbers holds: digits, white space, signs, points,
// exponents, and the commas people put between numbers.
bool innumbertext(unsigned char c)
{
    return isdigitbyte(c) || spaces.of[c] != other ||
           (c != 0 && std::strchr("+-.,eE", c) != nullptr);
}

// Whether each two-byte unit holds such a byte at low and a NUL beside it,
// with a digit among them, as UTF-16 text of numbers does.
bool numberunits(const unsigned char* first, std::size_t units, std::size_t low)
{
    bool digit = false;
    for (std::size_t i = 0; i < units; ++i) {
        unsigned char c = first[2 * i + low];
        if (first[2 * i + 1 - low] != 0 || !innumbertext(c))
            return false;
        digit = digit || isdigitbyte(c);
    }
    return digit;
}

// UTF-16 without a byte order mark, little-endian or big-endian, told by
// its first units.
bool looksutf16(const unsigned char* first, std::size_t size)
{
    constexpr std::size_t looked = 32;
    static_assert(looked <= blocksize, "GRADETABLE_BLOCKSIZE must hold the 32 bytes looked at");
    std::size_t units = std::min(size, looked) / 2;
    return units >= 2 && (numberunits(first, units, 0) || numberunits(first, units, 1));
}

// A spreadsheet or a document saved in place of text, told by its first
// bytes, which no text of numbers starts with: a zip (.xlsx, .ods, .docx),
// a compound file (.xls, .doc), a PDF, RTF (WordPad's own), a web page.
struct signature {
    encoding kind;
    std::string_view start;
};

constexpr signature signatures[] = {
    {encoding::zip, std::string_view("PK\x03\x04", 4)},
    // Six bytes of its eight: the seventh is a Ctrl-Z, where Windows ends the file.
    {encoding::compound, "\xd0\xcf\x11\xe0\xa1\xb1"},
    {encoding::pdf, "%PDF-"},
    {encoding::rtf, "{\\rtf"},
    {encoding::html, "<!doctype html"},
    {encoding::html, "<html"},
};

// A web page may start with blanks, and its tags in any letter case.
encoding documentkind(const unsigned char* first, std::size_t size)
{
    std::size_t blanks = 0;
    while (blanks < size && spaces.of[first[blanks]] != other)
        ++blanks;
    for (const signature& s : signatures) {
        bool html = s.kind == encoding::html;
        std::size_t at = html ? blanks : 0;
        if (size - at < s.start.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < s.start.size() && same; ++i) {
            auto c = static_cast<char>(first[at + i]);
            same =
                (html && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == s.start[i];
        }
        if (same)
            return s.kind;
    }
    return encoding::text;
}

// Reads the first block.  Editors on Windows begin a file with a byte
// order mark.  UTF-8's is not content and is skipped.  Notepad's "Unicode"
// is UTF-16 with its mark: formatted extraction reads no number from it,
// and neither does the reader; only the message says what it is.  Without
// the mark, a first digit may be read, and reading stops at the NUL beside
// it.  The first fread fills the block unless the file is shorter.
encoding readencoding(source& in)
{
    static const unsigned char utf8mark[] = {0xEF, 0xBB, 0xBF};
    if (!readblock(in))
        return encoding::text;
    if (in.end >= sizeof utf8mark && std::memcmp(in.block, utf8mark, sizeof utf8mark) == 0) {
        in.next = sizeof utf8mark;
        in.linestart = sizeof utf8mark;
        return documentkind(in.block + in.next, in.end - in.next);
    }
    if (in.end >= 2 && ((in.block[0] == 0xFF && in.block[1] == 0xFE) ||
                        (in.block[0] == 0xFE && in.block[1] == 0xFF)))
        return encoding::utf16;
    if (looksutf16(in.block, in.end))
        return encoding::utf16unmarked;
    return documentkind(in.block, in.end);
}

// One UTF-8 character: its length in bytes (0 where the bytes are not
// one) and its code; cut when the text ends inside it.
struct utf8char {
    std::size_t length;
    char32_t code;
    bool cut;
};

utf8char decodeutf8(const unsigned char* p, std::size_t left)
{
    unsigned char c = p[0];
    if (c < 0x80)
        return {1, c, false};
    if (c < 0xc2 || c > 0xf4)
        return {0, 0, false};
    std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
    char32_t code = c & (0x7fU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == left)
            return {0, 0, true};
        if ((p[i] & 0xc0) != 0x80)
            return {0, 0, false};
        code = code << 6 | (p[i] & 0x3fU);
    }
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};  // shorter forms are no UTF-8
    if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
        return {0, 0, false};
    return {length, code, false};
}

// Code points by ranges, in order and apart, as tools/hiddenranges writes
// them from the Unicode data.
struct coderange {
    char32_t first;
    char32_t last;
};

template <std::size_t count> bool within(const coderange (&ranges)[count], char32_t code)
{
    const coderange* after =
        std::upper_bound(std::begin(ranges), std::end(ranges), code,
                         [](char32_t c, const coderange& r) { return c < r.first; });
    return after != std::begin(ranges) && code <= after[-1].last;
}

// A non-blocking descriptor that is full refuses a write with EAGAIN; the
// program waits until it takes more, as a blocking one would.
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
// known when the system will not say.
#ifdef _WIN32
fileid identity(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (file == INVALID_HANDLE_VALUE || GetFileInformationByHandle(file, &info) == 0)
        return {};
    return {info.dwVolumeSerialNumber,
            static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow, true};
}

fileid identity(int fd)
{
    return identity(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

// A file or a folder, opened for its identity alone.
fileid identity(const wchar_t* name)
{
    HANDLE file = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    fileid id = identity(file);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return id;
}

fileid identity(const char* name)
{
    return identity(wide(name).c_str());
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

fileid identity(const char* name)
{
    struct stat info {};
    return stat(name, &info) == 0 ? identity(info) : fileid{};
}
#endif

bool samefile(const fileid& a, const fileid& b)
{
    return a.known && b.known && a.device == b.device && a.index == b.index;
}

// Where a symbolic link leads, as it was written; empty for anything else.
#ifdef _WIN32
std::string linktarget(const char*)
{
    return "";
}
#else
std::string linktarget(int folder, const char* name)
{
    char to[4096];
    auto length = readlinkat(folder, name, to, sizeof to);
    return length > 0 ? std::string(to, static_cast<std::size_t>(length)) : "";
}

std::string linktarget(const char* name)
{
    return linktarget(AT_FDCWD, name);
}
#endif

// Descriptor 1, which the markers and then the table share, whether it is
// a terminal, a pipe or a file: a failure while marking ends the table's
// text too, so that no row follows a hole.
output standardoutput{1};

// ---- The number: what formatted extraction takes as one, its value, and
// the notation the table writes one in.

// A message quotes at most this many bytes of a text; the rest is only noted.
constexpr std::size_t longestquote = 24;

struct quote {
    char text[longestquote]{};
    std::size_t size = 0;
    bool more = false;
};

void append(quote& q, const unsigned char* first, const unsigned char* last)
{
    auto room = longestquote - q.size;
    auto length = static_cast<std::size_t>(last - first);
    auto kept = std::min(length, room);
    std::memcpy(q.text + q.size, first, kept);
    q.size += kept;
    if (length > room)
        q.more = true;
}

void append(quote& q, const quote& more)
{
    const auto* text = reinterpret_cast<const unsigned char*>(more.text);
    append(q, text, text + more.size);
    if (more.more)
        q.more = true;
}

// takewhile, noting what it took in text.
template <typename Scan> void take(source& in, quote& text, Scan scan)
{
    takewhile(in, [&text, &scan](const unsigned char* first) {
        const unsigned char* last = scan(first);
        append(text, first, last);
        return last;
    });
}

// Only after peekbyte has shown that there is a byte, and never a line break.
void takebyte(source& in, quote& text)
{
    append(text, in.block + in.next, in.block + in.next + 1);
    ++in.next;
}

// A number keeps at most this many significant digits, and a mark that a
// dropped one was not zero.  The exact value of a double, or of a point
// halfway between two, has at most 767 significant digits, so no such point
// lies between the kept text and the whole one: both round alike.
constexpr int keptdigits = 800;
// An exponent this large already takes any kept digits past the range of a
// double; larger ones are held at it, and so is the power of ten that
// goes to the conversion.
constexpr long long largestexponent = 1000000000000000;  // 1e15
constexpr long long largestpower = 100000;

// A number's text, as much of it as fixes its value: 0.DIGITS times ten
// to the power of where the point falls among them, plus the exponent.
struct decimal {
    bool negative = false;
    long long digits = 0;         // of the mantissa, leading zeros too
    long long leadingzeros = -1;  // zeros before the first digit that is not; -1 while all are
    long long point = -1;         // how many come before the point
    char kept[keptdigits];        // significant digits, from the first that is not zero
    int keptcount = 0;
    bool sticky = false;    // a dropped digit was not zero
    bool exponent = false;  // an 'e' was taken
    bool exponentnegative = false;
    long long exponentdigits = 0;
    long long exponentvalue = 0;  // held at largestexponent
};

// A run of mantissa digits, [first, last).
void adddigits(decimal& d, const unsigned char* first, const unsigned char* last)
{
    const unsigned char* p = first;
    if (d.leadingzeros < 0) {
        while (p != last && *p == '0')
            ++p;
        if (p != last)
            d.leadingzeros = d.digits + (p - first);
    }
    auto room = static_cast<std::ptrdiff_t>(keptdigits - d.keptcount);
    auto kept = std::min(last - p, room);
    std::memcpy(d.kept + d.keptcount, p, static_cast<std::size_t>(kept));
    d.keptcount += static_cast<int>(kept);
    unsigned char nonzero = 0;
    for (p += kept; p != last; ++p)
        nonzero |= static_cast<unsigned char>(*p - '0');
    if (nonzero != 0)
        d.sticky = true;
    d.digits += last - first;
}

// Digits with at most one point among them.
void scanmantissa(source& in, quote& text, decimal& d)
{
    take(in, text, [&d](const unsigned char* p) {
        for (;;) {
            const unsigned char* run = p;
            while (isdigitbyte(*p))
                ++p;
            adddigits(d, run, p);
            if (*p != '.' || d.point >= 0)
                return p;
            d.point = d.digits;
            ++p;
        }
    });
}

void scanexponent(source& in, quote& text, decimal& d)
{
    take(in, text, [&d](const unsigned char* p) {
        const unsigned char* first = p;
        for (; isdigitbyte(*p); ++p)
            if (d.exponentvalue < largestexponent)
                d.exponentvalue = d.exponentvalue * 10 + (*p - '0');
        d.exponentdigits += p - first;
        return p;
    });
}

// Takes what formatted extraction takes as a number: a sign, digits with at
// most one point, then an exponent once a digit has been seen.  The text may
// still not be a number ("-", ".", "1e").
void scannumber(source& in, quote& text, decimal& d)
{
    int c = peekbyte(in);
    if (c == '+' || c == '-') {
        d.negative = c == '-';
        takebyte(in, text);
    }
    scanmantissa(in, text, d);
    c = peekbyte(in);
    if ((c == 'e' || c == 'E') && d.digits != 0) {
        d.exponent = true;
        takebyte(in, text);
        c = peekbyte(in);
        if (c == '+' || c == '-') {
            d.exponentnegative = c == '-';
            takebyte(in, text);
        }
        scanexponent(in, text, d);
    }
}

bool isnumber(const decimal& d)
{
    return d.digits != 0 && (!d.exponent || d.exponentdigits != 0);
}

// The power of ten that makes the kept digits, read as an integer, the
// value: from where the point falls among the digits, and the exponent.
long long powerof(const decimal& d)
{
    long long point = d.point >= 0 ? d.point : d.digits;
    long long exponent = d.exponentnegative ? -d.exponentvalue : d.exponentvalue;
    return point - d.leadingzeros - d.keptcount + exponent;
}

// "DIGITSeP": the kept digits, a 1 after them for any dropped digit that was
// not zero (it rounds as the whole text does), and the power.  Returns its end.
char* decimaltext(const decimal& d, char* text, char* last)
{
    std::memcpy(text, d.kept, static_cast<std::size_t>(d.keptcount));
    char* end = text + d.keptcount;
    long long power = powerof(d);
    if (d.sticky) {
        *end++ = '1';
        --power;
    }
    *end++ = 'e';
    return std::to_chars(end, last, std::clamp(power, -largestpower, largestpower)).ptr;
}

// Ten to the power n, exact while n is at most 22: each step's product is
// an integer that a double holds.
constexpr double tenpower(int n)
{
    double power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

// A number of at most exactdigits significant digits is an integer that a
// double holds exactly (10^15 < 2^53), and so is ten to a power of at most
// exactpower (5^22 < 2^53).  Their one product or quotient is then rounded
// once, to nearest (the program never changes the rounding), which is the
// correctly rounded value of the text: the double that from_chars gives,
// at a fraction of its cost.  Only where a double is evaluated as a
// double, not in a wider format that would round twice.
constexpr int exactdigits = 15;
constexpr int exactpower = 22;
constexpr bool exactarithmetic = FLT_EVAL_METHOD == 0 && std::numeric_limits<double>::is_iec559;

bool convertexactly(const decimal& d, double& value)
{
    long long power = powerof(d);
    if (!exactarithmetic || d.keptcount > exactdigits || power < -exactpower || power > exactpower)
        return false;
    long long digits = 0;
    for (int i = 0; i < d.keptcount; ++i)
        digits = digits * 10 + (d.kept[i] - '0');
    auto significand = static_cast<double>(digits);
    auto scale = tenpower(static_cast<int>(power < 0 ? -power : power));
    value = power < 0 ? significand / scale : significand * scale;
    return true;
}

// What an extraction did.  It took nothing where the file ended or a read
// failed: the source holds the error, and the messages report it from
// there.
enum class outcome { nothing, stored, nonumber, toolarge };

// The value of a number's whole text, rounded once.  Where it is too large
// for a double, formatted extraction stores the largest double of its sign
// and fails; where it is too small, it stores 0 of its sign.
outcome convert(const decimal& d, double& value)
{
    outcome got = outcome::stored;
    value = 0;
    if (d.leadingzeros >= 0 && !convertexactly(d, value)) {
        char text[keptdigits + 1 + 1 + 20];
        char* end = decimaltext(d, text, text + sizeof text);
        if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
            // The value is 0.DIGITS times ten to this: at least 1 if it is
            // positive, so too large; below 1 otherwise, so too small.
            bool toolarge = powerof(d) + d.keptcount > 0;
            value = toolarge ? std::numeric_limits<double>::max() : 0;
            got = toolarge ? outcome::toolarge : outcome::stored;
        }
    }
    if (d.negative)
        value = -value;
    return got;
}

// The rest of a word that is not a number, for the message: enough to
// quote it, never the rest of the file.
void scanword(source& in, quote& text)
{
    int c;
    while (!text.more && (c = peekbyte(in)) != none && spaces.of[c] == other)
        takebyte(in, text);
}

// The table shows this many significant digits of a value.
constexpr int precision = 6;
constexpr int numberwidth = 16;  // room for "-1.79769e+308", the longest value text

// The digits of whole, with a point before its last decimals digits.
char* putdigits(char* out, bool negative, long long whole, int decimals)
{
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, whole).ptr;
    auto count = static_cast<int>(end - text);
    if (negative)
        *out++ = '-';
    if (count <= decimals) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, decimals - count, '0');
        return std::copy(text, end, out);
    }
    out = std::copy(text, end - decimals, out);
    if (decimals > 0) {
        *out++ = '.';
        out = std::copy(end - decimals, end, out);
    }
    return out;
}

// The default floating-point notation of formatted output: %g with
// precision significant digits, "." for the decimal point in every locale.
//
// Rounding to precision digits costs a thousand instructions a value, yet
// grades are whole or have a few decimals.  Where a decimal of at most
// precision significant digits reads back as the value, %g writes that
// decimal: the value lies within half its own spacing of it, far less than
// half the spacing of decimals of precision digits, so no other such
// decimal is nearer.  The fewest decimals that read back make it, without
// trailing zeros; in the range that %g writes without an exponent, every
// value is a normal double, and the division that reads it back is exact
// but for its one rounding.
char* putnumber(char* first, char* last, double value)
{
    // A NaN that the sums make (infinities of both signs) has the sign bit
    // set on x86-64 and not on ARM: each is written as x86-64 writes it.
    if (std::isnan(value))
        return std::copy_n("-nan", 4, first);
    double size = std::fabs(value);
    if (size == 0)
        return putdigits(first, std::signbit(value), 0, 0);
    if (size >= 1e-4 && size < tenpower(precision)) {
        double scale = 1;
        for (int decimals = 0;; ++decimals, scale *= 10) {
            double scaled = size * scale;
            if (scaled >= tenpower(precision))
                break;
            long long digits = std::llround(scaled);
            if (static_cast<double>(digits) / scale == size)
                return putdigits(first, value < 0, digits, decimals);
        }
    }
    return std::to_chars(first, last, value, std::chars_format::general, precision).ptr;
}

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

std::string numbertext(double value)
{
    char text[numberwidth];
    return {text, putnumber(text, text + sizeof text, value)};
}

// ---- The pass: one extraction after another into the table, as the
// reading loop of formatted input makes them, noting what was seen; and
// the facts that the messages about it name.

namespace {

const char marker[] = "X";  // on standard output before reading and after each pass

void putmarker(output& out)
{
    put(out, marker, sizeof marker - 1);
}

// What one formatted extraction took.
struct taken {
    outcome got = outcome::nothing;
    place at{};        // where its text starts
    quote text;        // that text, as far as the extraction took it
    double value = 0;  // what it stores: a number, or the largest double for one too large
};

taken extract(source& in)
{
    taken t;
    skipspace(in);
    t.at = here(in);
    if (in.next == in.end)
        return t;
    decimal d;
    scannumber(in, t.text, d);
    if (readerrno(in) != 0)
        return t;  // a read failed inside the text: nothing is stored
    if (!isnumber(d)) {
        scanword(in, t.text);
        t.got = outcome::nonumber;
    } else {
        t.got = convert(d, t.value);
    }
    return t;
}

// The word, a run of bytes between white space, that an extraction's text
// belongs to.  Formatted extraction ends a number at the first byte that
// cannot continue it, so "8O" is the number 8 and then the text "O"; a
// message quotes the whole word and says what was read from it.
struct word {
    place at{1, 1};
    quote text;                     // its bytes before the last extraction's text
    int numbers = 0;                // the numbers read from it before that text
    double values[listedvalues]{};  // the first of them
};

void addnumber(word& w, const taken& t)
{
    append(w.text, t.text);
    if (w.numbers < listedvalues)
        w.values[w.numbers] = t.value;
    ++w.numbers;
}

// How the numbers fall into lines, for a file laid out one entry a line.
// A line that begins inside an entry (the numbers before it are not whole
// entries) is read shifted against the lines: its entries take numbers from
// another line.  Lines are counted as numbers are stored, in any row; a
// line's count is known once a number turns up on a later line, or once the
// whole file is read.
struct layout {
    long long line = 0;      // the line being counted
    int numbers = 0;         // the numbers on it so far
    int before = 0;          // the numbers stored before it
    long long lines = 0;     // the lines already counted
    long long fives = 0;     // those that hold an entry's count of numbers
    long long lastline = 0;  // the last line counted, and its count
    int lastcount = 0;
    long long oddline = 0;         // the line that ends inside an entry, before the
    int oddcount = 0;              // first line that begins inside one
    unsigned misaligned = 0;       // bit e: entry e + 1 takes numbers from such a line
    bool entryinsideline = false;  // some entry begins after a number on its line
};

static_assert(entries <= std::numeric_limits<unsigned>::digits,
              "an entry set holds a bit for each entry");

void countline(layout& l)
{
    if (l.numbers == 0)
        return;
    ++l.lines;
    if (l.numbers == fields)
        ++l.fives;
    l.lastline = l.line;
    l.lastcount = l.numbers;
}

void countnumber(layout& l, long long line)
{
    if (line != l.line) {
        countline(l);
        l.before += l.numbers;
        l.line = line;
        l.numbers = 0;
    }
    int index = l.before + l.numbers;  // of this number among all stored
    if (index % fields == 0 && l.numbers > 0)
        l.entryinsideline = true;
    bool inside = l.before % fields != 0;
    if (inside && l.oddline == 0) {
        l.oddline = l.lastline;
        l.oddcount = l.lastcount;
    }
    if (inside && index < entries * fields)
        l.misaligned |= 1U << (index / fields);
    ++l.numbers;
}

// The layout is one entry a line when most lines that hold numbers hold
// one entry's count.  Entries and lines cross where a line begins inside
// an entry and an entry begins inside a line: an entry split over two
// lines, or whole entries on one, shift nothing.
bool oneentryaline(const layout& l)
{
    return 2 * l.fives > l.lines;
}

bool shifted(const layout& l)
{
    return l.misaligned != 0 && l.entryinsideline && oneentryaline(l);
}

// What the pass saw, for the messages.
struct findings {
    encoding savedas = encoding::text;
    int numbers = 0;  // stored in the entry rows before reading stopped
    place endat{};    // just after the last of them
    taken stop;       // the extraction in an entry row that stopped reading
    int stoprow = 0;  // and the cell it was for
    int stopcolumn = 0;
    taken surplus;           // the first extraction after the last entry, if it took anything
    int surplusnumbers = 0;  // the numbers stored after the last entry
    outcome surplusend = outcome::nothing;  // what the last extraction after it took
    layout lines;
    taken unshownkey;  // the first key that the table text does not show whole
};

// A key that does not read back from the digits the table shows may look
// like another.
bool showswhole(double value)
{
    std::string text = numbertext(value);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back == value;
}

// The summary row takes one more entry, which the calculation overwrites;
// anything there is the surplus.
void notesurplus(findings& seen, const taken& t)
{
    if (t.got != outcome::nothing && seen.surplus.got == outcome::nothing)
        seen.surplus = t;
    if (t.got == outcome::stored)
        ++seen.surplusnumbers;
    seen.surplusend = t.got;
}

// Whether the surplus is a number or a few at the end of the last entry's
// line, in a file laid out one entry a line, with nothing after them: a
// number too many on that line, not a sixth entry.  The last line counted
// is then the surplus's own, and holds the last entry and the surplus.
bool extraonlastline(const findings& seen)
{
    layout lines = seen.lines;
    bool whole =
        lines.line == seen.surplus.at.line && lines.numbers == fields + seen.surplusnumbers;
    countline(lines);
    return seen.surplus.got == outcome::stored && seen.surplusend == outcome::nothing &&
           seen.surplusnumbers < fields && whole && oneentryaline(lines);
}

void notestored(findings& seen, int column, const taken& t, place after)
{
    ++seen.numbers;
    seen.endat = after;
    if (column == 0 && seen.unshownkey.at.line == 0 && !showswhole(t.value))
        seen.unshownkey = t;
}

// A problem about input.txt, found at a place, or at none for the whole file.
problem inputproblemat(message kind, place at = {0, 0})
{
    problem p;
    p.kind = kind;
    p.line = at.line;
    p.column = at.column;
    return p;
}

void settyped(problem& p, const quote& q)
{
    p.typed.assign(q.text, q.size);
    p.cut = q.more;
}

// Commas with a digit on either side.
int commasbetweendigits(const quote& q)
{
    int commas = 0;
    for (std::size_t i = 1; i + 1 < q.size; ++i)
        if (q.text[i] == ',' && isdigitbyte(static_cast<unsigned char>(q.text[i - 1])) &&
            isdigitbyte(static_cast<unsigned char>(q.text[i + 1])))
            ++commas;
    return commas;
}

// What a word that began as a number is: after the numbers read, a comma
// and a digit are a decimal comma, unless more such commas follow: then
// they separate numbers, as a semicolon and a digit always do, and as a
// comma at the word's end does where a number follows after blanks.
message wordkind(char mark, const quote& whole, bool onenumber, bool spaced)
{
    if (mark == ';')
        return onenumber ? message::semicolonsafterone : message::semicolonsafter;
    if (mark == ',' && (spaced || commasbetweendigits(whole) >= 2))
        return onenumber ? message::commasafterone : message::commasafter;
    if (mark == ',')
        return onenumber ? message::decimalcommaafterone : message::decimalcommaafter;
    return onenumber ? message::notanumberafterone : message::notanumberafter;
}

// The character a text starts with, such as the one that ended a number:
// its UTF-8 bytes (or the one byte that is none) and its code.
struct character {
    std::string bytes;
    char32_t code = 0;
};

character firstcharacter(const quote& q)
{
    if (q.size == 0)
        return {};
    utf8char u = decodeutf8(reinterpret_cast<const unsigned char*>(q.text), q.size);
    return {{q.text, u.length != 0 ? u.length : 1}, u.code};
}

// The spaces that look like the ordinary one (Unicode's Zs but U+0020):
// copied from a web page or a word processor, they end a number.
constexpr coderange specialspaces[] = {
#include "spaces.inc"
};

bool specialspace(char32_t code)
{
    return within(specialspaces, code);
}

// Digits and signs that an input method types full width: ０ to ９, ＋, －, ．
bool fullwidth(char32_t code)
{
    return (code >= 0xff10 && code <= 0xff19) || code == 0xff0b || code == 0xff0d || code == 0xff0e;
}

// Whether the bytes at p begin a number as formatted extraction reads one:
// a digit, after a sign or a point or both.
bool startsnumber(const unsigned char* p, const unsigned char* end)
{
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    if (p < end && *p == '.')
        ++p;
    return p < end && isdigitbyte(*p);
}

// Whether line 1, where reading stopped at its first word with nothing
// read, looks like column headings: no other word on it starts as a number
// does, and the next line that holds anything starts with one.  Only the
// block in hand is looked at, and what formatted extraction left unread.
bool headingsabove(const source& in)
{
    const unsigned char* p = in.block + in.next;
    const unsigned char* end = in.block + in.end;
    for (bool blank = false; p < end && *p != '\n'; blank = spaces.of[*p] != other, ++p)
        if (blank && startsnumber(p, end))
            return false;
    while (p < end && spaces.of[*p] != other)
        ++p;
    return startsnumber(p, end);
}

// Whether the next word on the line, after the blanks that formatted
// extraction has not yet read, starts as a number does.
bool numberfollows(const source& in)
{
    const unsigned char* p = in.block + in.next;
    const unsigned char* end = in.block + in.end;
    while (p < end && spaces.of[*p] == blank)
        ++p;
    return startsnumber(p, end);
}

// A word of numbers in double quotes, as a spreadsheet saves CSV text:
// "1","90" or "1";"90".
bool quotedfields(const quote& q)
{
    std::string_view text(q.text, q.size);
    return text.size() >= 3 && text[0] == '"' && isdigitbyte(static_cast<unsigned char>(text[1])) &&
           (text.find("\",\"") != std::string_view::npos ||
            text.find("\";\"") != std::string_view::npos);
}

// A word where a number belongs, no number read from it: what it looks
// like (a heading line, fields in quotes, a special space or a full-width
// character at its start), or else the cell it stands in and what belongs
// there, a key or a grade.
problem wordinslot(const findings& seen, const source& in)
{
    const taken& stop = seen.stop;
    character first = firstcharacter(stop.text);
    bool heading = seen.numbers == 0 && stop.at.line == 1 && headingsabove(in);
    message kind = heading                    ? message::headingline
                   : quotedfields(stop.text)  ? message::quotedfields
                   : specialspace(first.code) ? message::spaceword
                   : fullwidth(first.code)    ? message::fullwidthword
                   : seen.stopcolumn == 0     ? message::wordforkey
                                              : message::wordforgrade;
    problem p = inputproblemat(kind, stop.at);
    settyped(p, stop.text);
    p.mark = first.bytes;
    p.entryset = 1U << seen.stoprow;
    p.grade = seen.stopcolumn;
    return p;
}

// A word that is not a number.  One that began as a number is quoted
// whole, from its first byte.
problem notanumber(const findings& seen, const word& w, const source& in)
{
    if (w.numbers == 0)
        return wordinslot(seen, in);
    const taken& stop = seen.stop;
    quote whole = w.text;
    append(whole, stop.text);
    const quote& rest = stop.text;
    bool separator = rest.size >= 1 && (rest.text[0] == ',' || rest.text[0] == ';');
    bool spaced = separator && rest.size == 1 && !rest.more && numberfollows(in);
    char mark = spaced || (rest.size >= 2 && isdigitbyte(static_cast<unsigned char>(rest.text[1])))
                    ? rest.text[0]
                    : '\0';
    bool onenumber = w.numbers == 1;
    message kind = wordkind(mark, whole, onenumber, spaced);
    character ending = firstcharacter(rest);
    if (specialspace(ending.code))
        kind = onenumber ? message::spaceafterone : message::spaceafter;
    problem p = inputproblemat(kind, w.at);
    settyped(p, whole);
    p.mark = ending.bytes;
    p.count = w.numbers;
    std::copy(std::begin(w.values), std::end(w.values), p.values);
    return p;
}

problem outofrange(const taken& stop)
{
    problem p = inputproblemat(message::outofrange, stop.at);
    settyped(p, stop.text);
    p.value = stop.value;
    return p;
}

// Too few numbers, or too many.
void notecounts(const findings& seen, problems& found)
{
    int begun = (seen.numbers + fields - 1) / fields;
    if (seen.numbers % fields != 0) {
        problem p = inputproblemat(message::endsinsideentry, seen.endat);
        p.entryset = 1U << (begun - 1);
        p.count = seen.numbers % fields;
        found.push_back(p);
    }
    if (begun == 0) {
        found.push_back(inputproblemat(message::noentries));
    } else if (begun < entries) {
        problem p = inputproblemat(message::fewentries);
        p.count = begun;
        found.push_back(p);
    }
    const taken& surplus = seen.surplus;
    if (surplus.got == outcome::nonumber) {
        problem p = inputproblemat(message::surplustext, surplus.at);
        settyped(p, surplus.text);
        found.push_back(p);
    } else if (extraonlastline(seen)) {
        problem p = inputproblemat(
            seen.surplusnumbers == 1 ? message::extranumber : message::extranumbers, surplus.at);
        p.count = fields + seen.surplusnumbers;
        found.push_back(p);
    } else if (surplus.got != outcome::nothing) {
        found.push_back(inputproblemat(message::surplusentries, surplus.at));
    }
}

// The cause of a shifted table, named before what it caused.
problem shiftednote(const layout& l)
{
    bool oneentry = (l.misaligned & (l.misaligned - 1)) == 0;
    message kind =
        l.oddcount == 1
            ? (oneentry ? message::lineofoneshiftsentry : message::lineofoneshiftsentries)
            : (oneentry ? message::lineshiftsentry : message::lineshiftsentries);
    problem p = inputproblemat(kind, {l.oddline, 0});
    p.count = l.oddcount;
    p.entryset = l.misaligned;
    return p;
}

problem keynote(const taken& k)
{
    problem p = inputproblemat(message::keynote, k.at);
    p.status = cleanrun;
    settyped(p, k.text);
    p.value = k.value;
    return p;
}

// Whether a Ctrl-Z hid numbers that the entries lack: Windows only.
bool ctrlzhidentries(const source& in, const findings& seen, bool readall)
{
#ifdef _WIN32
    return in.ctrlzhid && readall && seen.numbers < entries * fields;
#else
    (void)in, (void)seen, (void)readall;
    return false;
#endif
}

message documentmessage(encoding kind)
{
    switch (kind) {
    case encoding::zip:
        return message::zipfile;
    case encoding::compound:
        return message::compoundfile;
    case encoding::pdf:
        return message::pdffile;
    case encoding::rtf:
        return message::rtffile;
    default:
        return message::htmlfile;
    }
}

// last is the word that the last extraction's text belongs to.
void noteproblems(const findings& seen, const word& last, const source& in, problems& found)
{
    if (seen.savedas == encoding::utf16) {
        found.push_back(inputproblemat(message::utf16));
        return;
    }
    if (readerrno(in) != 0) {
        problem p =
            inputproblemat(in.offset == 0 ? message::readfailedatstart : message::readfailed);
        p.error = readerrno(in);
        found.push_back(p);
        return;
    }
    if (seen.savedas == encoding::utf16unmarked) {
        // Reading stops at the first NUL, after at most one digit.
        found.push_back(inputproblemat(message::utf16unmarked, seen.stop.at));
        return;
    }
    // The last line counts only if it was read to its end.
    bool readall = seen.stop.got == outcome::nothing && seen.surplus.got == outcome::nothing;
    layout lines = seen.lines;
    if (readall)
        countline(lines);
    if (shifted(lines))
        found.push_back(shiftednote(lines));
    if (ctrlzhidentries(in, seen, readall))
        found.push_back(inputproblemat(message::ctrlz, here(in)));
    if (seen.stop.got == outcome::nonumber && seen.numbers == 0 && seen.savedas != encoding::text)
        found.push_back(inputproblemat(documentmessage(seen.savedas)));
    else if (seen.stop.got == outcome::nonumber)
        found.push_back(notanumber(seen, last, in));
    else if (seen.stop.got == outcome::toolarge)
        found.push_back(outofrange(seen.stop));
    else
        notecounts(seen, found);
    if (seen.unshownkey.at.line != 0)
        found.push_back(keynote(seen.unshownkey));
}

#ifdef _WIN32
// The folder's name as Explorer shows it: from the wide-character call,
// since the ANSI one loses what its code page cannot hold.
std::string workingfolder()
{
    wchar_t* path = _wgetcwd(nullptr, 0);
    std::string name = path != nullptr ? utf8(path) : "";
    std::free(path);
    return name;
}
#else
std::string workingfolder()
{
    char* path = getcwd(nullptr, 0);
    std::string name = path != nullptr ? path : "";
    std::free(path);
    return name;
}
#endif

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// The extension of input.txt, which Explorer hides: a name typed with it
// there gets it twice.
std::string inputextension()
{
    std::string name = inputname;
    return name.substr(name.rfind('.'));
}

// Whether a name was likely meant to be input.txt: it differs only in
// letter case, blanks around it, or a doubled or missing extension.
bool meansinput(const std::string& name)
{
    auto first = name.find_first_not_of(' ');
    auto last = name.find_last_not_of(' ');
    if (first == std::string::npos || name == inputname)
        return false;
    std::string core = lowercase(name.substr(first, last - first + 1));
    std::string input = inputname;
    std::string extension = inputextension();
    return core == input || core == input + extension ||
           core == input.substr(0, input.size() - extension.size());
}

// Whether the name ends in the extension twice, in any letter case and
// whatever blanks stand around it.
bool endstypedtwice(const std::string& name)
{
    std::string twice = inputextension() + inputextension();
    auto last = name.find_last_not_of(' ');
    std::string core = lowercase(name.substr(0, last == std::string::npos ? 0 : last + 1));
    return core.size() >= twice.size() &&
           core.compare(core.size() - twice.size(), twice.size(), twice) == 0;
}

// Of the names in the folder that were likely meant, the first in byte
// order, so that the message does not depend on the order of the listing.
// Only the names are read, never the files.
#ifdef _WIN32
std::string nearname()
{
    WIN32_FIND_DATAW found;
    HANDLE listing = FindFirstFileW(L"*", &found);
    if (listing == INVALID_HANDLE_VALUE)
        return "";
    std::string best;
    do {
        std::string name = utf8(found.cFileName);
        if (meansinput(name) && (best.empty() || name < best))
            best = name;
    } while (FindNextFileW(listing, &found) != 0);
    FindClose(listing);
    return best;
}
#else
std::string nearname()
{
    DIR* dir = opendir(".");
    if (dir == nullptr)
        return "";
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (meansinput(name) && (best.empty() || name < best))
            best = name;
    }
    closedir(dir);
    return best;
}
#endif

// Whether the program runs in the folder that holds it, as it does when a
// double-click starts it where the zip was unpacked: Windows only, where
// the program is not installed on a path.
#ifdef _WIN32
bool inprogramfolder()
{
    wchar_t path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return false;
    wchar_t* slash = std::wcsrchr(path, L'\\');
    if (slash == nullptr)
        return false;
    slash[1] = L'\0';
    return samefile(identity(path), identity(L"."));
}
#else
bool inprogramfolder()
{
    return false;
}
#endif

// Where input.txt was looked for, and the name that was likely meant.  A
// folder whose name cannot be had was removed, and lists no name.
problem cannotopen(int error)
{
    problem p = inputproblemat(message::cannotopen);
    p.error = error;
    p.typed = error == ENOENT ? linktarget(inputname) : "";
    if (!p.typed.empty()) {
        p.kind = message::inputdanglinglink;
        return p;
    }
    p.folder = workingfolder();
    if (p.folder.empty())
        return p;
    p.typed = error == ENOENT ? nearname() : "";
    p.kind = !p.typed.empty()
                 ? (endstypedtwice(p.typed) ? message::nearnametyped : message::nearname)
             : inprogramfolder() ? message::cannotopeninprogramfolder
                                 : message::cannotopenin;
    return p;
}

// Whether an argument names a file: a file given, or dropped on the
// program, is not what it reads.
#ifdef _WIN32
bool namesfile(const char* arg)
{
    DWORD attributes = GetFileAttributesW(wide(arg).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
#else
bool namesfile(const char* arg)
{
    struct stat info {};
    return stat(arg, &info) == 0 && S_ISREG(info.st_mode);
}
#endif

}  // namespace

problem argumentnote(const char* arg)
{
    problem p;
    p.status = cleanrun;
    p.kind = message::ignoredargument;
    p.typed = arg;
    if (namesfile(arg))
        p.folder = workingfolder();
    if (!p.folder.empty())
        p.kind = message::ignoredfileargument;
    return p;
}

void readentries(std::FILE* infile, output& markers, table& grades, problems& found)
{
    // Not cleared between runs: nothing but what fread stored, and the NUL
    // after it, is ever looked at.
    source in{infile, blockbytes};
    findings seen;
    seen.savedas = readencoding(in);
    word current;
    place after = here(in);  // where the last extraction stopped
    bool failed = false;
    // A pass starts whenever any byte is left, even only white space, as
    // the look-ahead of formatted input does.
    for (int row = 0; row < rows && !failed && peekbyte(in) != none; ++row) {
        for (int column = 0; column < fields && !failed; ++column) {
            taken t = extract(in);
            // A word starts after white space; an extraction right where
            // the last one stopped goes on in the same word.
            if (t.at != after)
                current = {t.at, {}, 0, {}};
            after = here(in);
            grades[row][column] = t.value;
            failed = t.got != outcome::stored;
            if (!failed) {
                addnumber(current, t);
                countnumber(seen.lines, t.at.line);
            }
            if (row == summaryrow) {
                notesurplus(seen, t);
            } else if (!failed) {
                notestored(seen, column, t, after);
            } else {
                seen.stop = t;
                seen.stoprow = row;
                seen.stopcolumn = column;
            }
        }
        putmarker(markers);
    }
    noteproblems(seen, current, in, found);
}

fileid readfile(table& grades, problems& found)
{
    errno = 0;
    std::FILE* infile = std::fopen(inputname, "rb");
    int error = errno;
    fileid read = infile != nullptr ? identity(filenumber(infile)) : fileid{};
    // Standard output opened on input.txt itself (1<>input.txt, >>input.txt)
    // would take the markers and the table in place of the grades.
    standardoutput.withheld = samefile(identity(standardoutput.fd), read);
    putmarker(standardoutput);
    if (infile == nullptr) {
        found.push_back(cannotopen(error));
        return read;
    }
    readentries(infile, standardoutput, grades, found);
    std::fclose(infile);
    return read;
}

// ---- The messages: every sentence the program says about a problem, and
// the one renderer that fills a sentence in from a problem's facts.
//
// A placeholder in capitals, {WORD}, stands for a fact of the problem, and
// the manual writes it as its name, WORD.  One in lower case, {entries},
// stands for a word of the build: a file's name or the table's shape.

namespace {

struct sentence {
    message kind;
    const char* text;
};

constexpr sentence catalogue[] = {
    {message::cannotopenin,
     "{input}: cannot open: {REASON} (in {FOLDER}); every number counts as 0"},
    {message::cannotopeninprogramfolder,
     "{input}: cannot open: {REASON} (in {FOLDER}); that is the folder of gradetable.exe "
     "itself: copy gradetable.exe into the folder that holds {input}, and run it there; every "
     "number counts as 0"},
    {message::cannotopen, "{input}: cannot open: {REASON}; every number counts as 0"},
    {message::inputdanglinglink,
     "{input}: cannot open: {REASON} (it is a symbolic link to '{TARGET}', which does not "
     "exist); every number counts as 0"},
    {message::nearname,
     "{input}: cannot open: {REASON} (in {FOLDER}); the folder holds '{NAME}', but the name "
     "must be {input} exactly; every number counts as 0"},
    {message::nearnametyped,
     "{input}: cannot open: {REASON} (in {FOLDER}); the folder holds '{NAME}', but the name "
     "must be {input} exactly (a name typed with {extension} where the extension is hidden "
     "gets it twice); every number counts as 0"},
    {message::readfailedatstart,
     "{input}: read error: {REASON}; nothing was read, so every number counts as 0"},
    {message::readfailed,
     "{input}: read error: {REASON}; reading stopped there and the rest counts as 0"},
    {message::utf16,
     "{input}: the file was saved as Unicode (UTF-16), from which no number can be read; save "
     "it as UTF-8 (or ANSI) text; every number counts as 0"},
    {message::utf16unmarked,
     "{input}:{L}:{C}: the file was saved as Unicode (UTF-16), from which no number can be "
     "read whole; save it as UTF-8 (or ANSI) text; reading stopped there and the rest counts "
     "as 0"},
    {message::zipfile,
     "{input}: the file is a zip file, as an Excel (.xlsx), LibreOffice (.ods) or Word (.docx) "
     "document is, not text; in the program that made it, save the sheet as text separated by "
     "tabs, the type Text (Tab delimited), under the name {input}; every number counts as 0"},
    {message::compoundfile,
     "{input}: the file is an Excel (.xls) or Word (.doc) document, not text; in the program "
     "that made it, save the sheet as text separated by tabs, the type Text (Tab "
     "delimited), under the name {input}; every number counts as 0"},
    {message::pdffile,
     "{input}: the file is a PDF document, not text; copy the numbers into Notepad or another "
     "text editor, and save them there as {input}; every number counts as 0"},
    {message::rtffile,
     "{input}: the file is a WordPad or Word document (RTF), not text; in WordPad, save it "
     "as a Text Document under the name {input}; every number counts as 0"},
    {message::htmlfile,
     "{input}: the file is a web page (HTML), not text; copy the numbers into Notepad or "
     "another text editor, and save them there as {input}; every number counts as 0"},
    {message::headingline,
     "{input}:{L}:{C}: '{WORD}' is not a number; reading stopped there, so nothing was read "
     "and every number counts as 0; line 1 looks like column headings: delete it"},
    {message::wordforkey,
     "{input}:{L}:{C}: '{WORD}' is not a number; reading stopped there and the rest counts as "
     "0; it stands where entry {E}'s key belongs, and a key is a number, such as a student "
     "number, not a name"},
    {message::wordforgrade,
     "{input}:{L}:{C}: '{WORD}' is not a number; reading stopped there and the rest counts as "
     "0; it stands where entry {E}'s {GRADE} grade belongs, and a grade is a number of "
     "points, not a letter"},
    {message::spaceword,
     "{input}:{L}:{C}: '{WORD}' is not a number; reading stopped there and the rest counts as "
     "0; '{MARK}' is a special space, such as a no-break space: type an ordinary space"},
    {message::fullwidthword,
     "{input}:{L}:{C}: '{WORD}' is not a number; reading stopped there and the rest counts as "
     "0; '{MARK}' is a full-width character: type digits and signs in half-width"},
    {message::notanumberafterone,
     "{input}:{L}:{C}: '{WORD}' is not a number ({NUMBER} was read from its start); reading "
     "stopped there and the rest counts as 0; '{MARK}' ends the number: write the number "
     "alone, with nothing stuck to it"},
    {message::notanumberafter,
     "{input}:{L}:{C}: '{WORD}' is not a number ({NUMBERS} were read from its start); "
     "reading stopped there and the rest counts as 0; '{MARK}' ends the number: write each "
     "number alone, with nothing stuck to it"},
    {message::spaceafterone,
     "{input}:{L}:{C}: '{WORD}' is not a number ({NUMBER} was read from its start); reading "
     "stopped there and the rest counts as 0; '{MARK}' is a special space, such as a "
     "no-break space: type an ordinary space"},
    {message::spaceafter,
     "{input}:{L}:{C}: '{WORD}' is not a number ({NUMBERS} were read from its start); "
     "reading stopped there and the rest counts as 0; '{MARK}' is a special space, such as a "
     "no-break space: type an ordinary space"},
    {message::decimalcommaafterone,
     "{input}:{L}:{C}: '{WORD}' is not a number ({NUMBER} was read from its start; numbers "
     "take '.' as the decimal point); reading stopped there and the rest counts as 0"},
    {message::decimalcommaafter,
     "{input}:{L}:{C}: '{WORD}' is not a number ({NUMBERS} were read from its start; "
     "numbers take '.' as the decimal point); reading stopped there and the rest counts as 0"},
    {message::commasafterone,
     "{input}:{L}:{C}: '{WORD}' is numbers separated by commas ({NUMBER} was read from its "
     "start; numbers are separated by white space); reading stopped there and the rest counts "
     "as 0; save the sheet as text separated by tabs, the type Text (Tab delimited), which is "
     "read as it is"},
    {message::commasafter,
     "{input}:{L}:{C}: '{WORD}' is numbers separated by commas ({NUMBERS} were read from its "
     "start; numbers are separated by white space); reading stopped there and the rest counts "
     "as 0; save the sheet as text separated by tabs, the type Text (Tab delimited), which is "
     "read as it is"},
    {message::semicolonsafterone,
     "{input}:{L}:{C}: '{WORD}' is numbers separated by semicolons ({NUMBER} was read from "
     "its start; numbers are separated by white space); reading stopped there and the rest "
     "counts as 0; save the sheet as text separated by tabs, the type Text (Tab delimited), "
     "which is read as it is"},
    {message::semicolonsafter,
     "{input}:{L}:{C}: '{WORD}' is numbers separated by semicolons ({NUMBERS} were read from "
     "its start; numbers are separated by white space); reading stopped there and the rest "
     "counts as 0; save the sheet as text separated by tabs, the type Text (Tab delimited), "
     "which is read as it is"},
    {message::quotedfields,
     "{input}:{L}:{C}: '{WORD}' is numbers in quotes, as a spreadsheet saves them in CSV "
     "text; reading stopped there and the rest counts as 0; save the sheet as text separated "
     "by tabs, the type Text (Tab delimited), which is read as it is"},
    {message::outofrange,
     "{input}:{L}:{C}: '{WORD}' is out of range; it counts as {LARGEST}, reading stopped "
     "there and the rest counts as 0"},
    {message::endsinsideentry,
     "{input}:{L}:{C}: the file ends inside entry {E}, after {N} of its {fields} numbers; the "
     "missing numbers count as 0"},
    {message::fewentries,
     "{input}: only {N} of {entries} entries; the missing entries count as 0 in the "
     "averages"},
    {message::noentries, "{input}: no entries; every number counts as 0"},
    {message::surplusentries,
     "{input}:{L}:{C}: more than {entries-word} entries; everything after the {last-entry} "
     "is ignored"},
    {message::extranumber,
     "{input}:{L}:{C}: this line holds {N} numbers, one more than an entry; the extra number "
     "is ignored"},
    {message::extranumbers,
     "{input}:{L}:{C}: this line holds {N} numbers, more than the {fields} of an entry; the "
     "numbers after the {last-entry} entry are ignored"},
    {message::surplustext,
     "{input}:{L}:{C}: '{WORD}' follows the {last-entry} entry; everything after it is "
     "ignored"},
    {message::ctrlz,
     "{input}:{L}:{C}: a Ctrl-Z character ends the file here, as Windows programs take it; "
     "the numbers after it were not read"},
    {message::keynote,
     "{input}:{L}:{C}: note: the key '{KEY}' shows as {SHOWN} in the table, which shows "
     "{precision-word} significant digits, so keys may look alike; keys of up to "
     "{precision-word} digits show whole"},
    {message::lineofoneshiftsentry,
     "{input}:{L}: this line holds 1 number, not {fields}, so entry {E} does not line up "
     "with the lines; entries are read {fields-word} numbers at a time, whatever the lines"},
    {message::lineofoneshiftsentries,
     "{input}:{L}: this line holds 1 number, not {fields}, so entries {ENTRIES} do not line "
     "up with the lines; entries are read {fields-word} numbers at a time, whatever the "
     "lines"},
    {message::lineshiftsentry,
     "{input}:{L}: this line holds {N} numbers, not {fields}, so entry {E} does not line up "
     "with the lines; entries are read {fields-word} numbers at a time, whatever the lines"},
    {message::lineshiftsentries,
     "{input}:{L}: this line holds {N} numbers, not {fields}, so entries {ENTRIES} do not "
     "line up with the lines; entries are read {fields-word} numbers at a time, whatever the "
     "lines"},
    {message::cannotcreate, "{output}: cannot create: {REASON}; the table was not saved"},
    {message::cannotopenoutput,
     "{output}: cannot open for writing: {REASON}; the table was not saved"},
    {message::outputlocked,
     "{output}: cannot open for writing: {REASON}; the table was not saved; {output} may be "
     "read-only, or open in another program such as a spreadsheet: close it or make it "
     "writable, and run the program again"},
    {message::danglinglink,
     "{output}: cannot open for writing: {REASON} (it is a symbolic link to '{TARGET}', "
     "which does not exist); the table was not saved"},
    {message::linkloop,
     "{output}: cannot open for writing: {REASON} (it is a symbolic link that leads through "
     "too many links, or a loop); the table was not saved"},
    {message::outputisinput,
     "{output}: is {input} itself (a link); the table was not saved, so that {input} is "
     "kept"},
    {message::linktoinput,
     "{output}: is a symbolic link to '{TARGET}', which would make a new {input}; none was "
     "made, so that no run reads the table as its grades; the table was not saved"},
    {message::writefailed,
     "{output}: write error: {REASON}; the table was not saved: {output} is now empty or "
     "incomplete"},
    {message::closefailed,
     "{output}: cannot close: {REASON}; the table may not be saved in full: {output} may be "
     "empty or incomplete"},
    {message::tablenotshown,
     "standard output: write error: {REASON}; the table could not be shown"},
    {message::stdoutisinput,
     "standard output: is {input} itself; nothing was written to it, so that {input} is "
     "kept; the table was not shown"},
    {message::helpnotshown, "standard output: write error: {REASON}; the help could not be shown"},
    {message::versionnotshown,
     "standard output: write error: {REASON}; the version could not be shown"},
    {message::ignoredargument,
     "note: ignoring the argument '{ARG}': gradetable takes none; see {HELP}"},
    {message::ignoredfileargument,
     "note: ignoring the argument '{ARG}': gradetable takes none, and reads {input} in the "
     "current folder (in {FOLDER}), not the file named; see {HELP}"},
    {message::outofmemory,
     "out of memory: the run was stopped, and the table may not be shown or saved; close "
     "other programs and run it again"},
};

constexpr bool inorder()
{
    bool ordered = std::size(catalogue) == messagecount;
    for (std::size_t i = 0; i < std::size(catalogue); ++i)
        ordered = ordered && catalogue[i].kind == static_cast<message>(i);
    return ordered;
}
static_assert(inorder(), "the catalogue holds one sentence for each message, in their order");

// The table's shape is a build setting, and a sentence spells the numbers
// it takes: in words up to twelve, in digits beyond.
const char* const numberwords[] = {"zero",  "one",   "two",  "three", "four",   "five",  "six",
                                   "seven", "eight", "nine", "ten",   "eleven", "twelve"};
const char* const ordinals[] = {"zeroth", "first",    "second",  "third",  "fourth",
                                "fifth",  "sixth",    "seventh", "eighth", "ninth",
                                "tenth",  "eleventh", "twelfth"};
static_assert(std::size(numberwords) == std::size(ordinals), "a word and an ordinal each");
constexpr int spelled = static_cast<int>(std::size(numberwords));

std::string numberword(int n)
{
    return n >= 0 && n < spelled ? numberwords[n] : std::to_string(n);
}

std::string ordinal(int n)
{
    if (n >= 0 && n < spelled)
        return ordinals[n];
    int last = n % 10;
    bool teen = n % 100 / 10 == 1;
    const char* suffix = teen || last == 0 || last > 3 ? "th"
                         : last == 1                   ? "st"
                         : last == 2                   ? "nd"
                                                       : "rd";
    return std::to_string(n) + suffix;
}

struct buildword {
    std::string_view name;
    std::string (*text)();
};

const buildword buildwords[] = {
    {"input", [] { return std::string(inputname); }},
    {"output", [] { return std::string(outputname); }},
    {"extension", inputextension},
    {"marker", [] { return std::string(marker); }},
    {"markers-word", [] { return numberword(entries + 2); }},  // for a file of whole lines
    {"entries", [] { return std::to_string(entries); }},
    {"entries-word", [] { return numberword(entries); }},
    {"last-entry", [] { return ordinal(entries); }},
    {"fields", [] { return std::to_string(fields); }},
    {"fields-word", [] { return numberword(fields); }},
    {"grades-word", [] { return numberword(fields - 1); }},
    {"precision-word", [] { return numberword(precision); }},
};

// The code points never shown raw, in order: the controls (C0, DEL, C1),
// the format characters that reorder or hide text, the spaces that look
// like a blank, the line and paragraph separators, private use and the
// noncharacters.  They could drive the terminal, split a message, or make
// it read as something else.
constexpr coderange hidden[] = {
#include "hidden.inc"
};

bool printable(char32_t code)
{
    return !within(hidden, code);
}

// Text from outside the program (a word of input.txt, an argument, the
// folder's name) as a message shows it: printable UTF-8 as it is, anything
// else as \xHH byte by byte, and the ASCII bytes in also too.  A text that
// was cut short ends before a character it would split.
std::string escaped(const std::string& text, bool cut, const char* also)
{
    static const char hex[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        utf8char u = decodeutf8(bytes + i, text.size() - i);
        if (u.cut && cut)
            break;
        bool shown = u.length != 0 && printable(u.code) &&
                     !(u.code < 0x80 && std::strchr(also, static_cast<int>(u.code)) != nullptr);
        std::size_t length = u.length != 0 ? u.length : 1;
        if (shown) {
            out.append(text, i, length);
        } else {
            for (std::size_t k = i; k < i + length; ++k) {
                out += "\\x";
                out += hex[bytes[k] >> 4];
                out += hex[bytes[k] & 0xf];
            }
        }
        i += length;
    }
    return out;
}

// What was typed, as a sentence quotes it between its ' marks: at most
// longestquote bytes, escaped, and "..." where it goes on.
std::string quotedtyped(const problem& p)
{
    bool cut = p.cut || p.typed.size() > longestquote;
    std::string shown = escaped(p.typed.substr(0, longestquote), cut, "'\\");
    return cut ? shown + "..." : shown;
}

// A file's name whole, as the folder holds it: a name is short, and the
// blanks at either end show as \x20, since they may be all that makes it
// differ from the name wanted.
std::string quotedname(const problem& p)
{
    const std::string& name = p.typed;
    auto first = std::min(name.find_first_not_of(' '), name.size());
    auto end = std::max(name.find_last_not_of(' ') + 1, first);
    std::string shown;
    for (std::size_t i = 0; i < first; ++i)
        shown += "\\x20";
    shown += escaped(name.substr(first, end - first), false, "'\\");
    for (std::size_t i = end; i < name.size(); ++i)
        shown += "\\x20";
    return shown;
}

#ifdef _WIN32
const char* const escapedinfolder = "";  // Windows names folders with backslashes
#else
const char* const escapedinfolder = "\\";
#endif

// "8", "1.2 and 0.3", "1.2, 0.3, 0.4 and 2 more".
std::string listed(const std::vector<std::string>& items)
{
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            list += i + 1 == items.size() ? " and " : ", ";
        list += items[i];
    }
    return list;
}

std::string numbers(const problem& p)
{
    std::vector<std::string> items;
    long long named = std::min<long long>(p.count, listedvalues);
    for (long long i = 0; i < named; ++i)
        items.push_back(numbertext(p.values[i]));
    if (p.count > named)
        items.push_back(std::to_string(p.count - named) + " more");
    return listed(items);
}

// The numbers of the entries in the set, in order.
std::vector<int> entrynumbers(unsigned entryset)
{
    std::vector<int> set;
    for (int e = 0; e < entries; ++e)
        if ((entryset & (1U << e)) != 0)
            set.push_back(e + 1);
    return set;
}

// The entries of the set, a run of three or more as "2 to 5".
std::string entrylist(unsigned entryset)
{
    std::vector<int> set = entrynumbers(entryset);
    auto size = static_cast<int>(set.size());
    if (size >= 3 && set.back() - set.front() + 1 == size)
        return std::to_string(set.front()) + " to " + std::to_string(set.back());
    std::vector<std::string> items(set.size());
    std::transform(set.begin(), set.end(), items.begin(), [](int e) { return std::to_string(e); });
    return listed(items);
}

std::string reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

struct fact {
    std::string_view name;
    std::string (*text)(const problem&);
};

const fact facts[] = {
    {"L", [](const problem& p) { return std::to_string(p.line); }},
    {"C", [](const problem& p) { return std::to_string(p.column); }},
    {"N", [](const problem& p) { return std::to_string(p.count); }},
    {"E", [](const problem& p) { return std::to_string(entrynumbers(p.entryset).front()); }},
    {"ENTRIES", [](const problem& p) { return entrylist(p.entryset); }},
    {"NUMBER", [](const problem& p) { return numbertext(p.values[0]); }},
    {"NUMBERS", numbers},
    {"LARGEST", [](const problem& p) { return numbertext(p.value); }},
    {"SHOWN", [](const problem& p) { return numbertext(p.value); }},
    {"WORD", quotedtyped},
    {"NAME", quotedname},
    {"TARGET", quotedtyped},
    {"KEY", quotedtyped},
    {"MARK", [](const problem& p) { return escaped(p.mark, false, "'\\"); }},
    {"ARG", quotedtyped},
    {"GRADE", [](const problem& p) { return ordinal(p.grade); }},
    {"REASON", [](const problem& p) { return reason(p.error); }},
    {"FOLDER", [](const problem& p) { return escaped(p.folder, false, escapedinfolder); }},
    {"HELP", [](const problem& p) { return p.command; }},
};

// A placeholder's text: a build word, or a fact of the problem, or, with no
// problem, the fact's name.  An unknown one stays as it stands, for the
// documents check to find.
std::string filling(std::string_view name, const problem* given)
{
    const buildword* word = std::find_if(std::begin(buildwords), std::end(buildwords),
                                         [name](const buildword& w) { return name == w.name; });
    if (word != std::end(buildwords))
        return word->text();
    const fact* f = std::find_if(std::begin(facts), std::end(facts),
                                 [name](const fact& candidate) { return name == candidate.name; });
    if (f == std::end(facts))
        return "{" + std::string(name) + "}";
    return given != nullptr ? f->text(*given) : std::string(name);
}

// Room for most filled-in sentences, so that a line is built in one
// allocation rather than grown through several.
constexpr std::size_t renderedroom = 256;

std::string rendered(const char* text, const problem* given)
{
    std::string line;
    line.reserve(renderedroom);
    const char* open;
    while ((open = std::strchr(text, '{')) != nullptr) {
        const char* close = std::strchr(open, '}');
        if (close == nullptr)
            break;
        line.append(text, static_cast<std::size_t>(open - text));
        line +=
            filling(std::string_view(open + 1, static_cast<std::size_t>(close - open - 1)), given);
        text = close + 1;
    }
    line += text;
    return line;
}

}  // namespace

std::string messagetext(const problem& p)
{
    return rendered(catalogue[static_cast<int>(p.kind)].text, &p);
}

std::string listedtext(message kind)
{
    return rendered(catalogue[static_cast<int>(kind)].text, nullptr);
}

std::string filledin(const char* text)
{
    return rendered(text, nullptr);
}

const char* catalogued(message kind)
{
    return catalogue[static_cast<int>(kind)].text;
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
message refusedkind(int error)
{
    bool locked = error == EACCES || error == EPERM || error == EROFS;
    return locked ? message::outputlocked : message::cannotopenoutput;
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

int closefile(int fd)
{
    return _close(fd);
}

// Why output.txt could not be opened: it is not there, or it refused.  A
// file that another program holds open (a spreadsheet) refuses as a file
// marked read-only does.
problem cannotwrite(int error)
{
    struct stat existing {};
    if (stat(outputname, &existing) != 0)
        return outputfailure(message::cannotcreate, error);
    if ((existing.st_mode & S_IFMT) == S_IFDIR)  // which Windows refuses as Permission denied
        return outputfailure(message::cannotopenoutput, error);
    return outputfailure(refusedkind(error), error);
}
#else
int openexisting()
{
    return open(outputname, O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

constexpr int maxlinks = 40;  // as many as the system follows in one name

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
        int next = openat(folder, inside.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

int closefile(int fd)
{
    return close(fd);
}

// Why output.txt could not be opened, as what is there: nothing, a link
// that leads nowhere, or a file or directory that refused.  A link is
// called a link to nothing only when what it names is not there.
problem cannotwrite(int error)
{
    struct stat link {};
    struct stat target {};
    if (lstat(outputname, &link) != 0)
        return outputfailure(message::cannotcreate, error);
    if (!S_ISLNK(link.st_mode) || stat(outputname, &target) == 0)
        return outputfailure(refusedkind(error), error);
    if (errno == ELOOP)
        return outputfailure(message::linkloop, error);
    if (errno != ENOENT)
        return outputfailure(message::cannotopenoutput, error);
    problem p = outputfailure(message::danglinglink, error);
    p.typed = linktarget(outputname);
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
int openoutput(const fileid& input, problems& found)
{
    errno = 0;
    int fd = openexisting();
    bool leadstoinput = false;
    if (fd < 0 && errno == ENOENT)
        fd = createoutput(leadstoinput);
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
    if (samefile(opened, input) || samefile(opened, identity(inputname)))
        return refuse(fd, outputfailure(message::outputisinput, 0), found);
    errno = 0;
    if (emptyfile(fd) != 0)
        return refuse(fd, outputfailure(message::cannotopenoutput, errno != 0 ? errno : EIO),
                      found);
    return fd;
}

}  // namespace

// Each value followed by a blank, then a line break.  Each line goes out
// whole before the next is made; none follows one that failed.
int writetable(const table& grades, output& out)
{
    for (const auto& row : grades) {
        char line[columns * (numberwidth + 1) + 1];
        char* end = line;
        for (double value : row) {
            end = putnumber(end, end + numberwidth, value);
            *end++ = ' ';
        }
        *end++ = '\n';
        if (!put(out, line, static_cast<std::size_t>(end - line)))
            break;
    }
    return out.error;
}

void display(const table& grades, problems& found)
{
    if (standardoutput.withheld)
        found.push_back(outputfailure(message::stdoutisinput, 0));
    int error = writetable(grades, standardoutput);
    if (error != 0)
        found.push_back(outputfailure(message::tablenotshown, error));
}

void displaytext(const char* text, message failure, problems& found)
{
    if (!put(standardoutput, text, std::strlen(text)))
        found.push_back(outputfailure(failure, standardoutput.error));
}

void writefile(const table& grades, const fileid& input, problems& found)
{
    int fd = openoutput(input, found);
    if (fd < 0)
        return;
    output outfile{fd};
    int error = writetable(grades, outfile);
    errno = 0;
    if (closefile(fd) != 0 && error == 0)
        found.push_back(outputfailure(message::closefailed, errno != 0 ? errno : EIO));
    else if (error != 0)
        found.push_back(outputfailure(message::writefailed, error));
}
