// The number: what formatted extraction of a double (operator>> in the
// classic locale) takes as one, its exact value, and the notation the
// table writes a value in.  The pass and the diagnosis both read numbers
// with this one scanner and this one conversion, so that their grammars
// and their values cannot drift apart.
#ifndef GRADETABLE_NUMBER_H
#define GRADETABLE_NUMBER_H

#include <string>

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
void restart(decimal& d);

// Takes what formatted extraction takes as a number, from p: a sign,
// digits with at most one point, then an exponent once a digit has been
// seen.  It reads no further than end, and *end is a byte that no number
// holds (the NUL after a block, a blank), so that its loops need no
// bounds test.  Returns the first byte it did not take: end where the
// text may go on after it, which a later call with the same d takes on.
// The text taken may still not be a number ("-", ".", "1e").
const unsigned char* scannumber(const unsigned char* p, const unsigned char* end, decimal& d);
bool isnumber(const decimal& d);

// What reading a number did: it took nothing (the file ended, or a read
// failed), stored a number, found no number, or one too large.
enum class outcome { nothing, stored, nonumber, toolarge };

// The value of a number's whole text, rounded once.  Where it is too large
// for a double, formatted extraction stores the largest double of its sign
// and fails; where it is too small, it stores 0 of its sign.
outcome convert(decimal& d, double& value);

// A value in the table's notation, between first and last; its end.
char* putnumber(char* first, char* last, double value);
std::string numbertext(double value);  // the same, as a string
bool writtenwhole(double value);       // whether that text reads back as the value

#endif
