// The file read again, through one window of its own, and the words in it
// as formatted extraction reads them (window.h).
#include "window.h"

#include "files.h"
#include "messages.h"
#include "number.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

// Made the first time it is needed, not on the stack nor among the
// program's static data, so that a clean run neither touches nor reserves
// it; where it cannot be had, the file is not read again.
unsigned char* lookbytes()
{
    // And the NUL after the last byte read, which ends every scan.
    static std::unique_ptr<unsigned char[]> made(new (std::nothrow) unsigned char[lookedat + 1]);
    return made.get();
}

long long stepsleft = 0;
long long ranoutat = 0;  // the line where the steps ran out

// Set where the window's room could not be had.
bool noroom = false;

// To an offset of the file, which may lie past 2 GiB.
bool seekto(std::FILE* file, long long offset)
{
#ifdef _WIN32
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// Whether the file holds more than white space after the bytes read:
// after a full window, whether there is anything the window could not
// hold.  Each byte looked at is a step; where they run out, it may.
bool goeson(const window& w)
{
    for (int c; (c = std::fgetc(w.file)) != EOF;) {
        if (--stepsleft < 0)
            return true;  // as far as can be told
        auto byte = static_cast<unsigned char>(c);
        if (textbytes(&byte, 1) == 0)
            return false;
        if (!spacebyte(c))
            return true;
    }
    return false;
}

}  // namespace

char linebreak = '\n';

void startlooking(long long steps)
{
    stepsleft = steps;
    ranoutat = 0;
    noroom = false;
    linebreak = '\n';
}

bool roomlacked()
{
    return noroom;
}

long long stepsranout()
{
    return ranoutat;
}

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

// Whether byte i of the window is there, reading on for it.  Windows
// programs end a text file at a Ctrl-Z, and so does the reader there.
namespace {

// has() where byte i is not read yet, or the steps run out.
[[gnu::noinline]] bool readon(window& w, std::size_t i)
{
    if (--stepsleft < 0) {
        if (ranoutat == 0)
            ranoutat = w.line;
        w.full = true;
        w.file = nullptr;
        return false;
    }
    while (i >= w.size && w.file != nullptr) {
        std::size_t want = std::min(chunk, lookedat - w.size);
        std::size_t got = want != 0 ? std::fread(w.data + w.size, 1, want, w.file) : 0;
        std::size_t text = textbytes(w.data + w.size, got);
        if (text < got) {
            got = text;
            want = got + 1;
        }
        w.size += got;
        w.data[w.size] = 0;
        w.full = want == 0 && goeson(w);
        if (got < want || want == 0)
            w.file = nullptr;
    }
    return i < w.size;
}

}  // namespace

bool has(window& w, std::size_t i)
{
    if (i < w.size && stepsleft > 0) {
        --stepsleft;
        return true;
    }
    return readon(w, i);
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

// Skips white space from i, and the line breaks in it where acrosslines,
// counting the lines it passes; returns where the next word starts, or
// the line break that ends the line.
std::size_t skipspace(window& w, std::size_t i, bool acrosslines)
{
    while (has(w, i)) {
        const unsigned char* first = w.data + i;
        const unsigned char* end = skipblanks(first, [&w, acrosslines](const unsigned char* at) {
            if (*at != static_cast<unsigned char>(linebreak))
                return true;  // a blank where the other ends lines
            if (!acrosslines)
                return false;
            ++w.line;
            w.linestart = w.from + (at + 1 - w.data);
            return true;
        });
        i += static_cast<std::size_t>(end - first);
        // A step for each byte looked at, as has() counts one for each
        // byte it is asked for: it has counted the first, and counts the
        // one at w.size when it is asked for it next.
        stepsleft -= (end - first) - (i == w.size ? 1 : 0);
        if (i < w.size)
            break;  // at a word, or at the line break not to be passed
    }
    return i;
}

std::size_t wordend(window& w, std::size_t i)
{
    while (has(w, i) && !spacebyte(byteat(w, i))) {
        ++i;
        // Through the bytes already read, a step for each, as has() counts
        // one; has() itself is asked where they end or the steps do.
        for (; i < w.size && stepsleft > 0 && !spacebyte(w.data[i]); ++i)
            --stepsleft;
    }
    return i;
}

spot spotof(const window& w, std::size_t i)
{
    return spotat(w.line, w.linestart, w.from + static_cast<long long>(i));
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

std::string_view readhead(std::FILE* file, std::size_t size)
{
    window w = readagain(file, 0, 1, 0);
    has(w, std::min(size, lookedat) - 1);
    return bytes(w, 0, w.size);
}

// The bytes of the mark at the window's start, if it is there.
std::size_t markbytes(window& w)
{
    has(w, utf8mark.size() - 1);
    return markbytes(bytes(w, 0, w.size));
}

namespace {

// The number at p, as extraction takes it; converted where its value is
// asked for, or else only where it may be too large for a double, which is
// told either way: below 10 to the power of its digits and their power, it
// cannot be.
template <bool values> piece scanat(std::string_view w, std::size_t p)
{
    static decimal d;
    restart(d);
    const auto* first = reinterpret_cast<const unsigned char*>(w.data());
    const unsigned char* end = scannumber(first + p, first + w.size(), d);
    piece n{static_cast<std::size_t>(end - first), isnumber(d), d.exponent, d.digits != 0};
    bool maybelarge = d.keptcount + powerof(d) > std::numeric_limits<double>::max_exponent10;
    if (n.number && (values || maybelarge))
        n.toolarge = convert(d, n.value) == outcome::toolarge;
    return n;
}

// The numbers from a word's start, with the first values where asked for.
template <bool values> wordread wordof(std::string_view w)
{
    wordread r;
    std::size_t p = 0;
    while (p < w.size()) {
        piece n = scanat<values>(w, p);
        if (!n.number)
            break;
        if (n.toolarge) {
            r.toolarge = true;
            r.toolargeend = n.end;
            break;
        }
        if (values && r.numbers < listedvalues)
            r.values[r.numbers] = n.value;
        ++r.numbers;
        p = n.end;
    }
    r.rest = p;
    return r;
}

}  // namespace

piece numberat(std::string_view w, std::size_t p)
{
    return scanat<true>(w, p);
}

wordread readword(std::string_view w)
{
    return wordof<true>(w);
}

wordread countword(std::string_view w)
{
    return wordof<false>(w);
}

bool joinedword(const wordread& r, std::size_t size)
{
    return r.numbers > 1 && r.rest == size;
}

bool startsnumber(std::string_view w)
{
    return numberat(w, 0).digits;
}

// The number that stands at a spot, as typed.
std::string_view numbertextat(window& w)
{
    has(w, longestquote);
    std::string_view text = bytes(w, 0, w.size);
    return text.substr(0, numberat(text, 0).end);
}
