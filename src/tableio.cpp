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
#include <cstring>
#include <limits>
#include <system_error>

#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// ---- The bytes: a block of the file, the line and column of each byte,
// and the byte order mark at its start.

constexpr int none = -1;  // what peekbyte gives when no byte is left
constexpr std::size_t blocksize = 65536;

// The bytes' classes for the scanning loops.  The byte after the last one
// read is always a NUL, in no class, so the loops need no bounds test.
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
    std::FILE* file;       // none once a Ctrl-Z has ended the file on Windows
    unsigned char* block;  // blocksize bytes, and the NUL after the last
    std::size_t next = 0;
    std::size_t end = 0;
    long long offset = 0;     // of block[0] in the file
    long long line = 1;       // of the next byte
    long long linestart = 0;  // offset of that line's first byte
    int error = 0;            // errno of a failed read; no read follows it
};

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
    static const unsigned char utf8[] = {0xEF, 0xBB, 0xBF};
    if (!readblock(in))
        return encoding::text;
    if (in.end >= sizeof utf8 && std::memcmp(in.block, utf8, sizeof utf8) == 0) {
        in.next = sizeof utf8;
        in.linestart = sizeof utf8;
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
    long long digits = 0;   // of the mantissa, leading zeros too
    long long first = -1;   // how many of them come before the first that is not zero
    long long point = -1;   // how many come before the point
    char kept[keptdigits];  // significant digits, from the first that is not zero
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
    if (d.first < 0) {
        while (p != last && *p == '0')
            ++p;
        if (p != last)
            d.first = d.digits + (p - first);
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
    return point - d.first - d.keptcount + exponent;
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

enum class outcome { stored, atend, nonumber, toolarge, unreadable };

// The value of a number's whole text, rounded once.  Where it is too large
// for a double, formatted extraction stores the largest double of its sign
// and fails; where it is too small, it stores 0 of its sign.
outcome convert(const decimal& d, double& value)
{
    outcome got = outcome::stored;
    value = 0;
    if (d.first >= 0) {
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
        t.got = failedread(in) != 0 ? outcome::unreadable : outcome::atend;
        return t;
    }
    decimal d;
    scannumber(in, t.text, d);
    if (failedread(in) != 0) {
        t.got = outcome::unreadable;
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

// How many numbers each line holds, for a layout of one entry a line.
// Lines are counted as numbers are stored, in any row: a line's count is
// known once a number turns up on a later line.
struct linecounts {
    long long line = 0;     // the line being counted
    int numbers = 0;        // the numbers on it so far
    long long lines = 0;    // the lines already counted
    long long fives = 0;    // those that hold five numbers
    long long oddline = 0;  // the first that does not
    int oddcount = 0;
    bool keymidline = false;  // an entry begins after another number on its line
};

void countline(linecounts& c)
{
    if (c.numbers == 0)
        return;
    ++c.lines;
    if (c.numbers == fields)
        ++c.fives;
    else if (c.oddline == 0) {
        c.oddline = c.line;
        c.oddcount = c.numbers;
    }
    c.numbers = 0;
}

void countnumber(linecounts& c, long long line)
{
    if (line != c.line) {
        countline(c);
        c.line = line;
    }
    ++c.numbers;
}

// What the pass saw, for the messages.
struct findings {
    encoding text = encoding::text;
    int numbers = 0;  // stored in the entry rows before reading stopped
    place endat{};    // just after the last of them
    taken stop;       // the extraction in an entry row that stopped reading
    taken surplus;    // the first extraction after the fifth entry, if it took anything
    linecounts lines;
};

// The summary row takes a sixth entry, which the calculation overwrites;
// anything there is the surplus.  In an entry row, an extraction that did
// not store a number is the one that stopped reading.
void see(findings& seen, int row, int column, const taken& t, place after)
{
    if (t.got == outcome::stored) {
        if (column == 0 && t.at.line == seen.lines.line)
            seen.lines.keymidline = true;
        countnumber(seen.lines, t.at.line);
    }
    if (row == summaryrow) {
        bool something =
            t.got == outcome::stored || t.got == outcome::nonumber || t.got == outcome::toolarge;
        if (something && seen.surplus.got == outcome::atend)
            seen.surplus = t;
    } else if (t.got == outcome::stored) {
        ++seen.numbers;
        seen.endat = after;
    } else {
        seen.stop = t;
    }
}

void report(const findings& seen, const word& last, const source& in, problems& found);
std::string cannotopen(int error);

}  // namespace

void readentries(std::FILE* infile, std::FILE* markers, table& grades, problems& found)
{
    // Not zero-filled: nothing but what fread stored, and the NUL after it,
    // is ever looked at.
    unsigned char block[blocksize + 1];
    source in{infile, &block[0]};
    findings seen;
    seen.text = readencoding(in);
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
            see(seen, row, column, t, after);
        }
        std::fputc('X', markers);
    }
    report(seen, current, in, found);
}

void readfile(table& grades, problems& found)
{
    std::fputc('X', stdout);
    errno = 0;
    std::FILE* infile = std::fopen("input.txt", "rb");
    if (infile == nullptr) {
        found.push_back({inputproblem, cannotopen(errno)});
        return;
    }
    readentries(infile, stdout, grades, found);
    std::fclose(infile);
}

namespace {

// ---- The messages: every text that tells the user what was seen.

const char everyzero[] = "every number counts as 0";
const char reststopped[] = "reading stopped there and the rest counts as 0";
const char notsaved[] = "the table was not saved";
const char leftincomplete[] = "output.txt is now empty or incomplete";
const char saveasutf8[] = "save it as UTF-8 (or ANSI) text";

std::string position(place at)
{
    return "input.txt:" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": ";
}

std::string quoted(const quote& q)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < q.size; ++i) {
        auto c = static_cast<unsigned char>(q.text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    if (q.more)
        out += "...";
    return out + "'";
}

std::string reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

// The folder the program works in, to say where input.txt was looked for.
std::string folder()
{
    char path[4096];
#ifdef _WIN32
    return _getcwd(path, sizeof path) != nullptr ? path : "";
#else
    return getcwd(path, sizeof path) != nullptr ? path : "";
#endif
}

std::string cannotopen(int error)
{
    std::string in = folder();
    return "input.txt: cannot open: " + reason(error) + (in.empty() ? "" : " (in " + in + ")") +
           "; " + everyzero;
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
// more such commas follow: then they separate numbers.
std::string notanumber(const taken& stop, const word& w)
{
    if (w.numbers == 0)
        return position(stop.at) + quoted(stop.text) + " is not a number; " + reststopped;
    quote whole = w.text;
    append(whole, stop.text);
    const quote& rest = stop.text;
    bool comma = rest.size >= 2 && rest.text[0] == ',' &&
                 isdigitbyte(static_cast<unsigned char>(rest.text[1]));
    std::string head = position(w.at) + quoted(whole);
    std::string read = numberlist(w) + " read from its start";
    if (comma && commasbetweendigits(whole) >= 2)
        return head + " is numbers separated by commas (" + read +
               "; numbers are separated by white space); " + reststopped;
    return head + " is not a number (" + read +
           (comma ? "; numbers take '.' as the decimal point" : "") + "); " + reststopped;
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
    if (surplus.got == outcome::nonumber)
        add(position(surplus.at) + quoted(surplus.text) +
            " follows the fifth entry; everything after it is ignored");
    else if (surplus.got != outcome::atend)
        add(position(surplus.at) + "more than five entries; everything after the fifth is ignored");
}

// When most lines that hold numbers hold five, the file is laid out one
// entry a line, and a line that holds another count shifts every entry
// after it.  Only lines followed by another that holds a number are
// counted: the last one may hold more than was read, and shifts nothing.
std::string shiftednote(const linecounts& c)
{
    if (c.oddline == 0 || 2 * c.fives <= c.lines)
        return "";
    return "input.txt:" + std::to_string(c.oddline) + ": this line holds " +
           std::to_string(c.oddcount) + (c.oddcount == 1 ? " number" : " numbers") +
           ", the others 5; entries are read five numbers at a time, so every entry after "
           "it is shifted";
}

// When nothing else is wrong, a line that shifts the entries after it
// gets the note only where it shows: some entry does not begin a line.
// Everything was read, so the last line counts too.
std::string cleanshiftednote(const linecounts& c)
{
    if (!c.keymidline)
        return "";
    linecounts all = c;
    countline(all);
    return shiftednote(all);
}

// last is the word that the last extraction's text belongs to.
void report(const findings& seen, const word& last, const source& in, problems& found)
{
    auto add = [&found](std::string text) { found.push_back({inputproblem, std::move(text)}); };
    if (seen.text == encoding::utf16) {
        add(std::string("input.txt: the file is UTF-16 text, from which no number can be read; ") +
            saveasutf8 + "; " + everyzero);
        return;
    }
    if (failedread(in) != 0) {
        add(readerror(failedread(in), in.offset == 0));
        return;
    }
    if (seen.text == encoding::utf16unmarked) {
        // Reading stops at the first NUL, after at most one digit.
        add(position(seen.stop.at) +
            "the file is UTF-16 text without a byte order mark, from which no number can be "
            "read whole; " +
            saveasutf8 + "; " + reststopped);
        return;
    }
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
    bool clean = seen.stop.got == outcome::atend && seen.numbers == entries * fields &&
                 seen.surplus.got == outcome::atend;
    std::string shifted = clean ? cleanshiftednote(seen.lines) : shiftednote(seen.lines);
    if (!shifted.empty())
        found.push_back({clean ? cleanrun : inputproblem, shifted});
}

}  // namespace

// An argument of the command line, quoted as messages quote what was typed.
std::string quotedtext(const std::string& text)
{
    quote q;
    const auto* first = reinterpret_cast<const unsigned char*>(text.data());
    append(q, first, first + text.size());
    return quoted(q);
}

namespace {

// ---- The table text: six values a line in the default floating-point
// notation, on the console and in "output.txt".

constexpr int numberwidth = 16;  // room for "-1.79769e+308", the longest value text

// The default floating-point notation of formatted output: %g with six
// significant digits, "." for the decimal point in every locale.
char* putnumber(char* first, char* last, double value)
{
    return std::to_chars(first, last, value, std::chars_format::general, 6).ptr;
}

}  // namespace

std::string numbertext(double value)
{
    char text[numberwidth];
    return {text, putnumber(text, text + sizeof text, value)};
}

// Six values, each followed by a blank, then a line break and a flush.
int writetable(const table& grades, std::FILE* out)
{
    int error = 0;
    for (const auto& row : grades) {
        char line[columns * (numberwidth + 1) + 1];
        char* end = line;
        for (double value : row) {
            end = putnumber(end, end + numberwidth, value);
            *end++ = ' ';
        }
        *end++ = '\n';
        auto length = static_cast<std::size_t>(end - line);
        errno = 0;
        bool written = std::fwrite(line, 1, length, out) == length && std::fflush(out) == 0;
        if (!written && error == 0)
            error = errno != 0 ? errno : EIO;
    }
    if (error == 0 && std::ferror(out) != 0)
        error = EIO;
    return error;
}

namespace {

// what is "table", "help" or "version".
void notshown(int error, const char* what, problems& found)
{
    found.push_back({outputproblem, "standard output: write error: " + reason(error) + "; the " +
                                        what + " could not be shown"});
}

}  // namespace

void display(const table& grades, problems& found)
{
    int error = writetable(grades, stdout);
    if (error != 0)
        notshown(error, "table", found);
}

void displaytext(const char* text, const char* what, problems& found)
{
    errno = 0;
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0)
        notshown(errno != 0 ? errno : EIO, what, found);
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
#else
bool samefile(const char* a, const char* b)
{
    struct stat first {};
    struct stat second {};
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}
#endif

void writefile(const table& grades, problems& found)
{
    // Opening it for writing would empty input.txt before the next run.
    if (samefile("output.txt", "input.txt")) {
        found.push_back({outputproblem, std::string("output.txt: is input.txt itself (a link); ") +
                                            notsaved + ", so that input.txt is kept"});
        return;
    }
    errno = 0;
    std::FILE* outfile = std::fopen("output.txt", "w");
    if (outfile == nullptr) {
        int error = errno;
        struct stat existing {};
        const char* what =
            stat("output.txt", &existing) == 0 ? "cannot open for writing" : "cannot create";
        found.push_back({outputproblem, std::string("output.txt: ") + what + ": " + reason(error) +
                                            "; " + notsaved});
        return;
    }
    int error = writetable(grades, outfile);
    errno = 0;
    if (std::fclose(outfile) != 0 && error == 0)
        found.push_back(
            {outputproblem, "output.txt: cannot close: " + reason(errno != 0 ? errno : EIO) +
                                "; the table may not be saved in full: output.txt may be empty or "
                                "incomplete"});
    else if (error != 0)
        found.push_back({outputproblem, "output.txt: write error: " + reason(error) + "; " +
                                            notsaved + ": " + leftincomplete});
}
