// The scanner: what formatted extraction of a double (operator>> in the
// classic locale) passes over as white space, counting the lines, and
// takes as a number; the number's exact value; and the notation the table
// writes a value in.  The pass and the diagnosis both read the file with
// this one scanner and this one conversion, so that their grammars, their
// lines and their values cannot drift apart.
#ifndef GRADETABLE_NUMBER_H
#define GRADETABLE_NUMBER_H

#include "gradetable.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <string>

// ---- White space, which extraction passes over before a number.  The
// bytes' classes: LF and CR, which end lines, apart from the other blanks.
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

// Skips white space from p, up to the first byte that is none, which the
// NUL after the bytes always is, so that the loop needs no bounds test.
// At each line end, LF or CR, it asks atbreak(p), which counts the line as
// the caller counts them and says whether to pass it; where it does not,
// p is that line end.
template <typename Atbreak>
inline const unsigned char* skipblanks(const unsigned char* p, Atbreak atbreak)
{
    for (;;) {
        while (spaces.of[*p] == blank)
            ++p;
        // By the byte, not its class, and each line end apart, so that
        // atbreak's own test of which it is folds away and the loop above
        // keeps nothing but the byte (bench/run measures it).
        if (*p == '\n') {  // NOLINT(bugprone-branch-clone): apart on purpose
            if (!atbreak(p))
                return p;
        } else if (*p == '\r') {
            if (!atbreak(p))
                return p;
        } else {
            return p;
        }
        ++p;
    }
}

// Where the byte at offset stands, on a line that began at linestart.
constexpr spot spotat(long long line, long long linestart, long long offset)
{
    return {line, offset - linestart + 1, offset};
}

// ---- The number.  It keeps at most this many significant digits, and a mark that a
// dropped one was not zero.  The exact value of a double, or of a point
// halfway between two, has at most 767 significant digits, so no such point
// lies between the kept text and the whole one: both round alike.
constexpr int keptdigits = 800;
// An exponent this large already takes any kept digits past the range of a
// double; larger ones are held at it, and so is the power of ten that
// goes to the conversion.
constexpr long long largestexponent = 1000000000000000;  // 1e15
constexpr long long largestpower = 100000;

// Where the scan of a number's text stands, so that a text cut by the end
// of a block goes on in the next.
enum class phase : unsigned char { sign, mantissa, exponentsign, exponent, done };

// A number's text, as much of it as fixes its value: 0.DIGITS times ten
// to the power of where the point falls among them, plus the exponent.
struct decimal {
    phase at = phase::sign;
    bool negative = false;
    long long digits = 0;         // of the mantissa, leading zeros too
    long long leadingzeros = -1;  // zeros before the first digit that is not; -1 while all are
    long long point = -1;         // how many come before the point
    // Significant digits, from the first that is not zero, and room after
    // them for the rest of the text that convert gives the conversion.
    char kept[keptdigits + 1 + 1 + 20];
    int keptcount = 0;
    bool sticky = false;    // a dropped digit was not zero
    bool exponent = false;  // an 'e' was taken
    bool exponentnegative = false;
    long long exponentdigits = 0;
    long long exponentvalue = 0;  // held at largestexponent
};

// A decimal made anew in place, for one that lives in static storage:
// its kept digits are too many for the stack.
inline void restart(decimal& d)
{
    d.~decimal();
    ::new (&d) decimal;
}

// Takes what formatted extraction takes as a number, from p: a sign,
// digits with at most one point, then an exponent once a digit has been
// seen.  It reads no further than end, and *end is a byte that no number
// holds (the NUL after a block, a blank), so that its loops need no
// bounds test.  Returns the first byte it did not take: end where the
// text may go on after it, which a later call with the same d takes on.
// The text taken may still not be a number ("-", ".", "1e").
const unsigned char* scannumber(const unsigned char* p, const unsigned char* end, decimal& d);
bool isnumber(const decimal& d);  // the text taken is a number

// What reading a number did: it took nothing (the file ended, or a read
// failed), stored a number, found no number, or one too large.
enum class outcome { nothing, stored, nonumber, toolarge };

// The value of a number's whole text, rounded once (below).
outcome convert(decimal& d, double& value);

// A value in the table's notation, between first and last; its end.
char* putnumber(char* first, char* last, double value);
std::string numbertext(double value);  // the same, as a string
bool writtenwhole(double value);       // whether that text reads back as the value

// ---- The scanner and the conversion's short way, defined here so that the
// pass's loop over the numbers inlines them, as it did when they were its
// own.

// A sign where p holds one, and whether it is a minus.
inline const unsigned char* takesign(const unsigned char* p, bool& negative)
{
    if (*p != '+' && *p != '-')
        return p;
    negative = *p == '-';
    return p + 1;
}

// A run of mantissa digits, [first, last).
inline void adddigits(decimal& d, const unsigned char* first, const unsigned char* last)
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

inline const unsigned char* scannumber(const unsigned char* p, const unsigned char* end, decimal& d)
{
    switch (d.at) {
    case phase::sign:
        if (p == end)
            return p;
        p = takesign(p, d.negative);
        d.at = phase::mantissa;
        [[fallthrough]];
    case phase::mantissa:
        for (;;) {
            const unsigned char* run = p;
            while (isdigitbyte(*p))
                ++p;
            adddigits(d, run, p);
            if (p == end)
                return p;
            if (*p != '.' || d.point >= 0)
                break;
            d.point = d.digits;
            ++p;
        }
        if ((*p != 'e' && *p != 'E') || d.digits == 0) {
            d.at = phase::done;
            return p;
        }
        d.exponent = true;
        ++p;
        d.at = phase::exponentsign;
        [[fallthrough]];
    case phase::exponentsign:
        if (p == end)
            return p;
        p = takesign(p, d.exponentnegative);
        d.at = phase::exponent;
        [[fallthrough]];
    case phase::exponent: {
        const unsigned char* first = p;
        for (; isdigitbyte(*p); ++p)
            if (d.exponentvalue < largestexponent)
                d.exponentvalue = d.exponentvalue * 10 + (*p - '0');
        d.exponentdigits += p - first;
        if (p != end)
            d.at = phase::done;
        return p;
    }
    case phase::done:
        break;
    }
    return p;
}

inline bool isnumber(const decimal& d)
{
    return d.digits != 0 && (!d.exponent || d.exponentdigits != 0);
}

// The power of ten that makes the kept digits, read as an integer, the
// value: from where the point falls among the digits, and the exponent.
inline long long powerof(const decimal& d)
{
    long long point = d.point >= 0 ? d.point : d.digits;
    long long exponent = d.exponentnegative ? -d.exponentvalue : d.exponentvalue;
    return point - d.leadingzeros - d.keptcount + exponent;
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

inline bool convertexactly(const decimal& d, double& value)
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

// The value of a number's whole text, rounded once.  Where it is too large
// for a double, formatted extraction stores the largest double of its sign
// and fails; where it is too small, it stores 0 of its sign.  A short
// number's in one exact operation, any other's by the general conversion.
outcome convertinfull(decimal& d, double& value);
inline outcome convert(decimal& d, double& value)
{
    outcome got = outcome::stored;
    value = 0;
    if (d.leadingzeros >= 0 && !convertexactly(d, value))
        got = convertinfull(d, value);
    if (d.negative)
        value = -value;
    return got;
}

#endif
