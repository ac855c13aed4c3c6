// The table as text: reading the entries from "input.txt" with the rules of
// formatted extraction of a double (operator>> in the classic locale), and
// writing the finished table in the default floating-point notation.
//
// The file follows the bytes: the block they are read into, the number they
// make, the pass that stores the numbers in the table, the messages about
// what the pass saw, and the table text written at the end.
#include "gradetable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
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

// ---- The bytes: a block of the file, the line and column of each byte,
// and the byte order mark at its start.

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
    bool hidden = false;      // a Ctrl-Z ended the file with digits after it
};

#ifdef _WIN32
// Whether a digit comes in the rest of the file, after the block: only for
// the message about a Ctrl-Z that hid numbers.
bool digitfollows(std::FILE* file)
{
    unsigned char bytes[512];
    std::size_t got;
    while ((got = std::fread(bytes, 1, sizeof bytes, file)) != 0)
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
            in.hidden = std::any_of(after, last, isdigitbyte) || digitfollows(in.file);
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
int failedread(const source& in)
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

// Out of line: inlined into the pass, the loop over blanks keeps each byte
// in a second register for the number scan after it, a fifth more work a
// byte of white space.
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

enum class encoding { text, utf16, utf16unmarked };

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
    static_assert(looked <= blocksize, "the first block holds the bytes looked at");
    std::size_t units = std::min(size, looked) / 2;
    return units >= 2 && (numberunits(first, units, 0) || numberunits(first, units, 1));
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
        return encoding::text;
    }
    if (in.end >= 2 && ((in.block[0] == 0xFF && in.block[1] == 0xFE) ||
                        (in.block[0] == 0xFE && in.block[1] == 0xFF)))
        return encoding::utf16;
    return looksutf16(in.block, in.end) ? encoding::utf16unmarked : encoding::text;
}

// ---- The number: what formatted extraction takes as one, and its value.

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

// A read error is not an outcome: the source holds it, and the messages
// report it from there; an extraction that meets it found nothing more.
enum class outcome { stored, atend, nonumber, toolarge };

// The value of a number's whole text, rounded once.  Where it is too large
// for a double, formatted extraction stores the largest double of its sign
// and fails; where it is too small, it stores 0 of its sign.
outcome convert(const decimal& d, double& value)
{
    outcome got = outcome::stored;
    value = 0;
    if (d.leadingzeros >= 0) {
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

// ---- The pass: one extraction after another into the table, as the
// reading loop of formatted input makes them, noting what was seen.

// What one formatted extraction took.
struct taken {
    outcome got = outcome::atend;
    place at{};        // where its text starts
    quote text;        // that text, as far as the extraction took it
    double value = 0;  // what it stores: a number, or the largest double for one too large
};

taken extract(source& in)
{
    taken t;
    skipspace(in);
    t.at = here(in);
    if (in.next == in.end) {
        t.got = outcome::atend;
        return t;
    }
    decimal d;
    scannumber(in, t.text, d);
    if (failedread(in) != 0) {
        t.got = outcome::atend;  // a read failed inside the text: nothing is stored
    } else if (!isnumber(d)) {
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
constexpr int listedvalues = 3;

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
    long long fives = 0;     // those that hold five numbers
    long long lastline = 0;  // the last line counted, and its count
    int lastcount = 0;
    long long oddline = 0;    // the line that ends inside an entry, before the
    int oddcount = 0;         // first line that begins inside one
    unsigned misaligned = 0;  // bit e: entry e + 1 takes numbers from such a line
};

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
    bool inside = l.before % fields != 0;
    if (inside && l.oddline == 0) {
        l.oddline = l.lastline;
        l.oddcount = l.lastcount;
    }
    if (inside && index < entries * fields)
        l.misaligned |= 1U << (index / fields);
    ++l.numbers;
}

// The layout is one entry a line when most lines that hold numbers hold five.
bool shifted(const layout& l)
{
    return l.misaligned != 0 && 2 * l.fives > l.lines;
}

// What the pass saw, for the messages.
struct findings {
    encoding savedas = encoding::text;
    int numbers = 0;  // stored in the entry rows before reading stopped
    place endat{};    // just after the last of them
    taken stop;       // the extraction in an entry row that stopped reading
    taken surplus;    // the first extraction after the fifth entry, if it took anything
    layout lines;
    taken hiddenkey;  // the first key that the table text does not show whole
};

// The table shows six significant digits; a key that does not read back
// from them may look like another.
bool showswhole(double value)
{
    std::string text = numbertext(value);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back == value;
}

// The summary row takes a sixth entry, which the calculation overwrites;
// anything there is the surplus.  In an entry row, an extraction that did
// not store a number is the one that stopped reading.
void record(findings& seen, int row, int column, const taken& t, place after)
{
    if (t.got == outcome::stored)
        countnumber(seen.lines, t.at.line);
    if (row == summaryrow) {
        if (t.got != outcome::atend && seen.surplus.got == outcome::atend)
            seen.surplus = t;
    } else if (t.got == outcome::stored) {
        ++seen.numbers;
        seen.endat = after;
        if (column == 0 && seen.hiddenkey.at.line == 0 && !showswhole(t.value))
            seen.hiddenkey = t;
    } else {
        seen.stop = t;
    }
}

// ---- The messages: every text that tells the user what was seen.

const char everyzero[] = "every number counts as 0";
const char reststopped[] = "reading stopped there and the rest counts as 0";
const char notsaved[] = "the table was not saved";
const char leftincomplete[] = "output.txt is now empty or incomplete";
const char saveasutf8[] = "save it as UTF-8 (or ANSI) text";

// The words for the shape's numbers, for messages that spell them out.
const char* const numberwords[] = {"no", "one", "two", "three", "four", "five", "six"};
const char* const ordinals[] = {"", "first", "second", "third", "fourth", "fifth", "sixth"};
static_assert(entries < 7 && fields < 7, "the message words end at six");

std::string position(place at)
{
    return "input.txt:" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": ";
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

// Controls (C0, DEL, C1), the line and paragraph separators, and the
// characters that reorder or hide text are never shown raw: they could
// drive the terminal, split a message or make it read as something else.
bool printable(char32_t code)
{
    return code >= 0x20 && code != 0x7f && !(code >= 0x80 && code <= 0x9f) &&
           !(code >= 0x200b && code <= 0x200f) && !(code >= 0x2028 && code <= 0x202e) &&
           !(code >= 0x2066 && code <= 0x2069) && code != 0xfeff;
}

// Text from outside the program (a word of input.txt, an argument, the
// folder's name) as a message shows it: printable UTF-8 as it is, anything
// else as \xHH byte by byte, and the ASCII bytes in also too.  A text that
// was cut short ends before a character it would split.
std::string escaped(const unsigned char* text, std::size_t size, bool cut, const char* also)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size;) {
        utf8char u = decodeutf8(text + i, size - i);
        if (u.cut && cut)
            break;
        bool shown = u.length != 0 && printable(u.code) &&
                     !(u.code < 0x80 && std::strchr(also, static_cast<int>(u.code)) != nullptr);
        std::size_t length = u.length != 0 ? u.length : 1;
        if (shown) {
            out.append(reinterpret_cast<const char*>(text + i), length);
        } else {
            for (std::size_t k = i; k < i + length; ++k) {
                out += "\\x";
                out += hex[text[k] >> 4];
                out += hex[text[k] & 0xf];
            }
        }
        i += length;
    }
    return out;
}

std::string quoted(const quote& q)
{
    const auto* text = reinterpret_cast<const unsigned char*>(q.text);
    return "'" + escaped(text, q.size, q.more, "'\\") + (q.more ? "...'" : "'");
}

std::string reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

#ifdef _WIN32
// Windows names files in UTF-16; messages are UTF-8.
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

// The folder's name as Explorer shows it: from the wide-character call,
// since the ANSI one loses what its code page cannot hold.
std::string workingfolder()
{
    wchar_t* path = _wgetcwd(nullptr, 0);
    std::string name = path != nullptr ? utf8(path) : "";
    std::free(path);
    return name;
}

// Windows names folders with backslashes, which stay as they are.
const char* const escapedinfolder = "";
#else
std::string workingfolder()
{
    char* path = getcwd(nullptr, 0);
    std::string name = path != nullptr ? path : "";
    std::free(path);
    return name;
}

const char* const escapedinfolder = "\\";
#endif

// The folder the program works in, to say where input.txt was looked for.
std::string folder()
{
    std::string name = workingfolder();
    return escaped(reinterpret_cast<const unsigned char*>(name.data()), name.size(), false,
                   escapedinfolder);
}

// Whether a name was likely meant to be input.txt: it differs only in
// letter case, blanks around it, or a doubled or missing extension.
bool meansinput(const std::string& name)
{
    auto first = name.find_first_not_of(' ');
    auto last = name.find_last_not_of(' ');
    if (first == std::string::npos || name == "input.txt")
        return false;
    std::string core = name.substr(first, last - first + 1);
    std::transform(core.begin(), core.end(), core.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return core == "input.txt" || core == "input.txt.txt" || core == "input";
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

std::string cannotopen(int error)
{
    std::string in = folder();
    std::string text = "input.txt: cannot open: " + reason(error);
    if (!in.empty())
        text += " (in " + in + ")";
    std::string meant = error == ENOENT ? nearname() : "";
    if (!meant.empty()) {
        text +=
            "; the folder holds " + quotedtext(meant) + ", but the name must be input.txt exactly";
        if (meant.size() > 9 && meant.compare(meant.size() - 8, 8, ".txt.txt") == 0)
            text += " (a name typed with .txt where the extension is hidden gets it twice)";
    }
    return text + "; " + everyzero;
}

std::string readerror(int error, bool nothingread)
{
    return "input.txt: read error: " + reason(error) +
           (nothingread ? std::string("; nothing was read, so ") + everyzero
                        : std::string("; ") + reststopped);
}

// "8 was", "1.2 and 0.3 were", "1, 2, 3 and 2 more were".
std::string numberlist(const word& w)
{
    std::string list;
    int listed = w.numbers < listedvalues ? w.numbers : listedvalues;
    for (int i = 0; i < listed; ++i) {
        bool last = i == listed - 1 && listed == w.numbers;
        if (i > 0)
            list += last ? " and " : ", ";
        list += numbertext(w.values[i]);
    }
    if (w.numbers > listed)
        list += " and " + std::to_string(w.numbers - listed) + " more";
    return list + (w.numbers == 1 ? " was" : " were");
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

// A word that began as a number is quoted whole, from its first byte.  A
// comma and a digit right after the number read is a decimal comma, unless
// more such commas follow: then they separate numbers, as semicolons
// always do.
std::string notanumber(const taken& stop, const word& w)
{
    if (w.numbers == 0)
        return position(stop.at) + quoted(stop.text) + " is not a number; " + reststopped;
    quote whole = w.text;
    append(whole, stop.text);
    const quote& rest = stop.text;
    char mark = rest.size >= 2 && isdigitbyte(static_cast<unsigned char>(rest.text[1]))
                    ? rest.text[0]
                    : '\0';
    std::string head = position(w.at) + quoted(whole);
    std::string read = numberlist(w) + " read from its start";
    const char* separated = mark == ';'                                      ? "semicolons"
                            : mark == ',' && commasbetweendigits(whole) >= 2 ? "commas"
                                                                             : nullptr;
    if (separated != nullptr)
        return head + " is numbers separated by " + separated + " (" + read +
               "; numbers are separated by white space); " + reststopped;
    return head + " is not a number (" + read +
           (mark == ',' ? "; numbers take '.' as the decimal point" : "") + "); " + reststopped;
}

std::string outofrange(const taken& stop)
{
    return position(stop.at) + quoted(stop.text) + " is out of range; it counts as " +
           numbertext(stop.value) + ", " + reststopped;
}

// Too few numbers, or too many.
template <typename Add> void reportcounts(const findings& seen, Add add)
{
    int begun = (seen.numbers + fields - 1) / fields;
    if (seen.numbers % fields != 0)
        add(position(seen.endat) + "the file ends inside entry " + std::to_string(begun) +
            ", after " + std::to_string(seen.numbers % fields) + " of its " +
            std::to_string(fields) + " numbers; the missing numbers count as 0");
    if (begun == 0)
        add(std::string("input.txt: no entries; ") + everyzero);
    else if (begun < entries)
        add("input.txt: only " + std::to_string(begun) + " of " + std::to_string(entries) +
            " entries; the missing entries count as 0 in the averages");
    const taken& surplus = seen.surplus;
    const std::string last = ordinals[entries];
    if (surplus.got == outcome::nonumber)
        add(position(surplus.at) + quoted(surplus.text) + " follows the " + last +
            " entry; everything after it is ignored");
    else if (surplus.got != outcome::atend)
        add(position(surplus.at) + "more than " + numberwords[entries] +
            " entries; everything after the " + last + " is ignored");
}

std::string count(long long n, const char* thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// "entry 5 does", "entries 2 and 3 do", "entries 2 to 5 do", "entries 2, 4
// and 5 do".
std::string entrylist(unsigned entrybits)
{
    int listed[entries];
    int n = 0;
    for (int e = 0; e < entries; ++e)
        if ((entrybits & (1U << e)) != 0)
            listed[n++] = e + 1;
    if (n == 1)
        return "entry " + std::to_string(listed[0]) + " does";
    std::string list = "entries ";
    if (n >= 3 && listed[n - 1] - listed[0] == n - 1)
        return list + std::to_string(listed[0]) + " to " + std::to_string(listed[n - 1]) + " do";
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            list += i == n - 1 ? " and " : ", ";
        list += std::to_string(listed[i]);
    }
    return list + " do";
}

// The cause of a shifted table, named before what it caused.
std::string shiftednote(const layout& l)
{
    return "input.txt:" + std::to_string(l.oddline) + ": this line holds " +
           count(l.oddcount, "number") + ", not " + std::to_string(fields) + ", so " +
           entrylist(l.misaligned) + " not line up with the lines; entries are read " +
           numberwords[fields] + " numbers at a time, whatever the lines";
}

std::string keynote(const taken& k)
{
    return position(k.at) + "note: the key " + quoted(k.text) + " shows as " + numbertext(k.value) +
           " in the table, which shows six significant digits, so keys may look alike; keys "
           "of up to six digits show whole";
}

// last is the word that the last extraction's text belongs to.
void describe(const findings& seen, const word& last, const source& in, problems& found)
{
    auto add = [&found](std::string text) { found.push_back({inputproblem, std::move(text)}); };
    if (seen.savedas == encoding::utf16) {
        add(std::string("input.txt: the file is UTF-16 text, from which no number can be read; ") +
            saveasutf8 + "; " + everyzero);
        return;
    }
    if (failedread(in) != 0) {
        add(readerror(failedread(in), in.offset == 0));
        return;
    }
    if (seen.savedas == encoding::utf16unmarked) {
        // Reading stops at the first NUL, after at most one digit.
        add(position(seen.stop.at) +
            "the file is UTF-16 text without a byte order mark, from which no number can be "
            "read whole; " +
            saveasutf8 + "; " + reststopped);
        return;
    }
    // The last line counts only if it was read to its end.
    bool readall = seen.stop.got == outcome::atend && seen.surplus.got == outcome::atend;
    layout lines = seen.lines;
    if (readall)
        countline(lines);
    if (shifted(lines))
        add(shiftednote(lines));
    if (in.hidden && readall && seen.numbers < entries * fields)
        add(position(here(in)) +
            "a Ctrl-Z character ends the file here, as Windows programs take it; the numbers "
            "after it were not read");
    switch (seen.stop.got) {
    case outcome::nonumber:
        add(notanumber(seen.stop, last));
        break;
    case outcome::toolarge:
        add(outofrange(seen.stop));
        break;
    default:
        reportcounts(seen, add);
        break;
    }
    if (seen.hiddenkey.at.line != 0)
        found.push_back({cleanrun, keynote(seen.hiddenkey)});
}

// ---- The table text: six values a line in the default floating-point
// notation, on the console and in "output.txt".

constexpr int numberwidth = 16;  // room for "-1.79769e+308", the longest value text

// The default floating-point notation of formatted output: %g with six
// significant digits, "." for the decimal point in every locale.
char* putnumber(char* first, char* last, double value)
{
    return std::to_chars(first, last, value, std::chars_format::general, 6).ptr;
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

// Standard output, which the markers and then the table share: a failure
// while marking ends the table's text too, so that no row follows a hole.
output console{1};

// what is "table", "help" or "version".
void notshown(int error, const char* what, problems& found)
{
    found.push_back({outputproblem, "standard output: write error: " + reason(error) + "; the " +
                                        what + " could not be shown"});
}

// Whether output.txt is input.txt itself, reached through a symbolic or a
// hard link: the same file on the same device.
#ifdef _WIN32
bool samefile(const char* a, const char* b)
{
    BY_HANDLE_FILE_INFORMATION info[2];
    const char* names[] = {a, b};
    for (int i = 0; i < 2; ++i) {
        HANDLE file =
            CreateFileA(names[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        BOOL got = GetFileInformationByHandle(file, &info[i]);
        CloseHandle(file);
        if (got == 0)
            return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// Text mode: the table's line breaks become CR LF.
int createtext(const char* name)
{
    return _open(name, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT, _S_IREAD | _S_IWRITE);
}

int closefile(int fd)
{
    return _close(fd);
}
#else
bool samefile(const char* a, const char* b)
{
    struct stat first {};
    struct stat second {};
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

int createtext(const char* name)
{
    return open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int closefile(int fd)
{
    return close(fd);
}
#endif

// Why output.txt could not be opened, as what is there: nothing, a link
// that leads nowhere, or a file or directory that refused.
std::string cannotwrite(int error)
{
    const char* failed = "cannot open for writing";
    std::string what;  // what output.txt is, where that is the cause
#ifndef _WIN32
    struct stat link {};
    struct stat target {};
    if (lstat("output.txt", &link) != 0) {
        failed = "cannot create";
    } else if (S_ISLNK(link.st_mode) && stat("output.txt", &target) != 0) {
        if (errno == ELOOP) {
            what = " (it is a symbolic link in a loop of links)";
        } else {
            char to[4096];
            auto length = readlink("output.txt", to, sizeof to);
            std::string name = length > 0 ? std::string(to, static_cast<std::size_t>(length)) : "";
            what = " (it is a symbolic link to " + quotedtext(name) + ", which does not exist)";
        }
    }
#else
    struct stat existing {};
    if (stat("output.txt", &existing) != 0)
        failed = "cannot create";
#endif
    return std::string("output.txt: ") + failed + ": " + reason(error) + what + "; " + notsaved;
}

}  // namespace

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
            if (t.got == outcome::stored)
                addnumber(current, t);
            failed = t.got != outcome::stored;
            grades[row][column] = t.value;
            record(seen, row, column, t, after);
        }
        put(markers, "X", 1);
    }
    describe(seen, current, in, found);
}

void readfile(table& grades, problems& found)
{
    put(console, "X", 1);
    errno = 0;
    std::FILE* infile = std::fopen("input.txt", "rb");
    if (infile == nullptr) {
        found.push_back({inputproblem, cannotopen(errno)});
        return;
    }
    readentries(infile, console, grades, found);
    std::fclose(infile);
}

// An argument of the command line, quoted as messages quote what was typed.
std::string quotedtext(const std::string& text)
{
    quote q;
    const auto* first = reinterpret_cast<const unsigned char*>(text.data());
    append(q, first, first + text.size());
    return quoted(q);
}

std::string numbertext(double value)
{
    char text[numberwidth];
    return {text, putnumber(text, text + sizeof text, value)};
}

bool put(output& out, const char* text, std::size_t size)
{
    while (out.error == 0 && size > 0) {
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

// Six values, each followed by a blank, then a line break.  Each line goes
// out whole before the next is made; none follows one that failed.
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
    int error = writetable(grades, console);
    if (error != 0)
        notshown(error, "table", found);
}

void displaytext(const char* text, const char* what, problems& found)
{
    if (!put(console, text, std::strlen(text)))
        notshown(console.error, what, found);
}

void writefile(const table& grades, problems& found)
{
    // Opening it for writing would empty input.txt before the next run.
    if (samefile("output.txt", "input.txt")) {
        found.push_back({outputproblem, std::string("output.txt: is input.txt itself (a link); ") +
                                            notsaved + ", so that input.txt is kept"});
        return;
    }
    errno = 0;
    int fd = createtext("output.txt");
    if (fd < 0) {
        found.push_back({outputproblem, cannotwrite(errno)});
        return;
    }
    output outfile{fd};
    int error = writetable(grades, outfile);
    errno = 0;
    if (closefile(fd) != 0 && error == 0)
        found.push_back(
            {outputproblem, "output.txt: cannot close: " + reason(errno != 0 ? errno : EIO) +
                                "; the table may not be saved in full: output.txt may be empty or "
                                "incomplete"});
    else if (error != 0)
        found.push_back({outputproblem, "output.txt: write error: " + reason(error) + "; " +
                                            notsaved + ": " + leftincomplete});
}
