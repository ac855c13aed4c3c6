// The scanner's general conversion and the table's notation; the scanner
// itself, and the conversion's short way, are inline in number.h.
#include "number.h"

#include "gradetable.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <system_error>

namespace {

// A double from text, and text from a double with so many significant
// digits, %g's notation: the C++ library's conversions where it has them
// for floating point; else, as libc++ before 17 has none, the C library's,
// which read and write the same in the C locale that the program never
// leaves.  false where the text is a number too large or too small for a
// double.
#ifdef __cpp_lib_to_chars
bool readdouble(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value).ec != std::errc::result_out_of_range;
}

char* writedouble(char* first, char* last, double value, int digits)
{
    return std::to_chars(first, last, value, std::chars_format::general, digits).ptr;
}
#else
bool readdouble(const char* first, const char* last, double& value)
{
    char text[keptdigits + 32];
    auto size = std::min<std::size_t>(static_cast<std::size_t>(last - first), sizeof text - 1);
    std::copy_n(first, size, text);
    text[size] = 0;
    errno = 0;
    double read = std::strtod(text, nullptr);
    // A result out of range is infinite or zero; a subnormal one stands.
    bool inrange = errno != ERANGE || (read != 0 && !std::isinf(read));
    if (inrange)
        value = read;
    return inrange;
}

char* writedouble(char* out, const char* last, double value, int digits)
{
    char written[32];
    int size = std::snprintf(written, sizeof written, "%.*g", digits, value);
    auto count = std::min<std::ptrdiff_t>(std::clamp(size, 0, 31), last - out);
    return std::copy_n(written, count, out);
}
#endif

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

}  // namespace

outcome convertinfull(decimal& d, double& value)
{
    char* end = decimaltext(d);
    if (readdouble(d.kept, end, value))
        return outcome::stored;
    // The value is 0.DIGITS times ten to this: at least 1 if it is
    // positive, so too large; below 1 otherwise, so too small.
    bool toolarge = powerof(d) + d.keptcount > 0;
    value = toolarge ? std::numeric_limits<double>::max() : 0;
    return toolarge ? outcome::toolarge : outcome::stored;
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
    return writedouble(first, last, value, precision);
}

bool writtenwhole(double value)
{
    long long digits = 0;
    if (value == 0 || exactdecimals(std::fabs(value), digits) >= 0)
        return true;
    char text[numberwidth];
    char* end = putnumber(text, text + sizeof text, value);
    double back = 0;
    readdouble(text, end, back);
    return back == value;
}

std::string numbertext(double value)
{
    char text[numberwidth];
    return {text, putnumber(text, text + sizeof text, value)};
}
