// The number: the one scanner of a number's text, its one exact
// conversion, and the table's notation (number.h).
#include "number.h"

#include "gradetable.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <system_error>

namespace {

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

// The power of ten that makes the kept digits, read as an integer, the
// value: from where the point falls among the digits, and the exponent.
long long powerof(const decimal& d)
{
    long long point = d.point >= 0 ? d.point : d.digits;
    long long exponent = d.exponentnegative ? -d.exponentvalue : d.exponentvalue;
    return point - d.leadingzeros - d.keptcount + exponent;
}

// "DIGITSeP": the kept digits, a 1 after them for any dropped digit that was
// not zero (it rounds as the whole text does), and the power, written on
// after the kept digits.  Returns its end.
char* decimaltext(decimal& d)
{
    char* end = d.kept + d.keptcount;
    long long power = powerof(d);
    if (d.sticky) {
        *end++ = '1';
        --power;
    }
    *end++ = 'e';
    return std::to_chars(end, std::end(d.kept), std::clamp(power, -largestpower, largestpower)).ptr;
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
//
// The fewest decimals of a decimal of at most precision significant
// digits that a size between 0.0001 and a million reads back from, and its
// digits; -1 where none does.
int exactdecimals(double size, long long& digits)
{
    if (!(size >= 1e-4 && size < tenpower(precision)))
        return -1;
    double scale = 1;
    for (int decimals = 0;; ++decimals, scale *= 10) {
        double scaled = size * scale;
        if (scaled >= tenpower(precision))
            return -1;
        // The nearest integer, without the C maths library: below 2 to
        // the 52nd, where doubles are a unit apart, adding that and
        // taking it away again rounds to an integer, once.
        constexpr double units = 4503599627370496.0;
        digits = static_cast<long long>(scaled + units - units);
        if (static_cast<double>(digits) / scale == size)
            return decimals;
    }
}

// A sign where p holds one, and whether it is a minus.
const unsigned char* takesign(const unsigned char* p, bool& negative)
{
    if (*p != '+' && *p != '-')
        return p;
    negative = *p == '-';
    return p + 1;
}

}  // namespace

void restart(decimal& d)
{
    d.~decimal();
    ::new (&d) decimal;
}

const unsigned char* scannumber(const unsigned char* p, const unsigned char* end, decimal& d)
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

bool isnumber(const decimal& d)
{
    return d.digits != 0 && (!d.exponent || d.exponentdigits != 0);
}

outcome convert(decimal& d, double& value)
{
    outcome got = outcome::stored;
    value = 0;
    if (d.leadingzeros >= 0 && !convertexactly(d, value)) {
        char* end = decimaltext(d);
        if (std::from_chars(d.kept, end, value).ec == std::errc::result_out_of_range) {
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

char* putnumber(char* first, char* last, double value)
{
    // A NaN that the sums make (infinities of both signs) has the sign bit
    // set on x86-64 and not on ARM: each is written as x86-64 writes it.
    if (std::isnan(value))
        return std::copy_n("-nan", 4, first);
    double size = std::fabs(value);
    if (size == 0)
        return putdigits(first, std::signbit(value), 0, 0);
    long long digits = 0;
    int decimals = exactdecimals(size, digits);
    if (decimals >= 0)
        return putdigits(first, value < 0, digits, decimals);
    return std::to_chars(first, last, value, std::chars_format::general, precision).ptr;
}

bool writtenwhole(double value)
{
    long long digits = 0;
    if (value == 0 || exactdecimals(std::fabs(value), digits) >= 0)
        return true;
    char text[numberwidth];
    char* end = putnumber(text, text + sizeof text, value);
    double back = 0;
    std::from_chars(text, end, back);
    return back == value;
}

std::string numbertext(double value)
{
    char text[numberwidth];
    return {text, putnumber(text, text + sizeof text, value)};
}
