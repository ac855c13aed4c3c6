// The table as text: reading the entries from "input.txt" with the rules of
// formatted extraction of a double (operator>> in the classic locale), and
// writing the finished table in the default floating-point notation.
#include "gradetable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <sys/stat.h>

namespace {

constexpr int none = -1;         // what peekbyte gives when no byte is left
constexpr int numberwidth = 16;  // room for "-1.79769e+308", the longest value text
constexpr std::size_t blocksize = 65536;

// A number keeps at most this many significant digits, and a mark that a
// dropped one was not zero.  The exact value of a double, or of a point
// halfway between two, has at most 767 significant digits, so no such point
// lies between the kept text and the whole one: both round alike.
constexpr int keptdigits = 800;
// An exponent this large already takes any kept digits past the range of a
// double; larger ones are held at it.
constexpr long long largestexponent = 1000000000000000;  // 1e15
constexpr long long largestpower = 100000;

constexpr std::size_t longestquote = 24;

// Lines and columns count from 1; columns count bytes.
struct place {
    long long line;
    long long column;
};

enum class outcome { stored, atend, skipped, nonumber, toolarge, unreadable };

// The first bytes of a word, for a message; the rest is only noted.
struct quote {
    char text[longestquote]{};
    std::size_t size = 0;
    bool more = false;
};

// The word, a run of bytes between white space, that an extraction's text
// belongs to.  Formatted extraction ends a number at the first byte that
// cannot continue it, so "8O" is the number 8 and then the text "O"; a
// message quotes the whole word and says what was read from it.
constexpr int listedvalues = 3;

struct word {
    place at{};
    quote text;                     // its bytes before the last extraction's text
    int numbers = 0;                // the numbers read from it before that text
    double values[listedvalues]{};  // the first of them
};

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

// The reader keeps its own block of the file so that it can look one byte
// ahead, scan in tight loops, and know the line and column of every byte.
struct reader {
    std::FILE* file = nullptr;
    unsigned char* block = nullptr;  // blocksize bytes, and the NUL after the last
    std::size_t next = 0;
    std::size_t end = 0;
    long long offset = 0;            // of block[0] in the file
    long long line = 1;              // of the next byte
    long long linestart = 0;         // offset of that line's first byte
    bool ended = false;              // the end of the file, or a read error, was met
    bool failed = false;             // an extraction failed, so every later one fails at once
    int pendingerror = 0;            // errno of a read that failed after the block's bytes
    int readerror = 0;               // errno of the failed read, once reading reached it
    place tokenat{1, 1};             // where the text of the last extraction starts
    quote token;                     // that text, as far as the extraction took it
    word inword{{1, 1}, {}, 0, {}};  // the word that text belongs to
};

// A number's text, as much of it as fixes its value.
struct decimal {
    char digits[keptdigits];  // significant digits: no leading zeros
    int kept = 0;
    bool negative = false;
    bool mantissa = false;  // a digit before any exponent
    bool sticky = false;    // a dropped digit was not zero
    long long shift = 0;    // power of ten that makes the kept digits the value
    bool exponent = false;  // an 'e' was taken
    bool exponentdigits = false;
    bool exponentnegative = false;
    long long exponentvalue = 0;  // held at largestexponent
};

// What readentries saw, for the report.
struct findings {
    bool utf16 = false;  // the file begins with a UTF-16 byte order mark
    int numbers = 0;     // stored in the entry rows before reading stopped
    outcome stop = outcome::atend;
    place stopat{};  // the text that stopped reading, and what it stored
    quote stoptext{};
    double stopvalue = 0;
    word stopword;         // the word of a text that is not a number
    place endat{};         // just after the last number stored
    bool surplus = false;  // something follows the fifth entry
    place surplusat{};
    // How many numbers each line holds, for a layout of one entry a line:
    // the line being counted, and what the lines already counted held.
    long long countedline = 0;
    int onthisline = 0;
    long long lines = 0;
    long long fives = 0;
    long long oddline = 0;  // the first line that does not hold five
    int oddcount = 0;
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

// Moves on to the next block; false at the end of the file or once a read
// has failed.  A read that failed after returning bytes is reported only
// when those bytes are used up, with its own errno.
bool refill(reader& in)
{
    if (in.ended)
        return false;
    in.offset += static_cast<long long>(in.end);
    in.next = 0;
    in.end = 0;
    if (in.pendingerror == 0) {
        errno = 0;
        in.end = std::fread(in.block, 1, blocksize, in.file);
        if (std::ferror(in.file) != 0)
            in.pendingerror = errno != 0 ? errno : EIO;
    }
    in.block[in.end] = 0;
    if (in.end == 0) {
        in.ended = true;
        in.readerror = in.pendingerror;
    }
    return in.end != 0;
}

int peekbyte(reader& in)
{
    if (in.next == in.end && !refill(in))
        return none;
    return in.block[in.next];
}

place here(const reader& in)
{
    return {in.line, in.offset + static_cast<long long>(in.next) - in.linestart + 1};
}

// Takes the bytes that scan accepts, block after block.  scan gets the
// first byte and returns the first one it does not take, which the NUL
// after the block always is.
template <typename Scan> void takewhile(reader& in, Scan scan)
{
    do {
        const unsigned char* first = in.block + in.next;
        in.next = static_cast<std::size_t>(scan(first) - in.block);
    } while (in.next == in.end && refill(in));
}

// The same, keeping the bytes taken for messages.
template <typename Scan> void taketoken(reader& in, Scan scan)
{
    takewhile(in, [&in, &scan](const unsigned char* first) {
        const unsigned char* last = scan(first);
        append(in.token, first, last);
        return last;
    });
}

// Only after peekbyte has shown that there is a byte, and never a line break.
void takebyte(reader& in)
{
    append(in.token, in.block + in.next, in.block + in.next + 1);
    ++in.next;
}

void skipspace(reader& in)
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

// Editors on Windows begin a file with a byte order mark.  UTF-8's is not
// content and is skipped.  Notepad's "Unicode" is UTF-16 with its mark:
// formatted extraction reads no number from it, and neither does the
// reader; only the message says what it is.  The first fread fills the
// block unless the file is shorter.  Returns whether the file is UTF-16.
bool readbyteordermark(reader& in)
{
    static const unsigned char utf8[] = {0xEF, 0xBB, 0xBF};
    if (peekbyte(in) == none)
        return false;
    if (in.end >= sizeof utf8 && std::memcmp(in.block, utf8, sizeof utf8) == 0) {
        in.next = sizeof utf8;
        in.linestart = sizeof utf8;
        return false;
    }
    return in.end >= 2 && ((in.block[0] == 0xFF && in.block[1] == 0xFE) ||
                           (in.block[0] == 0xFE && in.block[1] == 0xFF));
}

// A run of digits of the integer part or, with fraction, of the fraction.
// Leading zeros fix no digit; in a fraction they shift the value.  Past the
// kept digits, a digit of the integer part shifts it too, and any dropped
// digit that is not zero is noted.
void scandigits(reader& in, decimal& d, bool fraction)
{
    taketoken(in, [&d, fraction](const unsigned char* p) {
        const unsigned char* first = p;
        if (d.kept == 0) {
            while (*p == '0')
                ++p;
            if (fraction)
                d.shift -= p - first;
        }
        while (d.kept < keptdigits && isdigitbyte(*p)) {
            d.digits[d.kept++] = static_cast<char>(*p++);
            if (fraction)
                --d.shift;
        }
        const unsigned char* dropped = p;
        unsigned char nonzero = 0;
        while (isdigitbyte(*p))
            nonzero |= static_cast<unsigned char>(*p++ - '0');
        if (!fraction)
            d.shift += p - dropped;
        if (nonzero != 0)
            d.sticky = true;
        if (p != first)
            d.mantissa = true;
        return p;
    });
}

void scanexponent(reader& in, decimal& d)
{
    taketoken(in, [&d](const unsigned char* p) {
        const unsigned char* first = p;
        for (; isdigitbyte(*p); ++p)
            if (d.exponentvalue < largestexponent)
                d.exponentvalue = d.exponentvalue * 10 + (*p - '0');
        if (p != first)
            d.exponentdigits = true;
        return p;
    });
}

// Takes what formatted extraction takes as a number: a sign, digits with at
// most one point, then an exponent once a digit has been seen.  The text may
// still not be a number ("-", ".", "1e").
void scannumber(reader& in, decimal& d)
{
    int c = peekbyte(in);
    if (c == '+' || c == '-') {
        d.negative = c == '-';
        takebyte(in);
    }
    scandigits(in, d, false);
    if (peekbyte(in) == '.') {
        takebyte(in);
        scandigits(in, d, true);
    }
    c = peekbyte(in);
    if ((c == 'e' || c == 'E') && d.mantissa) {
        d.exponent = true;
        takebyte(in);
        c = peekbyte(in);
        if (c == '+' || c == '-') {
            d.exponentnegative = c == '-';
            takebyte(in);
        }
        scanexponent(in, d);
    }
}

bool isnumber(const decimal& d)
{
    return d.mantissa && (!d.exponent || d.exponentdigits);
}

long long powerof(const decimal& d)
{
    return d.shift + (d.exponentnegative ? -d.exponentvalue : d.exponentvalue);
}

// Most numbers are a few digits and a small power of ten, both exact as
// doubles; one multiplication or division then rounds the value once,
// correctly, so strtod is not needed.  Returns false for any other number.
bool fastvalue(const decimal& d, double& value)
{
    static const double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int exactdigits = 15;  // below 2^53
    constexpr long long exactpower = 22;
    long long power = powerof(d);
    if (d.sticky || d.kept == 0 || d.kept > exactdigits || power < -exactpower ||
        power > exactpower)
        return false;
    double digits = 0;
    for (int i = 0; i < d.kept; ++i)
        digits = digits * 10 + (d.digits[i] - '0');
    double scaled = power < 0 ? digits / tens[-power] : digits * tens[power];
    value = d.negative ? -scaled : scaled;
    return true;
}

// The value of the whole text, from its kept digits and its exponent:
// strtod, in the "C" locale that the program never changes, rounds it.
double valueof(const decimal& d)
{
    double value = 0;
    if (fastvalue(d, value))
        return value;
    char text[1 + keptdigits + 1 + 2 + 20];
    char* end = text;
    if (d.negative)
        *end++ = '-';
    if (d.kept == 0) {
        *end++ = '0';
    } else {
        std::memcpy(end, d.digits, static_cast<std::size_t>(d.kept));
        end += d.kept;
        long long power = powerof(d);
        if (d.sticky) {
            *end++ = '1';
            --power;
        }
        power = power < -largestpower ? -largestpower : power > largestpower ? largestpower : power;
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof text - 1, power).ptr;
    }
    *end = '\0';
    return std::strtod(text, nullptr);
}

// The rest of a word that is not a number, for the message: enough to
// quote it, never the rest of the file.
void scanword(reader& in)
{
    int c;
    while (!in.token.more && (c = peekbyte(in)) != none && spaces.of[c] == other)
        takebyte(in);
}

// One formatted extraction into cell, which holds 0: on failure the cell
// keeps 0, except that a number too large keeps the largest double, and
// the reader fails.
outcome extract(reader& in, double& cell)
{
    if (in.failed || in.ended) {
        in.failed = true;
        return outcome::skipped;
    }
    long long before = in.offset + static_cast<long long>(in.next);
    skipspace(in);
    in.tokenat = here(in);
    in.token = {};
    if (in.offset + static_cast<long long>(in.next) != before)
        in.inword = {in.tokenat, {}, 0, {}};
    if (in.next == in.end) {
        in.failed = true;
        return in.readerror != 0 ? outcome::unreadable : outcome::atend;
    }
    decimal d;
    scannumber(in, d);
    if (in.readerror != 0) {
        in.failed = true;
        return outcome::unreadable;
    }
    if (!isnumber(d)) {
        in.failed = true;
        scanword(in);
        return outcome::nonumber;
    }
    double value = valueof(d);
    if (std::isinf(value)) {
        cell = std::copysign(std::numeric_limits<double>::max(), value);
        in.failed = true;
        return outcome::toolarge;
    }
    cell = value;
    word& w = in.inword;
    append(w.text, in.token);
    if (w.numbers < listedvalues)
        w.values[w.numbers] = value;
    ++w.numbers;
    return outcome::stored;
}

// Nothing can be read once an extraction has failed or met the end: this is
// the look-ahead that decides whether another pass runs.
bool morebytes(reader& in)
{
    return !in.failed && !in.ended && peekbyte(in) != none;
}

// Lines are counted as numbers are stored, in any row: a line's count is
// known once a number turns up on a later line.
void countline(findings& seen)
{
    if (seen.onthisline == 0)
        return;
    ++seen.lines;
    if (seen.onthisline == fields)
        ++seen.fives;
    else if (seen.oddline == 0) {
        seen.oddline = seen.countedline;
        seen.oddcount = seen.onthisline;
    }
    seen.onthisline = 0;
}

void countnumber(findings& seen, long long line)
{
    if (line != seen.countedline) {
        countline(seen);
        seen.countedline = line;
    }
    ++seen.onthisline;
}

void note(findings& seen, const reader& in, int row, outcome got, double cell)
{
    if (got == outcome::stored)
        countnumber(seen, in.tokenat.line);
    if (row == summaryrow) {
        if (!seen.surplus &&
            (got == outcome::stored || got == outcome::nonumber || got == outcome::toolarge)) {
            seen.surplus = true;
            seen.surplusat = in.tokenat;
        }
        return;
    }
    if (got == outcome::stored) {
        ++seen.numbers;
        seen.endat = here(in);
    } else if (got != outcome::skipped) {
        seen.stop = got;
        seen.stopat = in.tokenat;
        seen.stoptext = in.token;
        seen.stopvalue = cell;
        seen.stopword = in.inword;
    }
}

// The default floating-point notation of formatted output: %g with six
// significant digits, "." for the decimal point in every locale.
char* putnumber(char* first, char* last, double value)
{
    return std::to_chars(first, last, value, std::chars_format::general, 6).ptr;
}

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

// Too few numbers, or too many.
template <typename Add> void reportcounts(const findings& seen, Add add)
{
    int begun = (seen.numbers + fields - 1) / fields;
    if (seen.numbers % fields != 0)
        add(position(seen.endat) + "the file ends inside entry " + std::to_string(begun) +
            ", after " + std::to_string(seen.numbers % fields) + " of its " +
            std::to_string(fields) + " numbers; the missing numbers count as 0");
    if (begun == 0)
        add("input.txt: no entries; every number counts as 0");
    else if (begun < entries)
        add("input.txt: only " + std::to_string(begun) + " of " + std::to_string(entries) +
            " entries; the missing entries count as 0 in the averages");
    if (seen.surplus)
        add(position(seen.surplusat) +
            "more than five entries; everything after the fifth is ignored");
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

// A word that began as a number is quoted whole, from its first byte; a
// comma and a digit right after the number read is a decimal comma.
std::string notanumber(const findings& seen)
{
    const word& w = seen.stopword;
    if (w.numbers == 0)
        return position(seen.stopat) + quoted(seen.stoptext) + " is not a number";
    quote whole = w.text;
    append(whole, seen.stoptext);
    const quote& rest = seen.stoptext;
    bool decimalcomma = rest.size >= 2 && rest.text[0] == ',' &&
                        isdigitbyte(static_cast<unsigned char>(rest.text[1]));
    return position(w.at) + quoted(whole) + " is not a number (" + numberlist(w) +
           " read from its start" +
           (decimalcomma ? "; numbers take '.' as the decimal point" : "") + ")";
}

// When most lines that hold numbers hold five, the file is laid out one
// entry a line, and a line that holds another count shifts every entry
// after it.  Only lines followed by another that holds a number are
// counted: the last one may hold more than was read, and shifts nothing.
std::string shiftednote(const findings& seen)
{
    if (seen.oddline == 0 || 2 * seen.fives <= seen.lines)
        return "";
    return "input.txt:" + std::to_string(seen.oddline) + ": this line holds " +
           std::to_string(seen.oddcount) + (seen.oddcount == 1 ? " number" : " numbers") +
           ", the others 5; entries are read five numbers at a time, so every entry after "
           "it is shifted";
}

void report(const findings& seen, const reader& in, problems& found)
{
    auto add = [&found](std::string text) { found.push_back({1, std::move(text)}); };
    if (seen.utf16) {
        add("input.txt: the file is UTF-16 text, from which no number can be read; save it "
            "as UTF-8 (or ANSI) text; every number counts as 0");
        return;
    }
    if (in.readerror != 0) {
        add("input.txt: read error: " + reason(in.readerror) +
            (in.offset == 0 ? "; nothing was read, so every number counts as 0"
                            : "; reading stopped there and the rest counts as 0"));
        return;
    }
    switch (seen.stop) {
    case outcome::nonumber:
        add(notanumber(seen) + "; reading stopped there and the rest counts as 0");
        break;
    case outcome::toolarge:
        add(position(seen.stopat) + quoted(seen.stoptext) + " is out of range; it counts as " +
            numbertext(seen.stopvalue) + ", reading stopped there and the rest counts as 0");
        break;
    default:
        reportcounts(seen, add);
        break;
    }
    bool clean = seen.stop == outcome::atend && seen.numbers == entries * fields && !seen.surplus;
    std::string shifted = clean ? "" : shiftednote(seen);
    if (!shifted.empty())
        add(shifted);
}

}  // namespace

void readentries(std::FILE* infile, std::FILE* markers, table& grades, problems& found)
{
    // Not zero-filled: nothing but what fread stored, and the NUL after it,
    // is ever looked at.
    unsigned char block[blocksize + 1];
    reader in;
    in.file = infile;
    in.block = block;
    findings seen;
    seen.utf16 = readbyteordermark(in);
    // A pass starts whenever any byte is left, even only white space, as
    // the look-ahead of formatted input does; the summary row takes a sixth
    // entry, which the calculation overwrites, and there reading ends.
    for (int row = 0; row < rows && morebytes(in); ++row) {
        for (int column = 0; column < fields; ++column) {
            outcome got = extract(in, grades[row][column]);
            note(seen, in, row, got, grades[row][column]);
        }
        std::fputc('X', markers);
    }
    report(seen, in, found);
}

void readfile(table& grades, problems& found)
{
    std::fputc('X', stdout);
    errno = 0;
    std::FILE* infile = std::fopen("input.txt", "r");
    if (infile == nullptr) {
        found.push_back(
            {1, "input.txt: cannot open: " + reason(errno) + "; every number counts as 0"});
        return;
    }
    readentries(infile, stdout, grades, found);
    std::fclose(infile);
}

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

void display(const table& grades, problems& found)
{
    int error = writetable(grades, stdout);
    if (error != 0)
        found.push_back({2, "standard output: write error: " + reason(error) +
                                "; the table could not be shown"});
}

void writefile(const table& grades, problems& found)
{
    errno = 0;
    std::FILE* outfile = std::fopen("output.txt", "w");
    if (outfile == nullptr) {
        int error = errno;
        struct stat existing {};
        const char* what =
            stat("output.txt", &existing) == 0 ? "cannot open for writing" : "cannot create";
        found.push_back({2, std::string("output.txt: ") + what + ": " + reason(error) +
                                "; the table was not saved"});
        return;
    }
    int error = writetable(grades, outfile);
    errno = 0;
    if (std::fclose(outfile) != 0 && error == 0)
        found.push_back({2, "output.txt: cannot close: " + reason(errno != 0 ? errno : EIO) +
                                "; the table may not be saved in full"});
    else if (error != 0)
        found.push_back(
            {2, "output.txt: write error: " + reason(error) + "; the table was not saved"});
}
