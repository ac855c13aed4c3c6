// The diagnosis: what went wrong with input.txt and what to do about it,
// told after the pass has filled the table.  The pass only reads; it keeps
// where each number began and why it stopped.  Everything a message needs
// beyond that is read again from the file, on the descriptor the pass read
// from, and only when there is something to explain, so that a clean run
// costs nothing here.
//
// The file goes in this order: the file read again, the words as formatted
// extraction reads them, the rules (each a few lines: what it looks for,
// then its problem), the problems with opening input.txt and with the
// arguments, and last the catalogue of sentences and the one renderer that
// fills them in.  The rules run in the catalogue's order, and the manual
// lists them in that order too.
#include "gradetable.h"
#include "number.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

namespace {

// ---- The file read again: from a given offset, as far as the rules ask,
// but never more than lookedat bytes or lookedlines lines, so that the
// memory and the time it takes stay bounded however long the file is.

constexpr std::size_t lookedat = GRADETABLE_WINDOW;  // 1 MiB but in the fuzz build
constexpr long long lookedlines = 10000;
constexpr std::size_t chunk = 4096;

// Made the first time it is needed, not on the stack nor among the
// program's static data, so that a clean run neither touches nor reserves
// it; where it cannot be had, the file is not read again.
unsigned char* lookbytes()
{
    // And the NUL after the last byte read, which ends every scan.
    static std::unique_ptr<unsigned char[]> made(new (std::nothrow) unsigned char[lookedat + 1]);
    return made.get();
}

// The diagnosis's budget (gradetable.h): so many looks at a byte for each
// byte of the window, several times what any file takes.  The steps left
// count down, and where they run out, has throws this, which the
// diagnosis catches.
constexpr long long stepsabyte = 32;

struct outofsteps {
    long long line;  // where looking stopped
};

long long stepsleft = 0;

struct window {
    std::FILE* file;          // null once nothing more is to be had
    long long from = 0;       // the file's offset of data[0]
    long long line = 1;       // the line of data[0], as the rules walk on: of the byte they are at
    long long linestart = 0;  // the offset of that line's first byte
    unsigned char* data = nullptr;
    std::size_t size = 0;  // bytes read into data
    bool full = false;     // it holds lookedat bytes, and the file goes on
};

// To an offset of the file, which may lie past 2 GiB.
bool seekto(std::FILE* file, long long offset)
{
#ifdef _WIN32
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// The file from offset on; an empty window where it cannot be read again.
// There is one window's room: a window read on makes any earlier one stale.
// Set where the window's room could not be had: the file is not read
// again, and the run says that the explanation was cut short.
bool noroom = false;

window readagain(std::FILE* file, long long offset, long long line, long long linestart)
{
    window w{file, offset, line, linestart};
    w.data = lookbytes();
    noroom = noroom || w.data == nullptr;
    if (w.data != nullptr)
        w.data[0] = 0;
    std::clearerr(file);
    if (w.data == nullptr || offset < 0 || !seekto(file, offset))
        w.file = nullptr;
    return w;
}

// Whether the file holds a byte after those read: after a full window,
// whether there is anything the window could not hold.
bool goeson(std::FILE* file)
{
    int c = std::fgetc(file);
#ifdef _WIN32
    return c != EOF && c != 0x1a;
#else
    return c != EOF;
#endif
}

// Whether byte i of the window is there, reading on for it.  Windows
// programs end a text file at a Ctrl-Z, and so does the reader there.
bool has(window& w, std::size_t i)
{
    if (--stepsleft < 0)
        throw outofsteps{w.line};
    while (i >= w.size && w.file != nullptr) {
        std::size_t want = std::min(chunk, lookedat - w.size);
        std::size_t got = want != 0 ? std::fread(w.data + w.size, 1, want, w.file) : 0;
#ifdef _WIN32
        if (const void* mark = std::memchr(w.data + w.size, 0x1a, got)) {
            got = static_cast<std::size_t>(static_cast<const unsigned char*>(mark) -
                                           (w.data + w.size));
            want = got + 1;
        }
#endif
        w.size += got;
        w.data[w.size] = 0;
        w.full = want == 0 && goeson(w.file);
        if (got < want || want == 0)
            w.file = nullptr;
    }
    return i < w.size;
}

int byteat(const window& w, std::size_t i)
{
    return w.data[i];
}

std::string_view bytes(const window& w, std::size_t first, std::size_t last)
{
    if (first == last)
        return {};
    return {reinterpret_cast<const char*>(w.data) + first, last - first};
}

// What ends a line: LF, or CR alone in a file that has no LF, as old Mac
// programs save text; the same as the pass's places count by.
char linebreak = '\n';

// Skips white space from i, and the line breaks in it where acrosslines,
// counting the lines it passes; returns where the next word starts, or
// the line break that ends the line.
std::size_t skipspace(window& w, std::size_t i, bool acrosslines)
{
    while (has(w, i) && spacebyte(byteat(w, i))) {
        if (byteat(w, i) == linebreak) {
            if (!acrosslines)
                break;
            ++w.line;
            w.linestart = w.from + static_cast<long long>(i) + 1;
        }
        ++i;
    }
    return i;
}

std::size_t wordend(window& w, std::size_t i)
{
    while (has(w, i) && !spacebyte(byteat(w, i)))
        ++i;
    return i;
}

spot spotof(const window& w, std::size_t i)
{
    long long offset = w.from + static_cast<long long>(i);
    return {w.line, offset - w.linestart + 1, offset};
}

// ---- A word as formatted extraction reads it: one number after another
// from its start, each ending at the first byte that cannot go on with it,
// so that "8O" is 8 and then "O", and "1.2.3" is 1.2 and 0.3.

// What extraction takes as a number at p, by the pass's own scanner and
// conversion: where its text ends, whether it is a number, and its value.
// "-", "." and "1e" are taken but are no number.  The word's end is a
// blank or the NUL after the window, as the scanner needs.
struct piece {
    std::size_t end;
    bool number;
    bool power;             // an 'e' was taken after digits
    bool digits;            // it holds a digit: it starts a number, if not one whole
    double value = 0;       // the number's
    bool toolarge = false;  // too large for a double
};

piece numberat(std::string_view w, std::size_t p)
{
    static decimal d;
    restart(d);
    const auto* first = reinterpret_cast<const unsigned char*>(w.data());
    const unsigned char* end = scannumber(first + p, first + w.size(), d);
    piece n{static_cast<std::size_t>(end - first), isnumber(d), d.exponent, d.digits != 0};
    if (n.number)
        n.toolarge = convert(d, n.value) == outcome::toolarge;
    return n;
}

struct wordread {
    int numbers = 0;                // read from its start
    double values[listedvalues]{};  // the first of them
    std::size_t rest = 0;           // where what is no number begins; the size if nothing
    bool toolarge = false;          // what begins there is a number too large
    std::size_t toolargeend = 0;
};

wordread readword(std::string_view w)
{
    wordread r;
    std::size_t p = 0;
    while (p < w.size()) {
        piece n = numberat(w, p);
        if (!n.number)
            break;
        if (n.toolarge) {
            r.toolarge = true;
            r.toolargeend = n.end;
            break;
        }
        if (r.numbers < listedvalues)
            r.values[r.numbers] = n.value;
        ++r.numbers;
        p = n.end;
    }
    r.rest = p;
    return r;
}

bool startsnumber(std::string_view w)
{
    return numberat(w, 0).digits;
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

// The character a text starts with: its UTF-8 bytes (or the one byte that
// is none) and its code.
struct character {
    std::string bytes;
    char32_t code = 0;
};

// A byte that is no UTF-8, as text saved as ANSI (Windows-1252) holds its
// look-alikes: the curly quotes, the dashes, the no-break space and the
// soft hyphen; 0 for any other.
char32_t ansicode(unsigned char c)
{
    static const char32_t quotesanddashes[] = {0x2018, 0x2019, 0x201c, 0x201d, 0, 0x2013, 0x2014};
    if (c >= 0x91 && c <= 0x97)
        return quotesanddashes[c - 0x91];
    return c == 0xa0 || c == 0xad ? c : 0;
}

character firstcharacter(std::string_view text)
{
    if (text.empty())
        return {};
    const auto* units = reinterpret_cast<const unsigned char*>(text.data());
    utf8char u = decodeutf8(units, text.size());
    if (u.length == 0)
        return {std::string(text.substr(0, 1)), ansicode(units[0])};
    return {std::string(text.substr(0, u.length)), u.code};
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

// The spaces that look like the ordinary one (Unicode's Zs but U+0020):
// copied from a web page or a word processor, they end a number.
constexpr coderange specialspaces[] = {
#include "spaces.inc"
};

bool specialspace(char32_t code)
{
    return within(specialspaces, code);
}

// Characters that look like a sign or like nothing, copied from a word
// processor or a web page, in order of their codes: each with its name and
// the problem it makes of a word.
struct lookalike {
    char32_t first;
    char32_t last;
    message kind;
    const char* name;
};

constexpr lookalike lookalikes[] = {
    {0x00a0, 0x00a0, message::spaceword, "a no-break space"},
    {0x00ad, 0x00ad, message::hiddenword, "a soft hyphen"},
    {0x2007, 0x2007, message::spaceword, "a figure space"},
    {0x200b, 0x200b, message::hiddenword, "a zero-width space"},
    {0x200c, 0x200d, message::hiddenword, "a zero-width joiner"},
    {0x200e, 0x200f, message::hiddenword, "a direction mark"},
    {0x2010, 0x2012, message::dashword, "a hyphen from a word processor"},
    {0x2013, 0x2013, message::dashword, "an en dash"},
    {0x2014, 0x2014, message::dashword, "an em dash"},
    {0x2018, 0x201f, message::quoteword, "a curly quote"},
    {0x202a, 0x202e, message::hiddenword, "a direction mark"},
    {0x202f, 0x202f, message::spaceword, "a narrow no-break space"},
    {0x2060, 0x2060, message::hiddenword, "a word joiner"},
    {0x2066, 0x2069, message::hiddenword, "a direction mark"},
    {0x2212, 0x2212, message::dashword, "a minus sign from a word processor"},
    {0xfeff, 0xfeff, message::hiddenword, "a byte order mark"},
};

const lookalike* lookalikeof(char32_t code)
{
    const lookalike* l =
        std::find_if(std::begin(lookalikes), std::end(lookalikes),
                     [code](const lookalike& c) { return code >= c.first && code <= c.last; });
    return l != std::end(lookalikes) ? l : nullptr;
}

// Digits and signs that an input method types full width: ０ to ９, ＋, －, ．
bool fullwidth(char32_t code)
{
    return (code >= 0xff10 && code <= 0xff19) || code == 0xff0b || code == 0xff0d || code == 0xff0e;
}

// ---- The rules.  A problem about input.txt, at a place or at none.

problem aboutinput(message kind, spot at = {})
{
    problem p;
    p.kind = kind;
    p.line = at.line;
    p.column = at.column;
    return p;
}

// A message quotes at most this many bytes of a text; the rest is only noted.
constexpr std::size_t longestquote = 24;

void settyped(problem& p, std::string_view text)
{
    p.typed.assign(text.substr(0, longestquote));
    p.cut = text.size() > longestquote;
}

// What the file was saved as, told by its first bytes: text, UTF-16, or a
// document of another program, which formatted extraction reads as a word
// like any other.
enum class encoding { text, utf16, utf16unmarked, zip, compound, pdf, rtf, html };

// A byte that text of numbers holds: digits, white space, signs, points,
// exponents, and the commas people put between numbers.
bool innumbertext(int c)
{
    return isdigitbyte(c) || spacebyte(c) || (c != 0 && std::strchr("+-.,eE", c) != nullptr);
}

// Whether each two-byte unit holds such a byte at low and a NUL beside it,
// with a digit among them, as UTF-16 text of numbers does.
bool numberunits(std::string_view head, std::size_t units, std::size_t low)
{
    bool digit = false;
    for (std::size_t i = 0; i < units; ++i) {
        auto c = static_cast<unsigned char>(head[2 * i + low]);
        if (head[2 * i + 1 - low] != 0 || !innumbertext(c))
            return false;
        digit = digit || isdigitbyte(c);
    }
    return digit;
}

// UTF-16 without a byte order mark, little-endian or big-endian, told by
// its first 32 bytes.
bool looksutf16(std::string_view head)
{
    std::size_t units = std::min<std::size_t>(head.size(), 32) / 2;
    return units >= 2 && (numberunits(head, units, 0) || numberunits(head, units, 1));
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
encoding documentkind(std::string_view head)
{
    std::size_t blanks = 0;
    while (blanks < head.size() && spacebyte(static_cast<unsigned char>(head[blanks])))
        ++blanks;
    for (const signature& s : signatures) {
        bool html = s.kind == encoding::html;
        std::string_view at = head.substr(html ? blanks : 0, s.start.size());
        bool same = at.size() == s.start.size();
        for (std::size_t i = 0; i < at.size() && same; ++i) {
            char c = at[i];
            same =
                (html && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == s.start[i];
        }
        if (same)
            return s.kind;
    }
    return encoding::text;
}

// The file's first bytes, in the window until the file is read again.
std::string_view readhead(std::FILE* file)
{
    window w = readagain(file, 0, 1, 0);
    has(w, chunk - 1);
    return bytes(w, 0, w.size);
}

// UTF-8's byte order mark, which Notepad writes before the text, and which
// the reader passes over as the file's first bytes.
constexpr std::string_view utf8mark = "\xEF\xBB\xBF";

// The bytes of the mark at the window's start, if it is there.
std::size_t markbytes(window& w)
{
    return has(w, utf8mark.size() - 1) && bytes(w, 0, utf8mark.size()) == utf8mark ? utf8mark.size()
                                                                                   : 0;
}

// What the first bytes tell: after UTF-8's byte order mark, a document's
// signature; UTF-16's mark, or its look without one.
encoding savedas(std::string_view head)
{
    if (head.substr(0, utf8mark.size()) == utf8mark)
        return documentkind(head.substr(utf8mark.size()));
    if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF")
        return encoding::utf16;
    if (looksutf16(head))
        return encoding::utf16unmarked;
    return documentkind(head);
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

// How the numbers stored fall into lines, for a file laid out one entry a
// line.  A line that begins inside an entry (the numbers before it are not
// whole entries) is read shifted against the lines: its entries take
// numbers from another line.  A line's count is known once a number turns
// up on a later line, or once the whole file is read.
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

// The lines of the numbers stored, the last one counted only where the
// whole file was read.
layout layoutof(const reading& pass, bool readall)
{
    layout l;
    for (int i = 0; i < pass.stored; ++i)
        countnumber(l, pass.numbers[i].line);
    if (readall)
        countline(l);
    return l;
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

constexpr int entrynumbers = entries * fields;

// The whole file was read, and nothing stood after the entries.
bool readall(const reading& pass)
{
    return pass.why == stop::end && pass.stored <= entrynumbers;
}

// Reading stopped inside the entries, at a word or at a number too large.
bool stoppedinside(const reading& pass)
{
    return (pass.why == stop::word || pass.why == stop::toolarge) && pass.stored < entrynumbers;
}

// The first number stored in an entry that the table does not show whole,
// or -1: a key so shown may look like another, and a grade is not the one
// typed.
int unshown(const reading& pass, const table& grades)
{
    for (int i = 0; i < std::min(pass.stored, entrynumbers); ++i)
        if (!writtenwhole(grades[i / fields][i % fields]))
            return i;
    return -1;
}

// Whether the pass met a problem, beyond a number the table rounds: five
// entries, apart, lined up with the lines if one a line, and nothing after
// them is all it may have read.
bool problemmet(const reading& pass)
{
    return pass.why != stop::end || pass.stored != entrynumbers || pass.joined >= 0 ||
           shifted(layoutof(pass, true));
}

// The number that stands at a spot, as typed.
std::string_view numbertextat(window& w)
{
    has(w, longestquote);
    std::string_view text = bytes(w, 0, w.size);
    return text.substr(0, numberat(text, 0).end);
}

// The file from a spot on.
window readfrom(std::FILE* file, spot at)
{
    return readagain(file, at.offset, at.line, at.offset - at.column + 1);
}

// The window from the start of a spot's line, or from a little before the
// spot where the line is long.
window lineof(std::FILE* file, spot at)
{
    long long back = std::min<long long>(at.column - 1, lookedat / 2);
    return readagain(file, at.offset - back, at.line, at.offset - at.column + 1);
}

// ---- The rules for a word that is not a number, in the catalogue's
// order: the first that applies names it.

// What the rules see of such a word.
struct wordfacts {
    std::string_view word;  // whole, as far as the window goes
    wordread read;          // the numbers read from its start
    std::string_view rest;  // from the first text that is no number
    bool firstonline;       // it starts its line
    bool keyplace;          // it stands where a key belongs: where reading stopped, by its cell
    bool heading;  // the first word of line 1, where nothing was read, looks like a heading
    bool spaced;   // rest is a lone ',' or ';' with a number after it on the line
};

// Commas with a digit on either side.
int commasbetweendigits(std::string_view text)
{
    int commas = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == ',' && isdigitbyte(text[i - 1]) && isdigitbyte(text[i + 1]))
            ++commas;
    return commas;
}

// The separator after the numbers read, where one stands: a ',' or ';'
// with a digit after it, or alone with a number after blanks.
char separator(const wordfacts& f)
{
    std::string_view r = f.rest;
    bool shown = f.spaced || (r.size() >= 2 && isdigitbyte(r[1]));
    return shown && (r[0] == ',' || r[0] == ';') ? r[0] : '\0';
}

// The word with its first comma made a point: "85,5" is 85.5.
std::string pointed(std::string_view word)
{
    std::string text(word);
    auto comma = text.find(',');
    if (comma != std::string::npos)
        text[comma] = '.';
    return text;
}

bool quoted(const wordfacts& f)
{
    std::string_view w = f.word;
    return f.read.numbers == 0 && w.size() >= 3 && w[0] == '"' && isdigitbyte(w[1]) &&
           (w.find("\",\"") != std::string_view::npos || w.find("\";\"") != std::string_view::npos);
}

bool commasbetween(const wordfacts& f)
{
    return f.read.numbers > 0 && separator(f) == ',' &&
           (f.spaced || commasbetweendigits(f.word) >= 2);
}

bool semicolonsbetween(const wordfacts& f)
{
    return f.read.numbers > 0 && separator(f) == ';';
}

// Only where the word with a point is one number: anything else stuck to
// it is not a decimal comma's doing.  The number read ends at the comma;
// with a point there, it would go on only where it has no point and no
// power of ten yet, and then through digits and a power of ten to the
// word's end.  The word is looked at where it stands, however long.
bool decimalcomma(const wordfacts& f)
{
    if (f.read.numbers != 1 || separator(f) != ',')
        return false;
    if (f.word.substr(0, f.read.rest).find_first_of(".eE") != std::string_view::npos)
        return false;
    std::string_view after = f.rest.substr(1);
    std::string_view power =
        after.substr(std::min(after.find_first_not_of("0123456789"), after.size()));
    if (power.empty())
        return true;
    std::size_t sign = power.size() > 1 && (power[1] == '+' || power[1] == '-') ? 1 : 0;
    std::string_view exponent = power.substr(1 + sign);
    return (power[0] == 'e' || power[0] == 'E') && !exponent.empty() &&
           exponent.find_first_not_of("0123456789") == std::string_view::npos;
}

bool spacestart(const wordfacts& f)
{
    return f.read.numbers == 0 && specialspace(firstcharacter(f.rest).code);
}

bool fullwidthstart(const wordfacts& f)
{
    return f.read.numbers == 0 && fullwidth(firstcharacter(f.rest).code);
}

// What stopped the numbers is a look-alike that makes this kind of problem.
bool lookslike(const wordfacts& f, message kind)
{
    const lookalike* l = lookalikeof(firstcharacter(f.rest).code);
    return l != nullptr && l->kind == kind;
}

// A line that starts as a comment or a formula does.
bool comment(const wordfacts& f)
{
    std::string_view w = f.word;
    return f.firstonline && (w[0] == '#' || w[0] == ';' || w[0] == '=' || w.substr(0, 2) == "//");
}

// Digits, perhaps a point and a sign, then an 'e' and perhaps a sign with
// no digit after it: "90e", "5e+".  Nothing of it is read.
bool emptyexponent(const wordfacts& f)
{
    piece n = numberat(f.rest, 0);
    return n.power && !n.number;
}

bool spaceend(const wordfacts& f)
{
    return f.read.numbers > 0 && specialspace(firstcharacter(f.rest).code);
}

bool stuck(const wordfacts& f)
{
    return f.read.numbers > 0;
}

struct wordrule {
    bool (*applies)(const wordfacts&);
    message kind;
};

constexpr wordrule wordrules[] = {
    {spacestart, message::spaceword},
    {fullwidthstart, message::fullwidthword},
    {[](const wordfacts& f) { return lookslike(f, message::dashword); }, message::dashword},
    {[](const wordfacts& f) { return lookslike(f, message::hiddenword); }, message::hiddenword},
    {[](const wordfacts& f) { return lookslike(f, message::quoteword); }, message::quoteword},
    {comment, message::commentline},
    {[](const wordfacts& f) { return f.heading; }, message::headingline},
    {quoted, message::quotedfields},
    {commasbetween, message::commas},
    {semicolonsbetween, message::semicolons},
    {decimalcomma, message::decimalcomma},
    {spaceend, message::spaceafter},
    {emptyexponent, message::emptyexponent},
    {stuck, message::notanumberafter},
    {[](const wordfacts& f) { return f.keyplace; }, message::wordforkey},
    {[](const wordfacts&) { return true; }, message::wordforgrade},
};

constexpr bool rulesinorder()
{
    for (std::size_t i = 1; i < std::size(wordrules); ++i)
        if (wordrules[i - 1].kind >= wordrules[i].kind)
            return false;
    return true;
}
static_assert(rulesinorder(), "the word rules run in the catalogue's order");

// The problem of a word at a spot: a number too large at where its text
// begins, or else the first word rule that applies, at the word's start.
// values, where given, are the numbers the pass stored from the word.
// largest, where given, is what the cell of a number too large holds:
// only where reading stopped at it.
problem wordproblem(const wordfacts& f, spot at)
{
    if (f.read.toolarge) {
        spot number = {at.line, at.column + static_cast<long long>(f.read.rest),
                       at.offset + static_cast<long long>(f.read.rest)};
        problem p = aboutinput(message::toolargeword, number);
        settyped(p, f.word.substr(f.read.rest, f.read.toolargeend - f.read.rest));
        return p;
    }
    const wordrule* rule = std::find_if(std::begin(wordrules), std::end(wordrules),
                                        [&f](const wordrule& r) { return r.applies(f); });
    problem p = aboutinput(rule->kind, at);
    settyped(p, f.word);
    p.mark = firstcharacter(f.rest).bytes;
    p.count = f.read.numbers;
    std::copy(f.read.values, f.read.values + listedvalues, p.values);
    return p;
}

// Whether line 1, where reading stopped at its first word with nothing
// read, is a title or column headings, whatever digits they hold ("Test 1",
// "1st"): the rest of the line is not all numbers, as a name's line is, and
// the next line that holds anything starts with a number.  The window is
// read on, but its line is left as it was.
bool headingsabove(window& w, std::size_t after)
{
    long long line = w.line;
    long long linestart = w.linestart;
    std::size_t i = skipspace(w, after, false);
    bool words = false;
    bool allnumbers = true;
    for (; has(w, i) && byteat(w, i) != linebreak; i = skipspace(w, i, false)) {
        std::size_t end = wordend(w, i);
        wordread r = readword(bytes(w, i, end));
        allnumbers = allnumbers && r.rest == end - i && !r.toolarge;
        words = true;
        i = end;
    }
    if (words && allnumbers)
        return false;
    i = skipspace(w, i, true);
    bool heading = startsnumber(bytes(w, i, wordend(w, i)));
    w.line = line;
    w.linestart = linestart;
    return heading;
}

// The facts of the word at [first, last) of the window.
wordfacts wordat(window& w, std::size_t first, std::size_t last, bool firstonline)
{
    wordfacts f{};
    f.word = bytes(w, first, last);
    f.read = readword(f.word);
    f.rest = f.word.substr(f.read.rest);
    f.firstonline = firstonline;
    f.keyplace = firstonline;
    if (f.rest.size() == 1 && (f.rest[0] == ',' || f.rest[0] == ';')) {
        std::size_t next = skipspace(w, last, false);
        f.spaced = startsnumber(bytes(w, next, wordend(w, next)));
    }
    return f;
}

// The findings of a run, in the order they are told.  Lines of the file
// with a problem are named up to shownlines; the rest are counted.
constexpr int shownlines = 10;

struct telling {
    problems& found;
    int lines = 0;           // lines of the file named or counted
    long long unlooked = 0;  // the last line looked at, where the window ended before the file
};

void tellline(telling& t, const problem& p)
{
    if (t.lines++ < shownlines)
        t.found.push_back(p);
}

// From the word at first on its line, the first word that ends past
// offset, the one that holds it; firstonline goes false once a word is
// passed.
std::size_t wordholding(window& w, std::size_t first, std::size_t offset, bool& firstonline)
{
    while (has(w, first) && wordend(w, first) <= offset) {
        std::size_t next = skipspace(w, wordend(w, first), false);
        if (next == first)
            break;  // the line ends before offset: the file is not as the pass read it
        first = next;
        firstonline = false;
    }
    return first;
}

// The problem of the word where reading stopped, at [first, last): the
// numbers read from its start are the last ones stored, and a number too
// large is the cell it stopped in.
problem stopproblem(window& w, std::size_t first, std::size_t last, bool firstonline,
                    const reading& pass, const table& grades)
{
    wordfacts f = wordat(w, first, last, firstonline);
    f.keyplace = pass.stored % fields == 0;
    f.heading = pass.stored == 0 && pass.at.line == 1 && f.read.numbers == 0 && firstonline &&
                headingsabove(w, last);
    problem p = wordproblem(f, spotof(w, first));
    if (p.kind == message::toolargeword) {  // the cell it stopped in holds the largest double
        p.kind = message::outofrange;
        p.value = grades[pass.stored / fields][pass.stored % fields];
        return p;
    }
    std::fill(std::begin(p.values), std::end(p.values), 0);
    int numbers = std::min(f.read.numbers, pass.stored);
    for (int i = 0; i < std::min(numbers, listedvalues); ++i) {
        int cell = pass.stored - numbers + i;
        p.values[i] = grades[cell / fields][cell % fields];
    }
    return p;
}

// A word that formatted extraction reads as two numbers or more, each
// starting where the one before ended: 75-65, 1.2.3, 2024-01-15.
problem joinedproblem(const wordfacts& f, const spot& at)
{
    problem p = aboutinput(message::joined, at);
    settyped(p, f.word);
    p.count = f.read.numbers;
    std::copy(std::begin(f.read.values), std::end(f.read.values), p.values);
    return p;
}

// A line of the file: its first problem, or what it holds.
struct lineseen {
    problem found;
    bool whole = true;  // read to its end: not cut where the window is full
    bool bad = false;   // it holds a word that is not a number, or numbers joined in one
    int numbers = 0;
    int words = 0;
};

// The line whose first word is at i; i goes on to the next line's.
lineseen readline(window& w, std::size_t& i)
{
    lineseen l;
    l.found = aboutinput(message::linecount, {w.line, 0, 0});  // the line, no column
    long long line = w.line;
    for (bool start = true; has(w, i) && w.line == line; start = false) {
        std::size_t end = wordend(w, i);
        wordfacts f = wordat(w, i, end, start);
        ++l.words;
        l.numbers += f.read.numbers;
        bool joined = f.rest.empty() && f.read.numbers > 1;
        if ((joined || !f.rest.empty()) && !l.bad) {
            l.bad = true;
            l.found = joined ? joinedproblem(f, spotof(w, i)) : wordproblem(f, spotof(w, i));
        }
        i = skipspace(w, end, true);
    }
    l.whole = w.line != line || !w.full;  // its line break was read, or the file ended
    if (!l.bad)
        l.found.count = l.numbers;
    return l;
}

// Every line from i on with a word that is not a number or, in a file of
// one entry a line, a count that no number of whole entries makes.  The
// lines are walked twice: first for the layout, which the lines before the
// stop count in too, as the pass laid them out; then to tell them, the bytes
// already in the window.  Only whole lines are judged, and where the window
// ends before the file does, the last line looked at is said.
void tellafter(window& w, std::size_t i, const reading& pass, telling& t)
{
    const std::size_t from = i;
    const long long line = w.line;
    const long long linestart = w.linestart;
    layout before = layoutof(pass, false);
    long long lines = before.lines;
    long long fives = before.fives;
    while (has(w, i) && w.line - line < lookedlines) {
        lineseen l = readline(w, i);
        lines += l.whole ? 1 : 0;
        fives += l.whole && l.words == fields ? 1 : 0;
    }
    bool onealine = 2 * fives > lines;
    i = from;
    w.line = line;
    w.linestart = linestart;
    long long last = 0;  // the last line looked at whole
    while (has(w, i) && w.line - line < lookedlines) {
        long long at = w.line;
        lineseen l = readline(w, i);
        if (!l.whole)
            break;
        last = at;
        if (l.bad || (onealine && l.numbers % fields != 0))
            tellline(t, l.found);
    }
    if (w.full || has(w, i))
        t.unlooked = last != 0 ? last : line - 1;  // or the line of the stop, where its next is cut
}

// The lines from the first with numbers joined in one word to the line
// where reading stopped, or to the last entry's: the window holds them
// from the first.
void telljoined(std::FILE* file, const reading& pass, telling& t)
{
    // The word starts with the number before the first joined one.  The
    // window starts at its line, or at the word itself where the line
    // starts far before it, so that the word is read whole.
    spot word = pass.numbers[pass.joined - 1];
    int lastentry = std::min(pass.stored, entrynumbers) - 1;
    long long until = stoppedinside(pass) ? pass.at.line : pass.numbers[lastentry].line + 1;
    bool closeby = word.column - 1 <= static_cast<long long>(lookedat / 2);
    window w = closeby ? lineof(file, word) : readfrom(file, word);
    std::size_t i = skipspace(w, 0, false);
    while (has(w, i) && w.line < until) {
        long long at = w.line;
        lineseen l = readline(w, i);
        if (!l.whole) {  // the window ends inside it: it was looked at in part
            t.unlooked = at;
            return;
        }
        if (l.bad)
            tellline(t, l.found);
    }
    if (w.full && w.line < until)  // the window ends between two lines
        t.unlooked = w.line - 1;
}

// Whether a word read again is as the pass read it: it holds the spot
// where reading stopped, at bytes from its start, and the numbers read
// from its start end there, where the word or the number too large
// begins.
bool readsaspass(std::string_view word, std::size_t at, stop why)
{
    if (at >= word.size())
        return false;
    wordread r = readword(word);
    return r.rest == at && (why == stop::toolarge) == r.toolarge;
}

// The word where reading stopped, then the lines after its own.
void tellwords(std::FILE* file, const reading& pass, const table& grades, telling& t)
{
    if (pass.joined >= 0 && (!stoppedinside(pass) || pass.numbers[pass.joined].line < pass.at.line))
        telljoined(file, pass, t);
    if (!stoppedinside(pass))
        return;
    window w = lineof(file, pass.at);
    bool firstonline = w.linestart >= w.from;
    auto offset = static_cast<std::size_t>(pass.at.offset - w.from);
    std::size_t first = wordholding(w, skipspace(w, 0, false), offset, firstonline);
    if (!has(w, first))
        return;  // not there to be read again: the closing line says where reading stopped
    std::size_t last = wordend(w, first);
    bool begins = first > 0 || w.linestart >= w.from;  // not cut at the window's start
    if (begins && !readsaspass(bytes(w, first, last), offset - first, pass.why)) {
        t.found.push_back(aboutinput(message::changed));
        return;
    }
    tellline(t, stopproblem(w, first, last, firstonline, pass, grades));
    std::size_t next = last;
    while (has(w, next) && byteat(w, next) != linebreak)
        ++next;
    if (w.full && !has(w, next)) {  // the window ends inside the stop's own line
        t.unlooked = pass.at.line;
        return;
    }
    tellafter(w, skipspace(w, next, true), pass, t);
}

// The word where reading stopped, then the lines after its own, and how
// many more there were than those named.
void tellstop(std::FILE* file, const reading& pass, const table& grades, problems& found)
{
    telling t{found};
    tellwords(file, pass, grades, t);
    if (t.lines > shownlines) {
        problem p = aboutinput(message::morelines);
        p.count = t.lines - shownlines;
        found.push_back(p);
    }
    if (t.unlooked != 0)
        found.push_back(aboutinput(message::notlooked, {t.unlooked, 0, 0}));
}
// The cause of a shifted table, named before what it caused.
problem shiftednote(const layout& l)
{
    problem p = aboutinput(message::lineshifts, {l.oddline, 0, 0});
    p.count = l.oddcount;
    p.entryset = l.misaligned;
    return p;
}

// Whether the surplus is a number or a few at the end of the last entry's
// line, in a file laid out one entry a line, with nothing after them: a
// number too many on that line, not a sixth entry.  The last line counted
// is then the surplus's own, and holds the last entry and the surplus.
bool extraonlastline(const reading& pass)
{
    layout lines = layoutof(pass, true);
    int surplus = pass.stored - entrynumbers;
    bool whole = lines.line == pass.numbers[entrynumbers].line && lines.numbers == fields + surplus;
    return pass.why == stop::end && surplus > 0 && surplus < fields && whole &&
           oneentryaline(lines);
}

// The word at a spot, read again; false where it cannot be.
bool settypedat(problem& p, std::FILE* file, const spot& at)
{
    window w = readfrom(file, at);
    settyped(p, bytes(w, 0, std::min(wordend(w, 0), longestquote + 1)));
    return !p.typed.empty();
}

// A word that runs on from the last number of the last entry, as "65,5"
// or "65%" does at the end of the file: the word rules name it whole.
bool stuckproblem(std::FILE* file, const reading& pass, problem& p)
{
    spot at = pass.numbers[entrynumbers - 1];
    window w = lineof(file, at);
    auto first = static_cast<std::size_t>(at.offset - w.from);
    if (!has(w, first))
        return false;
    wordfacts f = wordat(w, first, wordend(w, first), false);
    p = wordproblem(f, at);
    return true;
}

// Too few numbers, or too many.
void tellcounts(std::FILE* file, const reading& pass, problems& found)
{
    int numbers = std::min(pass.stored, entrynumbers);
    int begun = (numbers + fields - 1) / fields;
    if (numbers % fields != 0) {
        problem p = aboutinput(message::endsinsideentry, pass.after);
        p.entryset = 1U << (begun - 1);
        p.count = numbers % fields;
        found.push_back(p);
    }
    if (begun == 0) {
        found.push_back(aboutinput(message::noentries));
    } else if (begun < entries) {
        problem p = aboutinput(message::fewentries);
        p.count = begun;
        found.push_back(p);
    }
    problem text = aboutinput(message::surplustext, pass.at);
    bool runson = pass.at.offset == pass.after.offset;
    if (pass.stored == entrynumbers && pass.why == stop::word &&
        (runson ? stuckproblem(file, pass, text) : settypedat(text, file, pass.at))) {
        found.push_back(text);
    } else if (pass.stored > entrynumbers && extraonlastline(pass)) {
        problem p = aboutinput(message::extranumbers, pass.numbers[entrynumbers]);
        p.count = pass.stored - entrynumbers + fields;
        found.push_back(p);
    } else if (pass.stored > entrynumbers) {
        found.push_back(aboutinput(message::surplusentries, pass.numbers[entrynumbers]));
    } else if (pass.stored == entrynumbers && pass.why == stop::word) {
        found.push_back(aboutinput(message::textafter, pass.at));  // not to be read again
    } else if (pass.stored == entrynumbers && pass.why != stop::end) {
        found.push_back(aboutinput(message::surplusentries, pass.at));
    }
}

// Whether a digit comes soon after the Ctrl-Z that ended the file: the
// numbers after it were not read.
bool digitsafter(std::FILE* file, spot ctrlz)
{
    if (ctrlz.line == 0)
        return false;
    window w = readagain(file, ctrlz.offset + 1, 0, 0);
    for (std::size_t i = 0; i < chunk && has(w, i); ++i)
        if (isdigitbyte(byteat(w, i)))
            return true;
    return false;
}

// The note on a key or a grade the table rounds; none where it cannot be
// read again to quote it.
void tellnote(std::FILE* file, const reading& pass, const table& grades, problems& found)
{
    int number = unshown(pass, grades);
    if (number < 0)
        return;
    spot at = pass.numbers[number];
    problem p = aboutinput(number % fields == 0 ? message::keynote : message::gradenote, at);
    p.status = cleanrun;
    window w = readfrom(file, at);
    settyped(p, numbertextat(w));
    p.value = grades[number / fields][number % fields];
    if (!p.typed.empty())
        found.push_back(p);
}

// What the run did, said once at the end: where reading stopped, and that
// the cells from there on count as 0.
void tellclosing(const reading& pass, problems& found)
{
    bool stopped =
        pass.why == stop::word || pass.why == stop::toolarge || pass.why == stop::readerror;
    if (!stopped || pass.stored >= entrynumbers)
        return;
    if (pass.stored == 0 && pass.why != stop::toolarge)
        found.push_back(aboutinput(message::nothingread));
    else
        found.push_back(aboutinput(
            pass.why == stop::toolarge ? message::stoppedafter : message::stopped, pass.at));
}

// The first lines of the file that hold anything, as many as the table
// has rows and one more: the numbers of each, as extraction reads them, and
// whether it ends in a blank, as the table's text does.
struct shapeline {
    int numbers = 0;
    double values[columns]{};
    bool words = false;  // it holds a word that is no number
    bool trailingblank = false;
};

int firstlines(std::FILE* file, shapeline (&lines)[rows + 1])
{
    window w = readagain(file, 0, 1, 0);
    std::size_t i = skipspace(w, markbytes(w), true);
    int count = 0;
    while (count <= rows && has(w, i)) {
        shapeline& l = lines[count++];
        for (long long line = w.line; has(w, i) && w.line == line;) {
            std::size_t end = wordend(w, i);
            wordread r = readword(bytes(w, i, end));
            l.words = l.words || r.rest != end - i;
            for (int k = 0; k < r.numbers && l.numbers < columns; ++k)
                l.values[l.numbers++] = k < listedvalues ? r.values[k] : 0;
            // The blank the table writes, not the CR of a CR LF.
            l.trailingblank = has(w, end) && spacebyte(byteat(w, end)) && byteat(w, end) != '\n' &&
                              byteat(w, end) != '\r';
            i = skipspace(w, end, true);
        }
    }
    return count;
}

// A line of an entry and its total: six numbers, the last the sum of the
// four grades, as the calculation adds them, give or take a rounding of
// what was typed.
bool withtotal(const shapeline& l)
{
    if (l.words || l.numbers != columns)
        return false;
    double total = 0;
    for (int k = 1; k < totalcolumn; ++k)
        total += l.values[k];
    return std::fabs(total - l.values[totalcolumn]) <= 0.01 * std::max(1.0, std::fabs(total));
}

// The shape of the whole file, judged before any line of it: the table
// that gradetable saved, six lines of six numbers each followed by a blank
// and the last line's key 0; or entries with their totals, on every line
// but one at most.  Either is said once, and is all there is to say.
// Out of line, as explain is: inlined, its lines would take room in a frame
// that the rest of the explanation needs too, past 1 KiB.
[[gnu::noinline]] bool tellshape(std::FILE* file, const reading& pass, problems& found)
{
    // Both shapes start with a line of six numbers, as the pass saw it.
    int first = 0;
    while (first < pass.stored && pass.numbers[first].line == pass.numbers[0].line)
        ++first;
    if (first != columns)
        return false;
    shapeline lines[rows + 1];
    int count = firstlines(file, lines);
    bool table = count == rows && lines[summaryrow].values[0] == 0;
    for (int r = 0; r < count && table; ++r)
        table = !lines[r].words && lines[r].numbers == columns && lines[r].trailingblank;
    int totals = 0;
    for (int r = 0; r < std::min(count, entries); ++r)
        totals += withtotal(lines[r]) ? 1 : 0;
    bool withtotals = totals >= 2 && totals >= std::min(count, entries) - 1;
    if (table)
        found.push_back(aboutinput(message::owntable));
    else if (withtotals)
        found.push_back(aboutinput(message::totalsgiven));
    return table || withtotals;
}

// What the file is as a whole, where that is all there is to say: a file
// saved as UTF-16 (reading stops at its first NUL, after at most one
// digit), a failed read, a document of another program.
bool tellwhole(const reading& pass, encoding kind, problems& found)
{
    problem p = aboutinput(message::utf16);
    if (kind == encoding::utf16) {
    } else if (pass.why == stop::readerror) {
        p.kind = pass.error == EISDIR ? message::inputisfolder : message::readfailed;
        p.error = pass.error;
    } else if (kind == encoding::utf16unmarked) {
        p = aboutinput(message::utf16unmarked, pass.at);
    } else if (kind != encoding::text && pass.why == stop::word && pass.stored == 0) {
        p.kind = documentmessage(kind);
    } else {
        return false;
    }
    found.push_back(p);
    return true;
}

// Whether the file ends its lines with CR alone: the pass met no LF, and
// a CR; where it did not read to the end, no LF stands in the first bytes.
bool crlined(const reading& pass, std::string_view head)
{
    bool whole = pass.why == stop::end;
    return !pass.lf && pass.cr && (whole || head.find('\n') == std::string_view::npos);
}

// The pass's places, with their lines counted by CR: kept, as the pass
// keeps its own, where the stack's limit does not count.
const reading& counted(const reading& pass)
{
    static reading bycr;
    bycr = pass;
    bycr.at = pass.bycr.at;
    std::copy_n(pass.bycr.numbers, pass.stored, bycr.numbers);
    bycr.after = pass.bycr.after;
    if (pass.ctrlz.line != 0)
        bycr.ctrlz = pass.bycr.ctrlz;
    return bycr;
}

// What ends the file's lines: CR alone where the file has no LF.  Where
// the pass met no line end, its places are on line 1 either way, and the
// first bytes tell.
char lineendof(const reading& pass, std::string_view head)
{
    bool none = !pass.lf && !pass.cr;
    bool cr =
        head.find('\r') != std::string_view::npos && head.find('\n') == std::string_view::npos;
    return crlined(pass, head) || (none && cr) ? '\r' : '\n';
}

// The diagnosis proper: all there is to say before the closing line, in
// the order it is told; false where the file's shape is all there is.  Out
// of line, so that its problems and windows take no room in the frame
// that catches what it cannot get.
[[gnu::noinline]] bool explain(std::FILE* infile, std::string_view head, const reading& pass,
                               const table& grades, problems& found)
{
    encoding kind = savedas(head);
    linebreak = lineendof(pass, head);
    if (tellwhole(pass, kind, found))
        return true;
    if (tellshape(infile, pass, found))
        return false;
    layout lines = layoutof(pass, readall(pass));
    if (shifted(lines))
        found.push_back(shiftednote(lines));
    if (readall(pass) && pass.stored < entrynumbers && digitsafter(infile, pass.ctrlz))
        found.push_back(aboutinput(message::ctrlz, pass.ctrlz));
    if (stoppedinside(pass) || pass.joined >= 0)
        tellstop(infile, pass, grades, found);
    if (!stoppedinside(pass))
        tellcounts(infile, pass, found);
    tellnote(infile, pass, grades, found);
    return true;
}

// Room for the lines said whatever the explanation could not get, so that
// saying them needs no memory: where none can be had, the last lines told
// make it.
constexpr std::size_t closinglines = 2;

void makeroom(problems& found)
{
    try {
        found.reserve(found.size() + closinglines);
    } catch (const std::bad_alloc&) {
        while (!found.empty() && found.size() + closinglines > found.capacity())
            found.pop_back();
    }
}

}  // namespace

void diagnose(std::FILE* infile, const reading& kept, const table& grades, problems& found)
{
    diagnosewithin(infile, kept, grades, found, stepsabyte * static_cast<long long>(lookedat));
}

void diagnosewithin(std::FILE* infile, const reading& kept, const table& grades, problems& found,
                    long long steps)
{
    linebreak = '\n';
    stepsleft = steps;
    noroom = false;
    // Read to its end, the file's line ends are known from the pass alone.
    const reading* pass = kept.why == stop::end && crlined(kept, {}) ? &counted(kept) : &kept;
    // What the explanation cannot get, memory or its steps, it does
    // without: the lines told so far stand, one line says it was cut
    // short, and the table is shown and saved as ever.
    problem cut = aboutinput(message::cutshort);
    bool cutshort = false;
    bool closing = true;
    try {
        if (!problemmet(*pass)) {
            tellnote(infile, *pass, grades, found);
        } else {
            std::string_view head = readhead(infile);
            if (crlined(kept, head))
                pass = &counted(kept);
            closing = explain(infile, head, *pass, grades, found);
        }
        cutshort = noroom;
    } catch (const outofsteps& stopped) {
        cut = aboutinput(message::lookingstopped, {stopped.line, 0, 0});
        cutshort = true;
    } catch (const std::bad_alloc&) {
        cutshort = true;
    }
    makeroom(found);
    if (cutshort)
        found.push_back(cut);
    if (closing)
        tellclosing(*pass, found);
}

// ---- Opening input.txt, and the arguments: where input.txt was looked
// for, the name that was likely meant, and the file an argument names.

namespace {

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

// A name in the folder that may be the input.txt meant, how near it comes
// (0 not at all), and the message that names it.
struct candidate {
    std::string name;
    int rank = 0;
    message kind = message::cannotopenin;
};

// How near a name comes to input.txt: 1 it differs only in letter case,
// blanks or the extension; 2 it starts as input.txt does and is text of
// another name ("input (1).txt", "inputs.txt"); 3 a spreadsheet or CSV
// text of such a name ("input.csv", "input.txt.xlsx").  The nearer wins,
// and of names as near, the first in byte order, so that the message does
// not depend on the order of the listing.
candidate nearness(const std::string& name)
{
    if (meansinput(name))
        return {name, 1, endstypedtwice(name) ? message::nearnametyped : message::nearname};
    std::string core = lowercase(name);
    auto ends = [&core](const char* extension) {
        std::string_view e = extension;
        return core.size() > e.size() && core.compare(core.size() - e.size(), e.size(), e) == 0;
    };
    if (core.compare(0, 5, "input") != 0 || name == inputname)
        return {};
    if (ends(".txt"))
        return {name, 2, message::nearname};
    if (ends(".csv"))
        return {name, 3, message::nearcsv};
    if (ends(".xlsx") || ends(".xls") || ends(".ods"))
        return {name, 3, message::nearsheet};
    return {};
}

// A folder in the working folder that holds input.txt, ranked last.
candidate subfolder(const std::string& name)
{
    return {name, 4, message::insubfolder};
}

void consider(candidate& best, const candidate& c)
{
    if (c.rank != 0 &&
        (best.rank == 0 || c.rank < best.rank || (c.rank == best.rank && c.name < best.name)))
        best = c;
}

// Whether a name is a file's: an argument that names one was given, or
// dropped on the program, and is not what it reads; a folder that holds
// input.txt is where it was likely meant.
#ifdef _WIN32
const char folderseparator[] = "\\";

bool namesfile(const char* name)
{
    DWORD attributes = GetFileAttributesW(wide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
#else
const char folderseparator[] = "/";

bool namesfile(const char* name)
{
    struct stat info {};
    return stat(name, &info) == 0 && S_ISREG(info.st_mode);
}
#endif

bool holdsinput(const std::string& folder)
{
    return namesfile((folder + folderseparator + inputname).c_str());
}

// The nearest name in the folder, and else a folder in it that holds
// input.txt, ranked last.  Only names are read, and whether
// a folder's input.txt is there, never a file.
#ifdef _WIN32

candidate nearname()
{
    candidate best;
    WIN32_FIND_DATAW found;
    HANDLE listing = FindFirstFileW(L"*", &found);
    if (listing == INVALID_HANDLE_VALUE)
        return best;
    do {
        std::string name = utf8(found.cFileName);
        bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!folder)
            consider(best, nearness(name));
        else if (name != "." && name != ".." && holdsinput(name))
            consider(best, subfolder(name));
    } while (FindNextFileW(listing, &found) != 0);
    FindClose(listing);
    return best;
}
#else
candidate nearname()
{
    candidate best;
    DIR* dir = opendir(".");
    if (dir == nullptr)
        return best;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        candidate near = nearness(name);
        if (near.rank == 0 && name != "." && name != ".." && holdsinput(name))
            near = subfolder(name);
        consider(best, near);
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
    return samefile(identity(utf8(path).c_str()), identity("."));
}
#else
bool inprogramfolder()
{
    return false;
}
#endif

// Where input.txt was looked for, and the name that was likely meant.  A
// folder whose name cannot be had was removed, and lists no name.
// Whether input.txt is a folder, which Windows refuses to open as a file.
bool inputisfolder()
{
    struct stat info {};
    return stat(inputname, &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR;
}

problem openproblem(int error)
{
    problem p = aboutinput(message::cannotopen);
    p.error = error;
    if (error != ENOENT && inputisfolder()) {
        p.kind = message::inputisfolder;
        return p;
    }
    p.typed = error == ENOENT ? linktarget(inputname) : "";
    if (!p.typed.empty()) {
        p.kind = message::inputdanglinglink;
        return p;
    }
    p.folder = workingfolder();
    if (p.folder.empty())
        return p;
    candidate likely = error == ENOENT ? nearname() : candidate{};
    p.typed = likely.name;
    p.kind = likely.kind;
    if (likely.rank == 0 && inprogramfolder())
        p.kind = message::cannotopeninprogramfolder;
    return p;
}

}  // namespace

void checksums(const table& grades, problems& found)
{
    bool finite = true;
    for (const auto& row : grades)
        finite = finite && std::all_of(std::begin(row), std::end(row),
                                       [](double v) { return std::isfinite(v); });
    if (!finite)
        found.push_back(aboutinput(message::overflow));
}

void cannotopen(int error, problems& found)
{
    found.push_back(openproblem(error));
    found.push_back(aboutinput(message::nothingread));
}

problem argumentnote(const char* arg)
{
    problem p;
    p.status = cleanrun;
    p.kind = message::ignoredargument;
    settyped(p, arg);  // its start, which is all a note shows
    if (namesfile(arg))
        p.folder = workingfolder();
    if (!p.folder.empty())
        p.kind = message::ignoredfileargument;
    return p;
}

// ---- The messages: every sentence the program says about a problem, and
// the one renderer that fills a sentence in from a problem's facts.
//
// A placeholder in capitals, {WORD}, stands for a fact of the problem, and
// the manual writes it as its name, WORD.  One in lower case, {entries},
// stands for a word of the build: a file's name or the table's shape.
// "{N numbers}" counts the numbers with the noun that fits, "1 number" or
// "2 numbers"; ENTRIES is "entry 2" or "entries 2 to 5".

namespace {

struct sentence {
    message kind;
    const char* text;
};

constexpr sentence catalogue[] = {
    {message::cannotopenin, "{input}: cannot open: {REASON} (in {FOLDER})"},
    {message::cannotopeninprogramfolder, "{input}: cannot open: {REASON} (in {FOLDER}): run "
                                         "gradetable.exe in the folder of {input}, not in its own"},
    {message::cannotopen, "{input}: cannot open: {REASON}"},
    {message::inputdanglinglink,
     "{input}: cannot open: {REASON} (a symbolic link to '{TARGET}', which does not exist)"},
    {message::nearname, "{input}: cannot open: {REASON} (in {FOLDER}); the folder holds '{NAME}': "
                        "rename it to {input}"},
    {message::nearnametyped, "{input}: cannot open: {REASON} (in {FOLDER}); rename '{NAME}' to "
                             "{input} (Windows hides the {extension} at its end)"},
    {message::nearcsv, "{input}: cannot open: {REASON} (in {FOLDER}); save '{NAME}' as text "
                       "separated by tabs or blanks, named {input}"},
    {message::nearsheet, "{input}: cannot open: {REASON} (in {FOLDER}); save the sheet '{NAME}' as "
                         "Text (Tab delimited), named {input}"},
    {message::insubfolder, "{input}: cannot open: {REASON} (in {FOLDER}); the folder '{NAME}' in "
                           "it holds {input}: run gradetable there"},
    {message::inputisfolder,
     "{input}: is a folder, not a file: rename or remove it, and save the grades as {input}"},
    {message::readfailed, "{input}: read error: {REASON}"},
    {message::inputisownpipe, "{input}: is the pipe that gradetable's output goes into, so it was "
                              "not read"},
    {message::utf16, "{input}: saved as Unicode (UTF-16), which holds no number to read: save it "
                     "as UTF-8 or ANSI text"},
    {message::utf16unmarked, "{input}:{L}:{C}: saved as Unicode (UTF-16), where no number can be "
                             "read whole: save it as UTF-8 or ANSI text"},
    {message::zipfile, "{input}: a zip file, as .xlsx, .ods and .docx are, not text: save the "
                       "sheet as Text (Tab delimited)"},
    {message::compoundfile, "{input}: an Excel (.xls) or Word (.doc) document, not text: save the "
                            "sheet as Text (Tab delimited)"},
    {message::pdffile,
     "{input}: a PDF document, not text: copy the numbers into Notepad and save them as {input}"},
    {message::rtffile,
     "{input}: a WordPad or Word document (RTF), not text: in WordPad, save it as a Text Document"},
    {message::htmlfile, "{input}: a web page (HTML), not text: copy the numbers into Notepad and "
                        "save them as {input}"},
    {message::owntable, "{input}: looks like the table gradetable saves ({output}), not the "
                        "grades: put the grades in it"},
    {message::totalsgiven, "{input}: every line holds {columns} numbers, the last a total: delete "
                           "it, since gradetable adds the totals"},
    {message::lineshifts, "{input}:{L}: this line holds {N numbers}, not {fields}, so the numbers "
                          "of {ENTRIES} come from other lines"},
    {message::joined, "{input}:{L}:{C}: '{WORD}' is read as {N numbers}, {NUMBERS}: put a blank "
                      "between them, or write one"},
    {message::spaceword,
     "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is {LOOKS}; type an ordinary space"},
    {message::fullwidthword, "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is full width; "
                             "type digits and signs in half width"},
    {message::dashword,
     "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is {LOOKS}; type the '-' key instead"},
    {message::hiddenword, "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is {LOOKS}, which "
                          "does not show; delete it"},
    {message::quoteword,
     "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is {LOOKS}; delete it"},
    {message::commentline,
     "{input}:{L}:{C}: '{WORD}' starts a comment or a formula, not a number: delete the line"},
    {message::headingline, "{input}:{L}:{C}: '{WORD}' is not a number: line 1 looks like a title "
                           "or column headings; delete it"},
    {message::quotedfields, "{input}:{L}:{C}: '{WORD}' is numbers in quotes, as CSV text has them: "
                            "save as Text (Tab delimited)"},
    {message::commas, "{input}:{L}:{C}: '{WORD}' is numbers separated by commas: save the sheet as "
                      "Text (Tab delimited)"},
    {message::semicolons, "{input}:{L}:{C}: '{WORD}' is numbers separated by semicolons: save the "
                          "sheet as Text (Tab delimited)"},
    {message::decimalcomma,
     "{input}:{L}:{C}: '{WORD}' is not a number: write {POINTED}, with a point"},
    {message::spaceafter, "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' after {NUMBERS} is "
                          "{LOOKS}; type an ordinary space"},
    {message::emptyexponent, "{input}:{L}:{C}: '{WORD}' is not a number: an 'e' starts a power of "
                             "ten, as in 9e1, and none follows"},
    {message::notanumberafter, "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is stuck to "
                               "{NUMBERS}; write each number alone"},
    {message::wordforkey, "{input}:{L}:{C}: '{WORD}' is not a number: a key is a number, such as a "
                          "student number, not a name"},
    {message::wordforgrade,
     "{input}:{L}:{C}: '{WORD}' is not a number: a grade is a number of points, not a letter"},
    {message::outofrange, "{input}:{L}:{C}: '{WORD}' is out of range: it counts as {LARGEST}"},
    {message::toolargeword, "{input}:{L}:{C}: '{WORD}' is out of range, too large for any number"},
    {message::linecount, "{input}:{L}: this line holds {N numbers}, not {fields}"},
    {message::morelines, "{input}: and {N} more lines with problems"},
    {message::notlooked, "{input}:{L}: the lines after this one were not looked at for mistakes"},
    {message::lookingstopped, "{input}:{L}: looking for mistakes stopped in this line, as it took "
                              "too long; the rest was not looked at"},
    {message::cutshort, "{input}: out of memory while looking for mistakes, so not every one may "
                        "be named"},
    {message::changed, "{input}: was changed while gradetable read it: save it, then run "
                       "gradetable again"},
    {message::endsinsideentry, "{input}:{L}:{C}: the file ends inside entry {E}, after {N} of its "
                               "{fields} numbers; the rest count as 0"},
    {message::fewentries,
     "{input}: only {N} of {entries} entries; the missing entries count as 0 in the averages"},
    {message::noentries, "{input}: no entries; every number counts as 0"},
    {message::surplusentries, "{input}:{L}:{C}: more than {entries-word} entries; everything after "
                              "the {last-entry} is ignored"},
    {message::extranumbers, "{input}:{L}:{C}: this line holds {N} numbers, not {fields}; what "
                            "follows the {last-entry} entry is ignored"},
    {message::surplustext,
     "{input}:{L}:{C}: '{WORD}' follows the {last-entry} entry; everything after it is ignored"},
    {message::textafter, "{input}:{L}:{C}: what follows the {last-entry} entry here is no number; "
                         "it is ignored"},
    {message::ctrlz, "{input}:{L}:{C}: a Ctrl-Z ends the file here, as Windows takes it; delete it "
                     "to read the numbers after it"},
    {message::keynote, "{input}:{L}:{C}: note: the key '{KEY}' shows as {SHOWN}: the table shows "
                       "{precision-word} significant digits"},
    {message::gradenote, "{input}:{L}:{C}: note: the grade '{WORD}' shows as {SHOWN}: the table "
                         "shows {precision-word} significant digits"},
    {message::stopped,
     "{input}:{L}:{C}: reading stopped here, so every number from here on counts as 0"},
    {message::stoppedafter,
     "{input}:{L}:{C}: reading stopped after this number, so every number after it counts as 0"},
    {message::nothingread, "{input}: nothing was read, so every number counts as 0"},
    {message::overflow, "{input}: the numbers are too large to add up, so the table shows inf or "
                        "nan: write smaller ones"},
    {message::cannotcreate, "{output}: cannot create: {REASON}; the table was not saved"},
    {message::foldernotwritable, "{output}: cannot create: {REASON}; the table was not saved: run "
                                 "gradetable in a folder of your own"},
    {message::cannotopenoutput,
     "{output}: cannot open for writing: {REASON}; the table was not saved"},
    {message::outputlocked, "{output}: cannot open for writing: {REASON}; the table was not saved: "
                            "close it or make it writable"},
    {message::outputisfolder,
     "{output}: is a folder, not a file: rename or remove it; the table was not saved"},
    {message::danglinglink, "{output}: cannot save the table: {REASON} (a symbolic link to "
                            "'{TARGET}', which does not exist)"},
    {message::danglingchain, "{output}: cannot save the table: {REASON} (a chain of symbolic "
                             "links, and '{NAME}' in it leads to nothing)"},
    {message::linkloop, "{output}: cannot save the table: {REASON} (a symbolic link through too "
                        "many links, or a loop)"},
    {message::outputisinput,
     "{output}: is {input} itself (a link); the table was not saved, so that {input} is kept"},
    {message::outputsameasinput, "{output}: is {input} itself (the same file); the table was not "
                                 "saved, so that {input} is kept"},
    {message::linktoinput, "{output}: is a symbolic link to '{TARGET}', which would make a new "
                           "{input}; the table was not saved"},
    {message::outputindoubt, "{output}: may be {input}, which cannot be told: {REASON}; the table "
                             "was not saved"},
    {message::writefailed, "{output}: write error: {REASON}; the table was not saved: {output} is "
                           "now empty or incomplete"},
    {message::closefailed, "{output}: cannot close: {REASON}; the table may not be saved in full: "
                           "{output} may be empty or incomplete"},
    {message::tablenotshown,
     "standard output: write error: {REASON}; the table could not be shown"},
    {message::stdoutisinput,
     "standard output: is {input} itself; the table was not shown, so that {input} is kept"},
    {message::stdoutindoubt, "standard output: may be {input}, which cannot be told: {REASON}; the "
                             "table was not shown"},
    {message::answerisinput,
     "standard output: is {input} itself; nothing was shown, so that {input} is kept"},
    {message::answerindoubt,
     "standard output: may be {input}, which cannot be told: {REASON}; nothing was shown"},
    {message::helpnotshown, "standard output: write error: {REASON}; the help could not be shown"},
    {message::versionnotshown,
     "standard output: write error: {REASON}; the version could not be shown"},
    {message::ignoredargument,
     "note: ignoring the argument '{ARG}': gradetable takes none; see {HELP}"},
    {message::ignoredfileargument, "note: ignoring '{ARG}': gradetable reads {input} in the "
                                   "current folder (in {FOLDER}); see {HELP}"},
    {message::outofmemory, "out of memory: the run was stopped, and the table may not be shown or "
                           "saved; close other programs"},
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
    {"columns", [] { return std::to_string(columns); }},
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
std::string quotedtext(const std::string& typed, bool wascut)
{
    bool cut = wascut || typed.size() > longestquote;
    std::string shown = escaped(typed.substr(0, longestquote), cut, "'\\");
    return cut ? shown + "..." : shown;
}

std::string quotedtyped(const problem& p)
{
    return quotedtext(p.typed, p.cut);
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

// The entries of the set, in order, a run of three or more as "2 to 5",
// after the noun that fits: "entry 2", "entries 1 and 2".
std::string entrylist(unsigned entryset)
{
    std::vector<int> set;
    for (int e = 0; e < entries; ++e)
        if ((entryset & (1U << e)) != 0)
            set.push_back(e + 1);
    auto size = static_cast<int>(set.size());
    if (size == 1)
        return "entry " + std::to_string(set.front());
    if (size >= 3 && set.back() - set.front() + 1 == size)
        return "entries " + std::to_string(set.front()) + " to " + std::to_string(set.back());
    std::vector<std::string> items(set.size());
    std::transform(set.begin(), set.end(), items.begin(), [](int e) { return std::to_string(e); });
    return "entries " + listed(items);
}

// The first entry of the set, from 1; 0 for none.
int firstentry(unsigned entryset)
{
    for (int e = 0; e < entries; ++e)
        if ((entryset & (1U << e)) != 0)
            return e + 1;
    return 0;
}

std::string reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

// What a fact that the problem does not hold shows: a mark that no fact
// makes, which the tests look for.
const char missing[] = "?";

std::string counted(long long count)
{
    return count > 0 ? std::to_string(count) : missing;
}

// The name in words of the character MARK holds.
std::string looksname(const problem& p)
{
    char32_t code = firstcharacter(p.mark).code;
    const lookalike* l = lookalikeof(code);
    if (l != nullptr)
        return l->name;
    return specialspace(code) ? "a special space" : missing;
}

struct fact {
    std::string_view name;
    std::string (*text)(const problem&);
};

const fact facts[] = {
    {"L", [](const problem& p) { return counted(p.line); }},
    {"C", [](const problem& p) { return counted(p.column); }},
    {"N", [](const problem& p) { return counted(p.count); }},
    {"N numbers",
     [](const problem& p) { return counted(p.count) + (p.count == 1 ? " number" : " numbers"); }},
    {"E", [](const problem& p) { return counted(firstentry(p.entryset)); }},
    {"ENTRIES", [](const problem& p) { return p.entryset != 0 ? entrylist(p.entryset) : missing; }},
    {"NUMBERS", [](const problem& p) { return p.count > 0 ? numbers(p) : missing; }},
    {"LARGEST", [](const problem& p) { return numbertext(p.value); }},
    {"SHOWN", [](const problem& p) { return numbertext(p.value); }},
    {"WORD", quotedtyped},
    {"POINTED", [](const problem& p) { return quotedtext(pointed(p.typed), p.cut); }},
    {"NAME", quotedname},
    {"TARGET", quotedtyped},
    {"KEY", quotedtyped},
    {"MARK", [](const problem& p) { return escaped(p.mark, false, "'\\"); }},
    {"LOOKS", looksname},
    {"ARG", quotedtyped},
    {"REASON", [](const problem& p) { return reason(p.error); }},
    {"FOLDER", [](const problem& p) { return escaped(p.folder, false, escapedinfolder); }},
    {"HELP", [](const problem& p) { return !p.command.empty() ? p.command : missing; }},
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
