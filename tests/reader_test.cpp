// The reader: each row is the content of "input.txt" and what readentries
// makes of it.  Markers here are the ones written after each pass; readfile
// writes one more before it starts.  A newcomer's case is a row of
// readcases.
#include "rowname.h"
#include "rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

// The example's 25 numbers on one line of 70 characters, with no line break at the end. The row
// "file ends inside the fifth entry" cuts the last three characters, " 65", off it: 67 remain, so
// the place expected for the end of the file is 1:68, one column past the last byte. A change of
// the text changes that column too.
const std::string exampleonline =
    "1 90 80 70 60 2 85 75 65 55 3 100 90 80 70 4 70 60 50 40 5 95 85 75 65";
// What reading the example must store, a key and four grades a row. Objects of one source file are
// initialised from top to bottom, so this has to stand above readcases, whose initialiser reads it
// directly and through examplewith. A change here has to go together with exampleonline and with
// the rows that cut pieces out of the example's text.
const cells examplecells = {{1, 90, 80, 70, 60},
                            {2, 85, 75, 65, 55},
                            {3, 100, 90, 80, 70},
                            {4, 70, 60, 50, 40},
                            {5, 95, 85, 75, 65}};
// What a row expects in the cell of a number too large for a double: 1e400 is stored as this value
// and -1e999 as its negative, not as an infinity. The messages print the same value with six
// digits, as 1.79769e+308.
const double largest = std::numeric_limits<double>::max();

// A message that quotes bytes that are no UTF-8: as \xHH, or on Windows
// as its ANSI code page shows them, as Notepad does: Windows-1252 here, as
// under Wine and on Western systems.
const char* ansi(const char* escaped, const char* shown)
{
#ifdef _WIN32
    return shown;
#else
    (void)shown;
    // Here each byte that is no UTF-8 is expected as an escape, '85\xbc' where Windows shows
    // '85¼'. The rows write these texts as raw strings, so the backslash and the two digits after
    // the x are characters of the expected message and not a byte.
    return escaped;
#endif
}

// The first `kept` rows of the example, then `after`.
cells examplewith(std::size_t kept, const cells& after)
{
    // kept must not exceed the example's five rows, since the range would run past the vector's
    // end; the rows pass 0 to 5. The cast is there because iterators are advanced by a signed
    // difference while kept is unsigned. With 0 nothing of the example is kept and the result is
    // after alone.
    cells joined(examplecells.begin(), examplecells.begin() + static_cast<std::ptrdiff_t>(kept));
    // after follows the kept rows without a gap, so its first row is expected in table row kept,
    // counted from 0. examplewith(4, {{5, 95, 85, 75}}) keeps keys 1 to 4 and puts a short fifth
    // row behind them; with 5 the added row is the sixth of the table, the one a row's name calls
    // the summary row.
    joined.insert(joined.end(), after.begin(), after.end());
    return joined;
}

// Decimal digits of exact integers, to write the points where rounding
// turns in full.
std::string times(const std::string& digits, std::uint64_t factor)
{
    // Collects the product from its last digit to its first, as in multiplication on paper.
    // times("25", 12): 5 times 12 is 60, digit 0 and carry 6; 2 times 12 plus 6 is 30, digit 0 and
    // carry 3; the carry left over gives the 3 of "300". An empty string gives an empty product.
    std::string product;
    // Holds what has still to be added at the next higher place. It stays below factor, so the sum
    // for one digit stays below ten times factor: factor may be at most about 1.8 times 10^18
    // before 64 bits overflow. The callers keep to that with at most 2^60, about 1.15 times 10^18.
    std::uint64_t carry = 0;
    // Goes from the last character to the first because a carry moves towards the higher places,
    // and those stand at the front of the string.
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        // Subtracting '0' gives a digit's value for '0' to '9' alone, so digits must hold no sign,
        // point or blank. The cast makes the product 64 bits wide without mixing signed and
        // unsigned. The old carry is part of the sum, which is why this adds to carry instead of
        // replacing it.
        carry += static_cast<std::uint64_t>(*d - '0') * factor;
        // The last digit of the sum is final for this place and goes in front of the digits
        // already found. Each insertion at the front shifts the whole string, a cost that grows
        // with the square of the length; the longest number built this way, 5^1075, has 752
        // digits.
        product.insert(product.begin(), static_cast<char>('0' + carry % 10));
        // Drops the digit just written; the rest counts at the next place. Of a sum of 60, the 0
        // is written and 6 is carried.
        carry /= 10;
    }
    // After the first digit of the number the carry may still have several digits of its own,
    // because factor does: times("9", 25) writes 5 and is left with 22, which this loop writes as
    // 2 and 2 for "225". A carry of 0 writes nothing, so no zero is put in front.
    for (; carry != 0; carry /= 10)
        product.insert(product.begin(), static_cast<char>('0' + carry % 10));
    // Free of leading zeros as long as digits starts with none and factor is not 0; with 0 the
    // result would be as many zeros as digits has characters.
    return product;
}

// base to the exponent, a step of as many factors at a time as fit in 60
// bits, so that every test process does not spend long on it.
std::string power(std::uint64_t base, int exponent)
{
    // Kept equal to base to the power factors through the loop below. base must lie between 2 and
    // 2^60: with 1 the step would never grow past the limit, with 0 the limit would divide by
    // zero, and with a larger one factors would stay 0 and the loop over exponent would not move
    // on.
    std::uint64_t step = 1;
    // How many times base went into step, and so how much of exponent one call of times uses up:
    // 25 for base 5, since 5^26 is above 2^60, and 60 for base 2.
    int factors = 0;
    // The limit is divided by base before step is multiplied, so step ends at 2^60 or below and no
    // product above it is ever formed. times relies on this bound: it needs room in 64 bits for
    // ten times its factor, and ten times 2^60 fits where ten times 2^62 would not.
    while (step <= (std::uint64_t{1} << 60) / base) {
        // step and factors must change together, or the loops below would take the wrong amount
        // off exponent. For base 5 the last value is 5^25, which is 298023223876953125.
        step *= base;
        ++factors;
    }
    // The empty product, so that an exponent of 0 gives "1". A start at "0" or at an empty string
    // would stay so through the multiplications.
    std::string digits = "1";
    // Whole steps first. 5^1075 takes 43 of them at 25 factors each, with nothing left over, and
    // 2^970 takes 16 at 60 factors each, which leaves an exponent of 10.
    for (; exponent >= factors; exponent -= factors)
        digits = times(digits, step);
    // What is left is smaller than one step and is multiplied in one factor at a time: ten
    // doublings for 2^970, no turn at all for 5^1075. A negative exponent would pass both loops
    // and give "1", so callers keep it at 0 or above.
    for (; exponent > 0; --exponent)
        digits = times(digits, base);
    // Exact to the last digit, where a double would round to 53 bits and miss the halfway points
    // that the rows are about.
    return digits;
}

// 2^-1075, halfway between 0 and the least denormal: 5^1075 times 10^-1075.
const std::string leasthalfway = power(5, 1075);
// Halfway between the largest double, (2^53 - 1) 2^971, and 2^1024.
const std::string largesthalfway = times(power(2, 970), (std::uint64_t{1} << 54) - 1);
// Exactly 10^-900 below the halfway point: the last digit goes down by one and 900 nines follow
// the point. That digit must not be 0, as '0' minus 1 is no digit; the number ends in 2, so the
// integer part here ends in 1. Without the cast to char the difference would be an int, which
// cannot be added to a string. Its row expects the largest double, while the halfway point itself
// is expected to be out of range.
const std::string belowlargesthalfway = largesthalfway.substr(0, largesthalfway.size() - 1) +
                                        static_cast<char>(largesthalfway.back() - 1) + "." +
                                        std::string(900, '9');
// Padding that pushes the deciding digit 1000 places away, or makes a number long without changing
// its value. The exponents in the rows are worked out from this length: "0." + zeros + "15e1001"
// has its last digit at the 1002nd decimal, and moving the point by 1001 places gives 1.5. A
// change of the length needs those exponents changed too.
const std::string zeros(1000, '0');

// ASCII text as UTF-16 saves it: each byte with a NUL after it
// (little-endian) or before it (big-endian).
std::string utf16(const std::string& text, bool littleendian)
{
    // Twice as long as text when done. No byte order mark is added: the rows that want one put
    // \xff\xfe or \xfe\xff in front themselves. text must be ASCII, since a byte above 0x7F of
    // UTF-8 is no character of its own and would give a wrong unit.
    std::string units;
    // The braces make a string of exactly two bytes, the NUL included; a literal such as "\0"
    // converted to a string would end before its NUL. In little-endian order a file of "1 90"
    // starts with the digit, so such a row expects 1 stored and the stop at column 2; in
    // big-endian order it starts with a NUL, and the row expects nothing stored and the message at
    // column 1.
    for (char c : text)
        units += littleendian ? std::string{c, '\0'} : std::string{'\0', c};
    // The lengths matter to the rows about the first 32 bytes: 15 characters make 30 bytes, so the
    // x of "1 2 3 4 5 6 7 x" lies within them, while 17 characters make 34 bytes, so the x after
    // the 8 lies past them.
    return units;
}

// A number far longer than the digits the reader keeps, as the first grade
// of the only entry: it must hold what converting the whole text gives.
readcase longnumber(const char* name, const std::string& text, double value, bool rounded = false)
{
    // The leading "1 " puts the number at column 3. One whole entry is stored, so one fewentries
    // is expected, and two passes: one for the entry and one for the line break that ends the
    // file. text may carry its own sign and exponent; value is the double that correct rounding of
    // the whole text gives.
    readcase c{
        name, "1 " + text + " 3 4 5\n", 2, {{1, value, 3, 4, 5}}, {{message::fewentries, 0, 0}}};
    // The note comes behind fewentries because the problems are compared in order. The caller sets
    // rounded where the table is expected to drop digits, as for 9007199254740992; 1.5, 15 and
    // 100000 are passed without it. The finding gets no text, so the row pins its kind and place
    // and no exact wording.
    if (rounded)
        c.problems.emplace_back(message::gradenote, 1, 3);  // the table shows six digits of it
    return c;
}

// The same, too large: it stops reading at once.  shown is the line
// that names it.
readcase outofrange(const char* name, const std::string& text, const char* shown)
{
    // The number stands in the key's place, so both messages point to 1:1. The first cell is
    // expected to hold the largest double and nothing after it is stored, although 2 3 4 5 follow,
    // and one pass is counted. text must be positive, because the cell's sign is fixed here; a
    // negative number needs a row written out, as -1e999 has.
    return {name,
            text + " 2 3 4 5\n",
            1,
            {{largest}},
            {{message::outofrange, 1, 1, shown}, {message::stoppedafter, 1, 1}}};
}

// A word in the first grade's place of a line, "1 WORD 80 70 60", and in
// the key's, "WORD 90 80 70 60": what the pass stored, the message on it,
// whole where shown is given, and the column where reading stopped.
readcase asgrade(const char* name, const std::string& word, const cells& stored, message kind,
                 const char* shown, long long stop)
{
    // The word starts at column 3, where its message is expected; stop is where reading gave up,
    // which lies further right when the word begins with a number. For "85pts" the 85 at columns 3
    // and 4 is read, so stored is {{1, 85}} and stop is 5; for "absent" stored is {{1}} and stop
    // is 3. An empty shown leaves the wording to the pattern that the test checks.
    return {name,
            "1 " + word + " 80 70 60\n",
            1,
            stored,
            {{kind, 1, 3, shown}, {message::stopped, 1, stop}}};
}

// The same for a word at column 1, with four grades behind it. For "12,345" the 12 is read before
// the comma, so stored is {{12}} and stop is 3, while the message still points to the word's start
// at 1:1.
readcase askey(const char* name, const std::string& word, const cells& stored, message kind,
               const char* shown, long long stop)
{
    // Which line closes the report depends on whether anything was stored: with no cell filled it
    // is nothingread, which has no place and is written 0, 0, otherwise it is stopped at stop.
    // Callers with an empty stored still pass a stop, and it is not used.
    finding closing =
        stored.empty() ? finding{message::nothingread, 0, 0} : finding{message::stopped, 1, stop};
    // The closing line stands last because the test compares the messages in order. One pass is
    // expected whether a part of the word was read as a number or not.
    return {name, word + " 90 80 70 60\n", 1, stored, {{kind, 1, 1, shown}, closing}};
}

// "1.2.3" and the rest of its word: two numbers read from the word's start
// (1.2 and 0.3), then what the rest makes of it.
readcase aftertwonumbers(const char* name, const std::string& rest, message kind, const char* shown)
{
    // "1.2.3" takes columns 1 to 5, so reading stops at column 6, where rest begins. The second
    // point cannot belong to 1.2 and starts a number of its own, .3, stored as 0.3. rest must
    // begin with a character that cannot continue a number, or the stored values and the column
    // would be different: the rows begin it with a letter, a comma or a semicolon.
    return {name, "1.2.3" + rest, 1, {{1.2, 0.3}}, {{kind, 1, 1, shown}, {message::stopped, 1, 6}}};
}

}  // namespace

const std::vector<readcase> readcases = {
    {"final line break makes one more pass", example, 6, examplecells, {}},
    {"no final line break", example.substr(0, example.size() - 1), 5, examplecells, {}},
    {"line breaks carry no meaning",
     "1 90 80 70 60 2 85 75 65 55\n3 100 90 80 70\n4 70 60\n50 40 5 95 85 75 65\n",
     6,
     examplecells,
     {}},
    {"windows line breaks",
     "1 90 80 70 60\r\n2 85 75 65 55\r\n3 100 90 80 70\r\n"
     "4 70 60 50 40\r\n5 95 85 75 65\r\n",
     6,
     examplecells,
     {}},
    {"byte order mark is skipped", "\xEF\xBB\xBF" + example, 6, examplecells, {}},
    {"columns count after the byte order mark",
     "\xEF\xBB\xBFx",
     1,
     {},
     {{message::wordforkey, 1, 1}, {message::nothingread, 0, 0}}},
    {"byte order mark alone", "\xEF\xBB\xBF", 0, {}, {{message::noentries, 0, 0}}},
    {"half a byte order mark is content",
     "\xEF\xBB",
     1,
     {},
     {{message::wordforkey, 1, 1,
       ansi(
           R"(input.txt:1:1: '\xef\xbb' is not a number: a key is a number, such as a student number, not a name)",
           R"(input.txt:1:1: 'ï»' is not a number: a key is a number, such as a student number, not a name)")},
      {message::nothingread, 0, 0}}},
    {"empty file", "", 0, {}, {{message::noentries, 0, 0}}},
    {"white space only", " \n\t\n", 1, {}, {{message::noentries, 0, 0}}},
    // A heading line above the numbers; the hint needs line 1 to hold no
    // number and the next line that holds anything to start with one.
    {"a heading line above the numbers",
     "Nr Name Math English Art Music\n" + example,
     1,
     {},
     {{message::headingline, 1, 1}, {message::nothingread, 0, 0}}},
    {"a heading line, blank lines and a signed number after it",
     "  Key\tGrade\r\n\r\n\t-1 90 80 70 60\n",
     1,
     {},
     {{message::headingline, 1, 3}, {message::nothingread, 0, 0}}},
    {"a name as the first key, numbers after it on its line",
     "Anna 90 80 70 60\nBen 85 75 65 55\n",
     1,
     {},
     {{message::wordforkey, 1, 1}, {message::wordforkey, 2, 1}, {message::nothingread, 0, 0}}},
    {"a name where the second entry's key belongs",
     "1 90 80 70 60\nAnna 85 75 65 55\n",
     2,
     {{1, 90, 80, 70, 60}},
     {{message::wordforkey, 2, 1}, {message::stopped, 2, 1}}},
    {"words on line 1 and a word at the start of line 2 are no heading",
     "Name Math\nAnna 90 80 70 60\n",
     1,
     {},
     {{message::wordforkey, 1, 1}, {message::wordforkey, 2, 1}, {message::nothingread, 0, 0}}},
    // Above a line that starts with a name, line 1 is no heading however
    // it looks: a row with every grade left out or mistyped, or with its
    // grades missing, looks the same.
    {"a row of dashes for grades above a line of a name",
     "Anna - - - -\nBen 85 75 65 55\n",
     1,
     {},
     {{message::wordforkey, 1, 1}, {message::wordforkey, 2, 1}, {message::nothingread, 0, 0}}},
    {"a row of decimal commas above a line of a name",
     "Anna 1,3 2,7 1,0 2,3\nBen 2 1,7 3 2,0\n",
     1,
     {},
     {{message::wordforkey, 1, 1}, {message::wordforkey, 2, 1}, {message::nothingread, 0, 0}}},
    {"a name with no grades above a line of a name",
     "Anna Lena Maier\nTom 90 80\n",
     1,
     {},
     {{message::wordforkey, 1, 1}, {message::wordforkey, 2, 1}, {message::nothingread, 0, 0}}},
    {"a heading after a blank line is a heading",
     "\nNr Name\n1 90 80 70 60\n",
     1,
     {},
     {{message::headingline, 2, 1}, {message::nothingread, 0, 0}}},
    {"a title and then column headings are each named",
     "Class 5b grades\nNr Math English Art Music\n" + example,
     1,
     {},
     {{message::headingline, 1, 1,
       "input.txt:1:1: 'Class' is not a number: this line looks like a title or column "
       "headings; delete it"},
      {message::headingline, 2, 1},
      {message::nothingread, 0, 0}}},
    {"a title that starts with a digit",
     "1st term\n" + example,
     1,
     {{1}},
     {{message::headingline, 1, 1,
       "input.txt:1:1: '1st' is not a number: this line looks like a title or column headings; "
       "delete it"},
      {message::stopped, 1, 2}}},
    {"a title of a number and words",
     "2nd semester grades\n" + example,
     1,
     {{2}},
     {{message::headingline, 1, 1}, {message::stopped, 1, 2}}},
    {"more lines of words than titles and headings make are no headings",
     "A\nB\nC\nD\n" + example,
     1,
     {},
     {{message::wordforkey, 1, 1},
      {message::wordforkey, 2, 1},
      {message::wordforkey, 3, 1},
      {message::wordforkey, 4, 1},
      {message::nothingread, 0, 0}}},
    {"a typo in the first key is no title",
     "1a 90 80 70 60\n2 85 75 65 55\n",
     1,
     {{1}},
     {{message::notanumberafter, 1, 1}, {message::stopped, 1, 2}}},
    // Something stuck to a number: the character that ends it is named.
    {"a percent sign after a grade",
     "1 85% 80 70 60\n",
     1,
     {{1, 85}},
     {{message::notanumberafter, 1, 3,
       "input.txt:1:3: '85%' is not a number: delete the '%' after 85"},
      {message::stopped, 1, 5}}},
    {"a time",
     "1 8:30 80 70 60\n",
     1,
     {{1, 8}},
     {{message::notanumber, 1, 3,
       "input.txt:1:3: '8:30' is not a number: a key or a grade is a number, such as 85 or 85.5"},
      {message::stopped, 1, 4}}},
    // A total below ten, a half perhaps, is no count of points out of it.
    {"a fraction",
     "1 1/2 80 70 60\n",
     1,
     {{1, 1}},
     {{message::notanumber, 1, 3}, {message::stopped, 1, 4}}},
    {"a character of several bytes is named whole",
     "1 85\xe2\x82\xac 80\n",
     1,
     {{1, 85}},
     {{message::notanumberafter, 1, 3,
       "input.txt:1:3: '85€' is not a number: delete the '€' after 85"},
      {message::stopped, 1, 5}}},
    {"a quote after a number shows as typed",
     "1 85' 80\n",
     1,
     {{1, 85}},
     {{message::notanumberafter, 1, 3,
       R"(input.txt:1:3: '85'' is not a number: delete the ''' after 85)"},
      {message::stopped, 1, 5}}},
    {"letter grades",
     "1 A B+ C A\n",
     1,
     {{1}},
     {{message::wordforgrade, 1, 3}, {message::stopped, 1, 3}}},
    {"a word where the last grade of the last entry belongs",
     example.substr(0, example.rfind("65")) + "x\n",
     5,
     examplewith(4, {{5, 95, 85, 75}}),
     {{message::missinggrade, 5, 12}, {message::stopped, 5, 12}}},
    {"letter for the third number of the second line",
     "1 90 80 70 60\n2 85 x 65 55\n3 100 90 80 70\n",
     2,
     {{1, 90, 80, 70, 60}, {2, 85}},
     {{message::missinggrade, 2, 6}, {message::stopped, 2, 6}}},
    {"fractions and exponents",
     example.substr(0, example.rfind("5 95")) + "5 85.5 9.25e1 -0.5 1E-3\n",
     6,
     examplewith(4, {{5, 85.5, 92.5, -0.5, 0.001}}),
     {}},
    {"signs, points and leading zeros",
     "+5 -0 .5 5. 007\n1.e2 -.25e+1 1e-400 0e999 4.9e-324",
     2,
     {{5, -0.0, 0.5, 5, 7}, {100, -2.5, 0, 0, 4.9e-324}},
     {{message::fewentries, 0, 0}}},
    {"sixth entry goes to the summary row",
     example + "6 1 2 3 4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {{message::surplusentries, 6, 1}}},
    {"seventh entry is not read",
     example + "6 1 2 3 4\n7 1 2 3 4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {{message::surplusentries, 6, 1}}},
    {"text after the fifth entry is quoted",
     example + "\n  end",
     6,
     examplecells,
     {{message::surplustext, 7, 3}}},
    {"letter after the fifth entry",
     example + "O\n",
     6,
     examplecells,
     {{message::surplustext, 6, 1}}},
    {"nul padding after the fifth entry",
     example + std::string(100, '\0'),
     6,
     examplecells,
     {{message::surplustext, 6, 1,
       R"(input.txt:6:1: '\x00\x00\x00\x00\x00\x00...' follows the fifth entry; everything after it is ignored)"}}},
    {"number too large after the fifth entry is a number",
     example + "1e999\n",
     6,
     examplewith(5, {{largest}}),
     {{message::surplusentries, 6, 1}}},
    {"file ends inside an entry",
     "1 2 3 4 5\n6 7\n",
     2,
     {{1, 2, 3, 4, 5}, {6, 7}},
     {{message::endsinsideentry, 2, 4}, {message::fewentries, 0, 0}}},
    {"file ends inside the fifth entry",
     exampleonline.substr(0, exampleonline.size() - 3),
     5,
     examplewith(4, {{5, 95, 85, 75}}),
     {{message::endsinsideentry, 1, 68}}},
    {"number running into a word is quoted whole",
     "12abc 1",
     1,
     {{12}},
     {{message::notanumberafter, 1, 1,
       "input.txt:1:1: '12abc' is not a number: delete the 'abc' after 12"},
      {message::stopped, 1, 3}}},
    {"exponent without digits",
     "1 2 1e",
     1,
     {{1, 2}},
     {{message::emptyexponent, 1, 5}, {message::stopped, 1, 5}}},
    {"exponent sign without digits",
     "1e+ 2",
     1,
     {},
     {{message::emptyexponent, 1, 1}, {message::nothingread, 0, 0}}},
    {"hexadecimal stops at the x",
     "0x10",
     1,
     {{0}},
     {{message::notanumber, 1, 1,
       "input.txt:1:1: '0x10' is not a number: a key or a grade is a number, such as 85 or 85.5"},
      {message::stopped, 1, 2}}},
    {"infinity is not a number",
     "1 inf",
     1,
     {{1}},
     {{message::wordforgrade, 1, 3}, {message::stopped, 1, 3}}},
    {"lone sign", "- 5", 1, {}, {{message::notanumber, 1, 1}, {message::nothingread, 0, 0}}},
    {"second point starts the next number",
     "1.2.3 4",
     1,
     {{1.2, 0.3, 4}},
     {{message::joined, 1, 1,
       "input.txt:1:1: '1.2.3' is 2 numbers, 1.2 and 0.3: put blanks between them, or "
       "write one"},
      {message::endsinsideentry, 1, 8},
      {message::fewentries, 0, 0}}},
    // Deleting what is stuck to them would leave numbers joined: no such edit.
    aftertwonumbers("a letter after two numbers read from one word is given no edit", "x",
                    message::notanumber,
                    "input.txt:1:1: '1.2.3x' is not a number: a key or a grade is a number, such "
                    "as 85 or 85.5"),
    // With a point in place of the comma, 1.2.3.5 is still no number.
    aftertwonumbers("a comma after two numbers read from one word is no decimal comma", ",5",
                    message::notanumber,
                    "input.txt:1:1: '1.2.3,5' is not a number: a key or a grade is a number, such "
                    "as 85 or 85.5"),
    aftertwonumbers("commas after two numbers read from one word", ",4,5", message::commas,
                    "input.txt:1:1: '1.2.3,4,5' is numbers separated by commas: save the sheet "
                    "as Text (Tab delimited)"),
    aftertwonumbers("a semicolon after two numbers read from one word", ";4", message::semicolons,
                    "input.txt:1:1: '1.2.3;4' is numbers separated by semicolons: save the "
                    "sheet as Text (Tab delimited)"),
    {"of five numbers read from one word, three are named",
     "1.2.3.4.5.6x",
     2,
     {{1.2, 0.3, 0.4, 0.5, 0.6}},
     {{message::notanumber, 1, 1,
       "input.txt:1:1: '1.2.3.4.5.6x' is not a number: a key or a grade is a number, such as 85 or "
       "85.5"},
      {message::stopped, 1, 12}}},
    {"a time is no number",
     "8:30",
     1,
     {{8}},
     {{message::notanumber, 1, 1,
       "input.txt:1:1: '8:30' is not a number: a key or a grade is a number, such as 85 or 85.5"},
      {message::stopped, 1, 2}}},
    {"long word is shortened and escaped",
     "7\n\x01\xff'\\abcdefghijklmnopqrstuvwxyz",
     1,
     {{7}},
     {{message::notanumber, 2, 1,
       ansi(
           R"(input.txt:2:1: '\x01\xff'\abcdefghijklmn...' is not a number: a key or a grade is a number, such as 85 or 85.5)",
           R"(input.txt:2:1: '\x01ÿ'\abcdefghijklmnopq...' is not a number: a key or a grade is a number, such as 85 or 85.5)")},
      {message::stopped, 2, 1}}},
    {"a name saved as ansi",
     "1 M\xfcller",
     1,
     {{1}},
     {{message::wordforgrade, 1, 3,
       ansi(
           R"(input.txt:1:3: 'M\xfcller' is not a number: a grade is a number of points, not a letter)",
           R"(input.txt:1:3: 'Müller' is not a number: a grade is a number of points, not a letter)")},
      {message::stopped, 1, 3}}},
    {"printable utf-8 shows as it is",
     "1 M\xc3\xbcller",
     1,
     {{1}},
     {{message::wordforgrade, 1, 3,
       R"(input.txt:1:3: 'Müller' is not a number: a grade is a number of points, not a letter)"},
      {message::stopped, 1, 3}}},
    // Each word whole in a quote's 24 columns, an escaped byte four.
    {"controls, invisible characters and invalid utf-8 show as escapes",
     // NOLINTNEXTLINE(misc-misleading-bidirectional): the reader must escape them
     "x\x1b[2J\xc2\x85\n\xe2\x80\xae\xe2\x80\x8b\n\xef\xbb\xbf\xc3\n\xe2\x80\xe2\x80\xa8\x7f\n",
     1,
     {},
     {{message::wordforkey, 1, 1,
       R"(input.txt:1:1: 'x\x1b[2J\xc2\x85' is not a number: a key is a number, such as a student number, not a name)"},
      {message::hiddenword, 2, 1,
       R"(input.txt:2:1: '\xe2\x80\xae\xe2\x80\x8b' holds a direction mark, which does not show; delete it)"},
      {message::notanumber, 3, 1,
       ansi(
           R"(input.txt:3:1: '\xef\xbb\xbf\xc3' is not a number: a key or a grade is a number, such as 85 or 85.5)",
           R"(input.txt:3:1: '\xef\xbb\xbfÃ' is not a number: a key or a grade is a number, such as 85 or 85.5)")},
      {message::wordforkey, 4, 1,
       ansi(
           R"(input.txt:4:1: '\xe2\x80\xe2\x80\xa8\x7f' is not a number: a key is a number, such as a student number, not a name)",
           R"(input.txt:4:1: 'â€\xe2\x80\xa8\x7f' is not a number: a key is a number, such as a student number, not a name)")},
      {message::nothingread, 0, 0}}},
    {"more invisible characters and bytes that are no utf-8",
     // NOLINTNEXTLINE(misc-misleading-bidirectional): the reader must escape them
     "\xe2\x81\xa6\xe2\x80\x8f\n\xc0\xaf\xed\xa0\x80\n\xf4\x90\x80\x80\n",
     1,
     {},
     {{message::hiddenword, 1, 1,
       R"(input.txt:1:1: '\xe2\x81\xa6\xe2\x80\x8f' holds a direction mark, which does not show; delete it)"},
      {message::wordforkey, 2, 1,
       ansi(
           R"(input.txt:2:1: '\xc0\xaf\xed\xa0\x80' is not a number: a key is a number, such as a student number, not a name)",
           R"(input.txt:2:1: 'À¯í\xa0€' is not a number: a key is a number, such as a student number, not a name)")},
      {message::wordforkey, 3, 1,
       ansi(
           R"(input.txt:3:1: '\xf4\x90\x80\x80' is not a number: a key is a number, such as a student number, not a name)",
           R"(input.txt:3:1: 'ô\x90€€' is not a number: a key is a number, such as a student number, not a name)")},
      {message::nothingread, 0, 0}}},
    {"the characters just outside the escaped ranges show as they are",
     // U+00A1, U+2010, U+2027, U+2030, U+2065, U+2070
     "\xc2\xa1\xe2\x80\x90\xe2\x80\xa7\xe2\x80\xb0\xe2\x81\xa5\xe2\x81\xb0",
     1,
     {},
     {{message::notanumber, 1, 1,
       "input.txt:1:1: '¡‐‧‰⁥⁰' is not a number: a key or a grade is a number, such as "
       "85 "
       "or "
       "85.5"},
      {message::nothingread, 0, 0}}},
    // Characters that look like a blank or a digit, and are neither.
    {"a no-break space between two numbers",
     "1\xc2\xa0"
     "90 80 70 60\n",
     1,
     {{1}},
     {{message::spaceafter, 1, 1,
       R"(input.txt:1:1: '1\xc2\xa090' is not a number: a no-break space follows 1; type an ordinary space)"},
      {message::stopped, 1, 2}}},
    {"a narrow no-break space after two numbers read from one word",
     "1 2.5.5\xe2\x80\xaf"
     "80\n",
     1,
     {{1, 2.5, 0.5}},
     {{message::notanumber, 1, 3,
       R"(input.txt:1:3: '2.5.5\xe2\x80\xaf80' is not a number: a key or a grade is a number, such as 85 or 85.5)"},
      {message::stopped, 1, 8}}},
    {"a word that starts with a wide space",
     "1 \xe3\x80\x80"
     "90\n",
     1,
     {{1}},
     {{message::spaceword, 1, 3,
       R"(input.txt:1:3: '\xe3\x80\x8090' is not a number: it starts with a special space; type an ordinary space)"},
      {message::stopped, 1, 3}}},
    {"full-width digits",
     "\xef\xbc\x91 \xef\xbc\x99\xef\xbc\x90\n",
     1,
     {},
     {{message::fullwidthword, 1, 1,
       R"(input.txt:1:1: '１' is not a number: '１' is full width; type digits and signs in half width)"},
      {message::nothingread, 0, 0}}},
    {"a full-width sign",
     "1 \xef\xbc\x8d"
     "5\n",
     1,
     {{1}},
     {{message::fullwidthword, 1, 3,
       R"(input.txt:1:3: '－5' is not a number: '－' is full width; type digits and signs in half width)"},
      {message::stopped, 1, 3}}},
    {"the first characters of each length of utf-8 show as they are",
     // U+0800, U+0905, U+10000, U+1F600, U+E01EF (the last character assigned before
     // the planes of private use)
     "\xe0\xa0\x80\xe0\xa4\x85\xf0\x90\x80\x80\xf0\x9f\x98\x80\xf3\xa0\x87\xaf",
     1,
     {},
     {{message::wordforkey, 1, 1,
       R"(input.txt:1:1: 'ࠀअ𐀀😀󠇯' is not a number: a key is a number, such as a student number, not a name)"},
      {message::nothingread, 0, 0}}},
    {"the first c1 control shows as an escape",
     "x\xc2\x80",
     1,
     {},
     {{message::wordforkey, 1, 1,
       R"(input.txt:1:1: 'x\xc2\x80' is not a number: a key is a number, such as a student number, not a name)"},
      {message::nothingread, 0, 0}}},
    {"a byte that is no utf-8 in a shortened word is escaped, not taken for its end",
     "1 \xc3x" + std::string(24, 'a'),
     1,
     {{1}},
     {{message::wordforgrade, 1, 3,
       ansi(
           R"(input.txt:1:3: '\xc3xaaaaaaaaaaaaaaaaaaa...' is not a number: a grade is a number of points, not a letter)",
           R"(input.txt:1:3: 'Ãxaaaaaaaaaaaaaaaaaaaaaa...' is not a number: a grade is a number of points, not a letter)")},
      {message::stopped, 1, 3}}},
    {"the last characters of the escaped ranges show as escapes",
     "\xc2\x9f\xe2\x81\xa9",  // U+009F, U+2069
     1,
     {},
     {{message::notanumber, 1, 1,
       R"(input.txt:1:1: '\xc2\x9f\xe2\x81\xa9' is not a number: a key or a grade is a number, such as 85 or 85.5)"},
      {message::nothingread, 0, 0}}},
    {"a shortened word is cut between characters",
     "1 " + std::string(22, 'a') + "\xc3\xbc\xc3\xbc",
     1,
     {{1}},
     {{message::wordforgrade, 1, 3,
       R"(input.txt:1:3: 'aaaaaaaaaaaaaaaaaaaaaaü...' is not a number: a grade is a number of points, not a letter)"},
      {message::stopped, 1, 3}}},
    {"a character that the cut would split is left out whole",
     "1 " + std::string(21, 'a') + "\xc3\xa9\xc3\xa9",
     1,
     {{1}},
     {{message::wordforgrade, 1, 3,
       R"(input.txt:1:3: 'aaaaaaaaaaaaaaaaaaaaaé...' is not a number: a grade is a number of points, not a letter)"},
      {message::stopped, 1, 3}}},
    {"a word of exactly the quoted length is not shortened",
     "1 " + std::string(24, 'a'),
     1,
     {{1}},
     {{message::wordforgrade, 1, 3}, {message::stopped, 1, 3}}},
    {"a word that ends inside a character shows its bytes",
     "1 a\xe2\x82",
     1,
     {{1}},
     {{message::wordforgrade, 1, 3,
       ansi(
           R"(input.txt:1:3: 'a\xe2\x82' is not a number: a grade is a number of points, not a letter)",
           R"(input.txt:1:3: 'aâ‚' is not a number: a grade is a number of points, not a letter)")},
      {message::stopped, 1, 3}}},
    {"number too large",
     "1 2 1e400 4 5",
     1,
     {{1, 2, largest}},
     {{message::outofrange, 1, 5,
       R"(input.txt:1:5: '1e400' is out of range: it counts as 1.79769e+308)"},
      {message::stoppedafter, 1, 5}}},
    {"negative number too large",
     "\n\n  -1e999",
     1,
     {{-largest}},
     {{message::outofrange, 3, 3,
       R"(input.txt:3:3: '-1e999' is out of range: it counts as -1.79769e+308)"},
      {message::stoppedafter, 3, 3}}},
    {"typo in a number is quoted whole, from its start",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 8O 80 70\n4 70 60 50 40\n",
     3,
     examplewith(2, {{3, 100, 8}}),
     {{message::letterdigit, 3, 7,
       "input.txt:3:7: '8O': the letter O stands where a 0 belongs: write 80"},
      {message::stopped, 3, 8}}},
    {"decimal comma",
     "1 90 80 70 60\n2 75,5 75 65 55\n",
     2,
     examplewith(1, {{2, 75}}),
     {{message::decimalcomma, 2, 3,
       R"(input.txt:2:3: '75,5' is not a number: write 75.5, with a point)"},
      {message::stopped, 2, 5}}},
    {"a decimal comma before a power of ten",
     "1 90 80 70 60\n2 75,5e1 75 65 55\n",
     2,
     examplewith(1, {{2, 75}}),
     {{message::decimalcomma, 2, 3,
       R"(input.txt:2:3: '75,5e1' is not a number: write 75.5e1, with a point)"},
      {message::stopped, 2, 5}}},
    {"commas between numbers",
     "1,90,80,70,60\n",
     1,
     {{1}},
     {{message::commas, 1, 1}, {message::stopped, 1, 2}}},
    {"two commas between numbers separate them",
     "1,5,5",
     1,
     {{1}},
     {{message::commas, 1, 1}, {message::stopped, 1, 2}}},
    // CSV text as spreadsheets export it: blanks after the separators, and
    // fields in quotes.
    {"commas and blanks between numbers",
     "1, 90, 80, 70, 60\n",
     1,
     {{1}},
     {{message::commas, 1, 1}, {message::stopped, 1, 2}}},
    {"semicolons and blanks between numbers",
     "1;\t90; 80; 70; 60\n",
     1,
     {{1}},
     {{message::semicolons, 1, 1}, {message::stopped, 1, 2}}},
    {"a comma at the end of a line is no separator",
     "1 90 80 70 60,\n2 85 75 65 55\n",
     2,
     {{1, 90, 80, 70, 60}},
     {{message::notanumberafter, 1, 12,
       "input.txt:1:12: '60,' is not a number: delete the ',' after 60"},
      {message::stopped, 1, 14}}},
    {"a comma and a word after it is no separator",
     "1 90, x\n",
     1,
     {{1, 90}},
     {{message::notanumberafter, 1, 3,
       "input.txt:1:3: '90,' is not a number: delete the ',' after 90"},
      {message::stopped, 1, 5}}},
    {"numbers in quotes separated by commas",
     "\"1\",\"90\",\"80\",\"70\",\"60\"\r\n",
     1,
     {},
     {{message::quotedfields, 1, 1}, {message::nothingread, 0, 0}}},
    {"numbers in quotes separated by semicolons",
     "\"1\";\"90\";\"80\"\n",
     1,
     {},
     {{message::quotedfields, 1, 1}, {message::nothingread, 0, 0}}},
    {"one number in quotes is a word where a key belongs",
     "\"1\" 90\n",
     1,
     {},
     {{message::notanumber, 1, 1}, {message::nothingread, 0, 0}}},
    {"decimal commas between numbers",
     "1 2,5,3,5",
     1,
     {{1, 2}},
     {{message::commas, 1, 3}, {message::stopped, 1, 4}}},
    {"semicolons between numbers",
     "1;90;80;70;60\n",
     1,
     {{1}},
     {{message::semicolons, 1, 1}, {message::stopped, 1, 2}}},
    {"one semicolon between numbers",
     "1 75;5",
     1,
     {{1, 75}},
     {{message::semicolons, 1, 3}, {message::stopped, 1, 5}}},
    {"semicolon without a digit after it",
     "1 75;",
     1,
     {{1, 75}},
     {{message::notanumberafter, 1, 3,
       "input.txt:1:3: '75;' is not a number: delete the ';' after 75"},
      {message::stopped, 1, 5}}},
    {"comma without a digit after it is no decimal comma",
     "1 75,x",
     1,
     {{1, 75}},
     {{message::notanumberafter, 1, 3,
       "input.txt:1:3: '75,x' is not a number: delete the ',x' after 75"},
      {message::stopped, 1, 5}}},
    {"missing grade in a line shifts every later entry, named before the end it causes",
     "1 90 80 70 60\n2 85 75 65\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     5,
     examplewith(1,
                 {{2, 85, 75, 65, 3}, {100, 90, 80, 70, 4}, {70, 60, 50, 40, 5}, {95, 85, 75, 65}}),
     {{message::lineshifts, 2, 0}, {message::endsinsideentry, 5, 14}}},
    {"extra number in a line shifts the entry after it",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40 7\n5 95 85 75 65\n",
     6,
     examplewith(4, {{7, 5, 95, 85, 75}, {65}}),
     {{message::lineshifts, 4, 0}, {message::surplusentries, 5, 12}}},
    {"short last line shifts nothing",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90\n",
     3,
     examplewith(2, {{3, 100, 90}}),
     {{message::endsinsideentry, 3, 9}, {message::fewentries, 0, 0}}},
    {"a missing grade made up for on the next line shifts the two entries between",
     "1 90 80 70 60\n2 85 75 65\n55 3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {{message::lineshifts, 2, 0,
       "input.txt:2: this line holds 4 numbers, not 5, so the numbers of entries 2 and 3 come from "
       "other lines"},
      {message::linecount, 3, 0}}},
    {"a missing and a doubled grade shift the entries between them",
     "1 90 80 70 60\n2 85 75 65\n3 100 90 80 70\n4 70 60 50 50 40\n5 95 85 75 65\n",
     6,
     examplewith(
         1, {{2, 85, 75, 65, 3}, {100, 90, 80, 70, 4}, {70, 60, 50, 50, 40}, {5, 95, 85, 75, 65}}),
     {{message::lineshifts, 2, 0}, {message::linecount, 4, 0}}},
    // An entry split over lines crosses no entry: no line holds the end of
    // one entry and the start of the next.
    {"an entry split over two lines is read as it is",
     "1 90 80 70 60\n2 85 75\n65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {}},
    {"an entry whose key stands alone on its line is read as it is",
     "1 90 80 70 60\n2\n85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {}},
    {"the first entry split over two lines is read as it is",
     "1 90 80\n70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {}},
    // A number too many at the end of the last entry's line is no sixth entry.
    {"one number too many on the last entry's line",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65 99\n",
     6,
     examplewith(5, {{99}}),
     {{message::extranumbers, 5, 15}}},
    {"two numbers too many on the last entry's line",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65 99 98",
     6,
     examplewith(5, {{99, 98}}),
     {{message::extranumbers, 5, 15}}},
    {"a whole sixth entry on the last entry's line is a sixth entry",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65 6 1 2 3 4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {{message::surplusentries, 5, 15}}},
    {"a number too many that goes on to the next line is a sixth entry",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65 6\n1\n",
     6,
     examplewith(5, {{6, 1}}),
     {{message::surplusentries, 5, 15}}},
    {"a number too many with a word after it is a sixth entry",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65 99 x\n",
     6,
     examplewith(5, {{99}}),
     {{message::surplusentries, 5, 15}}},
    {"a number too many where lines hold two entries is a sixth entry",
     "1 90 80 70 60 2 85 75 65 55\n3 100 90 80 70 4 70 60 50 40\n5 95 85 75 65 99\n",
     6,
     examplewith(5, {{99}}),
     {{message::surplusentries, 3, 15}}},
    {"a key alone on the last entry's line, and a sixth entry begun on the next",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5\n95 85 75 65 6\n",
     6,
     examplewith(5, {{6}}),
     {{message::lineshifts, 5, 0}, {message::surplusentries, 6, 13}}},
    {"a line that shifts only the first entry",
     "1 90 80 70\n60 2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {{message::lineshifts, 1, 0,
       "input.txt:1: this line holds 4 numbers, not 5, so the numbers of entries 1 and 2 come from "
       "other lines"},
      {message::linecount, 2, 0}}},
    {"a line of one number that shifts two entries",
     "1 90 80 70 60\n2\n85 75 65 55 3\n100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {{message::lineshifts, 2, 0,
       "input.txt:2: this line holds 1 number, not 5, so the numbers of entries 2 and 3 come from "
       "other lines"},
      {message::linecount, 4, 0}}},
    {"entries apart that do not line up are listed",
     "1 90 80 70 60\n2 85 75 65\n55\n3 100 90 80 70\n4 70 60 50\n40 5 95 85 75\n65 6 1 2 3\n4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {{message::lineshifts, 2, 0,
       "input.txt:2: this line holds 4 numbers, not 5, so the numbers of entries 2, 4 and 5 come "
       "from other lines"},
      {message::linecount, 3, 0},
      {message::linecount, 5, 0},
      {message::surplusentries, 7, 4}}},
    {"a line that begins inside the sixth entry shifts none of the five",
     example.substr(0, example.rfind('\n')) + " 6\n1 2 3 4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {{message::surplusentries, 5, 15}}},
    {"a line of two whole entries shifts nothing",
     "1 90 80 70 60 2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {}},
    {"lines of two entries are no layout of one a line",
     "1 90 80 70 60 2 85 75 65 55\n3 100 90 80 70 4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {}},
    {"exactly half the lines holding five is no layout of one entry a line",
     "1 90 80 70 60\n2 85 75\n65 55 3 100 90 80 70 4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {}},
    {"a key that does not show whole gets a note",
     "1 90 80 70 60\n2 85 75 65 55\n20231234 100 90 80 70\n20231235 70 60 50 40\n"
     "5 95 85 75 65\n",
     6,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 55},
      {20231234, 100, 90, 80, 70},
      {20231235, 70, 60, 50, 40},
      {5, 95, 85, 75, 65}},
     {{message::keynote, 3, 1,
       "input.txt:3:1: note: the key '20231234' shows as 2.02312e+07, rounded to six digits"}},
     cleanrun},
    {"a key with a seventh significant digit in its fraction",
     "1.0000001" + example.substr(1),
     6,
     examplewith(0, {{1.0000001, 90, 80, 70, 60},
                     {2, 85, 75, 65, 55},
                     {3, 100, 90, 80, 70},
                     {4, 70, 60, 50, 40},
                     {5, 95, 85, 75, 65}}),
     {{message::keynote, 1, 1,
       "input.txt:1:1: note: the key '1.0000001' shows as 1, rounded to six digits"}},
     cleanrun},
    {"keys of six digits and leading zeros show whole",
     "123456 1 1 1 1\n0042 1 1 1 1\n-999999 1 1 1 1\n0.00012345 1 1 1 1\n1e300 1 1 1 1\n",
     6,
     {{123456, 1, 1, 1, 1},
      {42, 1, 1, 1, 1},
      {-999999, 1, 1, 1, 1},
      {0.00012345, 1, 1, 1, 1},
      {1e300, 1, 1, 1, 1}},
     {}},
    {"a grade that does not show whole gets a note",
     "1 1234567 1 1 1\n2 1 1 1 1\n3 1 1 1 1\n4 1 1 1 1\n5 1 1 1 1\n",
     6,
     {{1, 1234567, 1, 1, 1}, {2, 1, 1, 1, 1}, {3, 1, 1, 1, 1}, {4, 1, 1, 1, 1}, {5, 1, 1, 1, 1}},
     {{message::gradenote, 1, 3,
       "input.txt:1:3: note: the grade '1234567' shows as 1.23457e+06, rounded to six digits"}},
     cleanrun},
    {"a grade of a million shows whole",
     "1 1000000 1 1 1\n2 1 1 1 1\n3 1 1 1 1\n4 1 1 1 1\n5 1 1 1 1\n",
     6,
     {{1, 1000000, 1, 1, 1}, {2, 1, 1, 1, 1}, {3, 1, 1, 1, 1}, {4, 1, 1, 1, 1}, {5, 1, 1, 1, 1}},
     {},
     cleanrun},
    {"utf-16 little-endian without a byte order mark",
     utf16("1 90\n", true),
     1,
     {{1}},
     {{message::utf16unmarked, 1, 2}, {message::stopped, 1, 2}}},
    {"utf-16 big-endian without a byte order mark",
     utf16("1 90", false),
     1,
     {},
     {{message::utf16unmarked, 1, 1}, {message::nothingread, 0, 0}}},
    {"two units of utf-16 are enough to tell it",
     utf16("1 ", true),
     1,
     {{1}},
     {{message::utf16unmarked, 1, 2}, {message::stopped, 1, 2}}},
    {"points and signs are utf-16 of numbers too",
     utf16("1 85.5 -3 +2,5\n", true),
     1,
     {{1}},
     {{message::utf16unmarked, 1, 2}, {message::stopped, 1, 2}}},
    {"units without a digit are no utf-16",
     utf16(" - ", true),
     1,
     {},
     {{message::notanumber, 1, 2,
       R"(input.txt:1:2: '\x00-\x00' is not a number: a key or a grade is a number, such as 85 or 85.5)"},
      {message::nothingread, 0, 0}}},
    {"a letter in the first 32 bytes is utf-16 all the same",
     utf16("1 2 3 4 5 6 7 x", true),
     1,
     {{1}},
     {{message::utf16unmarked, 1, 2}, {message::stopped, 1, 2}}},
    {"utf-16 without a byte order mark that starts with headings is told once",
     utf16("ID\tMath\tArt\r\n1\t90\t80\r\n", true),
     1,
     {},
     {{message::utf16unmarked, 1, 1}, {message::nothingread, 0, 0}}},
    {"big-endian utf-16 without a byte order mark that starts with a letter",
     utf16("Nr 1 2 3", false),
     1,
     {},
     {{message::utf16unmarked, 1, 1}, {message::nothingread, 0, 0}}},
    {"three units of a sign and blanks are too few to tell utf-16",
     utf16("x -", true),
     1,
     {},
     {{message::wordforkey, 1, 1}, {message::nothingread, 0, 0}}},
    {"what follows the first 32 bytes is not looked at",
     utf16("1 2 3 4 5 6 7 8 x", true),
     1,
     {{1}},
     {{message::utf16unmarked, 1, 2}, {message::stopped, 1, 2}}},
    {"nul bytes after one digit are no utf-16",
     utf16("1", true),
     1,
     {{1}},
     {{message::hiddenword, 1, 1,
       R"(input.txt:1:1: '1\x00' holds a control character, which does not show; delete it)"},
      {message::stopped, 1, 2}}},
    {"utf-16 little-endian",
     "\xff\xfe" + utf16("1 2", true),
     1,
     {},
     {{message::utf16, 0, 0}, {message::nothingread, 0, 0}}},
    {"utf-16 big-endian",
     "\xfe\xff" + utf16("1 2", false),
     1,
     {},
     {{message::utf16, 0, 0}, {message::nothingread, 0, 0}}},
    // Documents of other programs, by the first bytes of real files of each
    // kind; text that merely starts like one is read as text.
    {"an excel workbook (.xlsx) is a zip",
     std::string("PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00", 14) + "[Content_Types].xml",
     1,
     {},
     {{message::zipfile, 0, 0,
       R"(input.txt: a zip file, as .xlsx, .ods and .docx are, not text: save the sheet as Text (Tab delimited))"},
      {message::nothingread, 0, 0}}},
    {"an old excel workbook (.xls) is a compound file",
     std::string(
         "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00\x00\x00\x00\x00\x00\x00\x00>\x00\x03\x00\xfe\xff",
         22),
     1,
     {},
     {{message::compoundfile, 0, 0}, {message::nothingread, 0, 0}}},
    {"a pdf",
     "%PDF-1.7\n%\xb5\xb5\xb5\xb5\n1 0 obj\n",
     1,
     {},
     {{message::pdffile, 0, 0,
       R"(input.txt: a PDF document, not text: copy the numbers into Notepad and save them as input.txt)"},
      {message::nothingread, 0, 0}}},
    {"a wordpad document is rtf",
     R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;}})",
     1,
     {},
     {{message::rtffile, 0, 0}, {message::nothingread, 0, 0}}},
    {"a web page",
     "<!DOCTYPE html>\n<html lang=\"en\">\n",
     1,
     {},
     {{message::htmlfile, 0, 0,
       R"(input.txt: a web page (HTML), not text: copy the numbers into Notepad and save them as input.txt)"},
      {message::nothingread, 0, 0}}},
    {"a web page after a byte order mark and blanks, its tag in capitals",
     "\xef\xbb\xbf\n  <HTML><BODY>1 2 3",
     1,
     {},
     {{message::htmlfile, 0, 0,
       R"(input.txt: a web page (HTML), not text: copy the numbers into Notepad and save them as input.txt)"},
      {message::nothingread, 0, 0}}},
    {"text that starts with pk is text",
     "PK 1 90 80 70 60\n",
     1,
     {},
     {{message::wordforkey, 1, 1}, {message::nothingread, 0, 0}}},
    {"text that starts with a brace is text",
     "{1 90 80 70 60}\n",
     1,
     {},
     {{message::notanumber, 1, 1}, {message::nothingread, 0, 0}}},
    {"a signature after a number is a word like any other",
     "1 PK\x03\x04",
     1,
     {{1}},
     {{message::wordforgrade, 1, 3,
       R"(input.txt:1:3: 'PK\x03\x04' is not a number: a grade is a number of points, not a letter)"},
      {message::stopped, 1, 3}}},
    // Past the word where reading stopped, every later line with a problem
    // is named, in file order, and the closing line comes last.
    {"every mistake in the file is named in one run",
     "1 90 80 70 60\n2 85,5 75 65 55\n3 100 90 80 70\n4 70 B 50 40\n5 95 85 75 65%\n",
     2,
     {{1, 90, 80, 70, 60}, {2, 85}},
     {{message::decimalcomma, 2, 3},
      {message::wordforgrade, 4, 6},
      {message::notanumberafter, 5, 12},
      {message::stopped, 2, 5}}},
    {"a line short after the stop is named among the words",
     "1 x 80 70 60\n2 85 75 65 55\n3 100 90 80\n4\xc2\xa0"
     "70 60 50 40\n5 95,5 85 75 65\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3},
      {message::linecount, 3, 0, "input.txt:3: this line holds 4 numbers, not 5"},
      {message::spaceafter, 4, 1},
      {message::decimalcomma, 5, 3},
      {message::stopped, 1, 3}}},
    // Before the stop, or where reading did not stop, too.
    {"a line long after the line that shifts the entries is named",
     "1 90 80 70 60\n2 85 75 65\n3 100 90 80 70\n4 70 60 50 40 7\n5 95 85 75 65\n",
     6,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 3},
      {100, 90, 80, 70, 4},
      {70, 60, 50, 40, 7},
      {5, 95, 85, 75, 65}},
     {{message::lineshifts, 2, 0},
      {message::linecount, 4, 0, "input.txt:4: this line holds 6 numbers, not 5"}}},
    {"a line short before the word where reading stopped is named first",
     "1 90 80 70 60\n2 85 75 65\n3 100 90 80 70 1\n4 70 60 50 40\n5 95 85 7S 65\n",
     5,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 3},
      {100, 90, 80, 70, 1},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 7}},
     {{message::lineshifts, 2, 0},
      {message::linecount, 3, 0},
      {message::letterdigit, 5, 9},
      {message::stopped, 5, 10}}},
    {"ten lines are named and the rest counted",
     "1 x 80 70 60\n2 9O 80 70 60\n3 9O 80 70 60\n4 9O 80 70 60\n5 9O 80 70 60\n"
     "6 9O 80 70 60\n7 9O 80 70 60\n8 9O 80 70 60\n9 9O 80 70 60\n10 9O 80 70 60\n"
     "11 9O 80 70 60\n12 9O 80 70 60\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3},
      {message::letterdigit, 2, 3},
      {message::letterdigit, 3, 3},
      {message::letterdigit, 4, 3},
      {message::letterdigit, 5, 3},
      {message::letterdigit, 6, 3},
      {message::letterdigit, 7, 3},
      {message::letterdigit, 8, 3},
      {message::letterdigit, 9, 3},
      {message::letterdigit, 10, 4},
      {message::morelines, 0, 0, "input.txt: and 2 more lines with problems"},
      {message::stopped, 1, 3}}},
    {"one mistake a line is named, the first",
     "1 x 80 70 60\n2 A B 70 60\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::wordforgrade, 2, 3}, {message::stopped, 1, 3}}},
    // A line of whole entries after it is no mistake.
    {"a line after the stop whose count is off is named",
     "1 90 80 70 60\n2 85 75 B 55\n3 100 90 80\n4 70 60 50 40\n5 95 85 75 65\n"
     "6 1 2 3 4 7 1 2 3 4\n",
     2,
     {{1, 90, 80, 70, 60}, {2, 85, 75}},
     {{message::wordforgrade, 2, 9},
      {message::linecount, 3, 0, "input.txt:3: this line holds 4 numbers, not 5"},
      {message::stopped, 2, 9}}},
    {"counts are not judged where the file is not one entry a line",
     "1 x\n2 3\n4\n5 6 7\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::stopped, 1, 3}}},
    {"numbers too large after the stop are named, and not said to count",
     "1 x 3 4 5\n2 -1e999 3 4 5\n3 1e999x 4 5 6\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3},
      {message::toolargeword, 2, 3,
       "input.txt:2:3: '-1e999' is out of range, too large for any number"},
      {message::toolargeword, 3, 3,
       "input.txt:3:3: '1e999' is out of range, too large for any number"},
      {message::stopped, 1, 3}}},
    // The stop's own line counts in, by its words.
    {"exactly half the lines from the stop holding five is no layout of one entry a line",
     "1 x 3 4\n2 3 4 5 6\n7 8 9\n1 2 3 4 5\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::stopped, 1, 3}}},
    {"lines of six numbers are no layout of one entry a line",
     "1 x\n1 2 3 4 5 6\n1 2 3 4 5 6\n1 2 3\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::stopped, 1, 3}}},
    // Numbers joined in one word are read apart, and said to be: a range,
    // a date, a typo for one number.  The table stays as read.
    {"a range in place of a grade",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75-65\n",
     6,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 75, -65}},
     {{message::joined, 5, 9,
       "input.txt:5:9: '75-65' is 2 numbers, 75 and -65: put blanks between them, or "
       "write one"}}},
    {"student numbers with a dash as keys",
     "21-0042 90 80 70 60\n21-0043 85 75 65 55\n",
     3,
     {{21, -42, 90, 80, 70}, {60, 21, -43, 85, 75}, {65, 55}},
     {{message::joined, 1, 1,
       "input.txt:1:1: '21-0042' is 2 numbers, 21 and -42: put blanks between them, or "
       "write one"},
      {message::joined, 2, 1},
      {message::endsinsideentry, 2, 20},
      {message::fewentries, 0, 0}}},
    {"a date and a sum in place of grades",
     "1 2024-01-15 80 70\n2 40+40 75 65 55\n",
     3,
     {{1, 2024, -1, -15, 80}, {70, 2, 40, 40, 75}, {65, 55}},
     {{message::joined, 1, 3},
      {message::joined, 2, 3},
      {message::endsinsideentry, 2, 17},
      {message::fewentries, 0, 0}}},
    {"tabs, blank lines and signed numbers apart are clean",
     "\n1\t90\t80\t70\t60\n\n2 +85 .75e2 65. 55\n3 100 90 80 70\n\t\n4 70 60 50 40\n5 95 85 75 "
     "-65\n\n",
     6,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 75, -65}},
     {},
     cleanrun},
    {"an entry written with dashes",
     "1-90-80-70-60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     {{1, -90, -80, -70, -60},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 75, 65}},
     {{message::joined, 1, 1}}},
    {"a range on a line a grade short",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 90 80-85 70\n",
     6,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {4, 70, 60, 50, 40},
      {5, 90, 80, -85, 70}},
     {{message::joined, 5, 6}}},
    {"a typo joined before the word where reading stopped",
     "1 90 80 70 60\n2 8-0 75 65 55\n3 100 x 80 70\n",
     3,
     {{1, 90, 80, 70, 60}, {2, 8, -0.0, 75, 65}, {55, 3, 100}},
     {{message::lineshifts, 2, 0},
      {message::joined, 2, 3},
      {message::missinggrade, 3, 7},
      {message::stopped, 3, 7}}},
    // Characters that look like a sign or like nothing are named, in UTF-8
    // and in the single bytes of ANSI text.
    {"a minus sign from a word processor",
     "1 90 80 70 60\n2 \xe2\x88\x92"
     "5 75 65 55\n",
     2,
     {{1, 90, 80, 70, 60}, {2}},
     {{message::dashword, 2, 3,
       "input.txt:2:3: '\xe2\x88\x92"
       "5' is not a number: '\xe2\x88\x92' is a minus sign from a word "
       "processor; type the '-' key instead"},
      {message::stopped, 2, 3}}},
    {"an en dash saved as ansi",
     "1 90 80 70 60\n2 \x96"
     "5 75 65 55\n",
     2,
     {{1, 90, 80, 70, 60}, {2}},
     {{message::dashword, 2, 3,
       ansi(
           R"(input.txt:2:3: '\x965' is not a number: '\x96' is an en dash; type the '-' key instead)",
           R"(input.txt:2:3: '–5' is not a number: '–' is an en dash; type the '-' key instead)")},
      {message::stopped, 2, 3}}},
    {"a no-break space saved as ansi",
     "1 90\xa0"
     "80 70 60\n",
     1,
     {{1, 90}},
     {{message::spaceafter, 1, 3,
       R"(input.txt:1:3: '90\xa080' is not a number: a no-break space follows 90; type an ordinary space)"},
      {message::stopped, 1, 5}}},
    {"a zero-width space after a number",
     "1 90 80\xe2\x80\x8b 70 60\n",
     1,
     {{1, 90, 80}},
     {{message::hiddenword, 1, 6}, {message::stopped, 1, 8}}},
    {"a soft hyphen saved as ansi",
     "1 90 80\xad 70 60\n",
     1,
     {{1, 90, 80}},
     {{message::hiddenword, 1, 6}, {message::stopped, 1, 8}}},
    {"a byte order mark inside the file, where two files were joined",
     "1 90 80 70 60\n\xef\xbb\xbf"
     "2 85 75 65 55\n",
     2,
     {{1, 90, 80, 70, 60}},
     {{message::hiddenword, 2, 1,
       R"(input.txt:2:1: '\xef\xbb\xbf2' holds a byte order mark, which does not show; delete it)"},
      {message::stopped, 2, 1}}},
    {"curly quotes around a number",
     "1 \xe2\x80\x9c"
     "90\xe2\x80\x9d 80 70 60\n",
     1,
     {{1}},
     {{message::quotepair, 1, 3}, {message::stopped, 1, 3}}},
    {"curly quotes saved as ansi",
     "1 \x93"
     "90\x94 80 70 60\n",
     1,
     {{1}},
     {{message::quotepair, 1, 3}, {message::stopped, 1, 3}}},
    // Lines above the numbers: a comment, a formula, a title, headings
    // with digits in them.
    {"a comment line",
     "# class 5b\n" + example,
     1,
     {},
     {{message::commentline, 1, 1}, {message::nothingread, 0, 0}}},
    {"a formula",
     "=SUM(B2:E2)\n" + example,
     1,
     {},
     {{message::commentline, 1, 1}, {message::nothingread, 0, 0}}},
    {"a comment line between the entries",
     "1 90 80 70 60\n// the second\n2 85 75 65 55\n",
     2,
     {{1, 90, 80, 70, 60}},
     {{message::commentline, 2, 1}, {message::stopped, 2, 1}}},
    {"a one-word title line",
     "Grades\n" + example,
     1,
     {},
     {{message::headingline, 1, 1}, {message::nothingread, 0, 0}}},
    {"a sign of a comment inside a line is a word like any other",
     "1 90 # 70 60\n",
     1,
     {{1, 90}},
     {{message::notanumber, 1, 6}, {message::stopped, 1, 6}}},
    {"headings with digits",
     "Student\tTest 1\tTest 2\tTest 3\tTest 4\n" + example,
     1,
     {},
     {{message::headingline, 1, 1}, {message::nothingread, 0, 0}}},
    {"headings of ordinals",
     "Nr 1st 2nd 3rd 4th\n" + example,
     1,
     {},
     {{message::headingline, 1, 1}, {message::nothingread, 0, 0}}},
    {"a title line",
     "Grades of class 5b\n" + example,
     1,
     {},
     {{message::headingline, 1, 1}, {message::nothingread, 0, 0}}},
    {"full-width digits on line 1 are no heading",
     "\xef\xbc\x91 90 80 70 60\n2 85 75 65 55\n",
     1,
     {},
     {{message::fullwidthword, 1, 1}, {message::nothingread, 0, 0}}},
    // A word stuck to the last grade of the last entry is named whole.
    {"a decimal comma in the last grade",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65,5\n",
     6,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 75, 65}},
     {{message::decimalcomma, 5, 12,
       "input.txt:5:12: '65,5' is not a number: write 65.5, with a point"}}},
    {"a percent sign after the last grade",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65%\n",
     6,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 75, 65}},
     {{message::notanumberafter, 5, 12,
       "input.txt:5:12: '65%' is not a number: delete the '%' after 65"}}},
    {"a word where reading stopped in a key's cell, at the end of a line",
     "1 90 80 70 60\n2 85 75 65 55 x\n3 100 90 80 70\n",
     3,
     {{1, 90, 80, 70, 60}, {2, 85, 75, 65, 55}},
     {{message::wordforkey, 2, 15}, {message::stopped, 2, 15}}},
    // The lines after the stop are looked at as far as the window goes, and
    // only whole ones are judged.
    {"lines past the first mebibyte are not looked at",
     "1 x\n" + repeated("1 2 3 4 5" + std::string(140, ' ') + "\n", 7100),
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::notlooked, 6991, 0}, {message::stopped, 1, 3}}},
    {"lines past the ten thousandth are not looked at",
     "1 x\n" + repeated("1 2 3 4 5\n", 10005),
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::notlooked, 10001, 0}, {message::stopped, 1, 3}}},
    // The shape of the whole file is said once, before any line of it.
    {"last run's table copied to input.txt",
     "1 90 80 70 60 300 \n2 85 75 65 55 280 \n3 100 90 80 70 340 \n4 70 60 50 40 220 \n"
     "5 95 85 75 65 320 \n0 88 78 68 58 292 \n",
     6,
     {{1, 90, 80, 70, 60},
      {300, 2, 85, 75, 65},
      {55, 280, 3, 100, 90},
      {80, 70, 340, 4, 70},
      {60, 50, 40, 220, 5},
      {95, 85, 75, 65, 320}},
     {{message::owntable, 0, 0}}},
    {"the table shown on the screen, its markers first, pasted into input.txt",
     "XXXXXXX1 90 80 70 60 300\n2 85 75 65 55 280\n3 100 90 80 70 340\n4 70 60 50 40 220\n"
     "5 95 85 75 65 320\n0 88 78 68 58 292\n",
     1,
     {},
     {{message::ownscreen, 0, 0,
       "input.txt: looks like the table gradetable shows, its X markers first, not the grades: "
       "put the grades in it"}}},
    {"four numbers on every line and no keys",
     "90 80 70 60\n85 75 65 55\n100 90 80 70\n70 60 50 40\n95 85 75 65\n",
     5,
     {{90, 80, 70, 60, 85}, {75, 65, 55, 100, 90}, {80, 70, 70, 60, 50}, {40, 95, 85, 75, 65}},
     {{message::keysmissing, 0, 0,
       "input.txt: every line holds 4 numbers, not 5: the keys are missing; start each line with "
       "its key"}}},
    {"four numbers on every line after keys that go up lack a grade",
     "1 90 80 70\n2 85 75 65\n3 100 90 80\n4 70 60 50\n5 95 85 75\n",
     5,
     {{1, 90, 80, 70, 2}, {85, 75, 65, 3, 100}, {90, 80, 4, 70, 60}, {50, 5, 95, 85, 75}},
     {{message::eachline, 0, 0}}},
    {"a total typed at the end of every line",
     "1 90 80 70 60 300\n2 85 75 65 55 280\n3 100 90 80 70 340\n4 70 60 50 40 220\n"
     "5 95 85 75 65 320\n",
     6,
     {{1, 90, 80, 70, 60},
      {300, 2, 85, 75, 65},
      {55, 280, 3, 100, 90},
      {80, 70, 340, 4, 70},
      {60, 50, 40, 220, 5},
      {95, 85, 75, 65, 320}},
     {{message::totalsgiven, 0, 0}}},
    // The CR of a CR LF is no blank at a line's end, as the table's is.
    {"the table with CR LF and no blank at the ends of its lines is totals typed",
     "1 90 80 70 60 300\r\n2 85 75 65 55 280\r\n3 100 90 80 70 340\r\n4 70 60 50 40 220\r\n"
     "5 95 85 75 65 320\r\n0 88 78 68 58 292\r\n",
     6,
     {{1, 90, 80, 70, 60},
      {300, 2, 85, 75, 65},
      {55, 280, 3, 100, 90},
      {80, 70, 340, 4, 70},
      {60, 50, 40, 220, 5},
      {95, 85, 75, 65, 320}},
     {{message::totalsgiven, 0, 0}}},
    {"a total on every line but one",
     "1 90 80 70 60 300\n2 85 75 65 55 280\n3 100 90 80 70 340\n4 70 60 50 40\n"
     "5 95 85 75 65 320\n",
     6,
     {{1, 90, 80, 70, 60},
      {300, 2, 85, 75, 65},
      {55, 280, 3, 100, 90},
      {80, 70, 340, 4, 70},
      {60, 50, 40, 5, 95},
      {85, 75, 65, 320}},
     {{message::totalsgiven, 0, 0}}},
    {"totals with a letter stuck to two of them are no total column",
     "1 90 80 70 60 300\n2 85 75 65 55 280x\n3 100 90 80 70 340x\n4 70 60 50 40 220\n"
     "5 95 85 75 65 320\n",
     3,
     {{1, 90, 80, 70, 60}, {300, 2, 85, 75, 65}, {55, 280}},
     {{message::notanumberafter, 2, 15},
      {message::notanumberafter, 3, 16},
      {message::stopped, 2, 18}}},
    {"the table gradetable saves and a line after it is no table of its own",
     "1 90 80 70 60 300 \n2 85 75 65 55 280 \n3 100 90 80 70 340 \n4 70 60 50 40 220 \n"
     "5 95 85 75 65 320 \n0 88 78 68 58 292 \n6 1 2 3 4\n",
     6,
     {{1, 90, 80, 70, 60},
      {300, 2, 85, 75, 65},
      {55, 280, 3, 100, 90},
      {80, 70, 340, 4, 70},
      {60, 50, 40, 220, 5},
      {95, 85, 75, 65, 320}},
     {{message::totalsgiven, 0, 0}}},
    {"one entry with its total is no total column",
     "1 90 80 70 60 300\n",
     2,
     {{1, 90, 80, 70, 60}, {300}},
     {{message::endsinsideentry, 1, 18}, {message::fewentries, 0, 0}}},
    {"six numbers a line that are no totals are no total column",
     "1 90 80 70 60 1\n2 85 75 65 55 2\n3 100 90 80 70 3\n4 70 60 50 40 4\n5 95 85 75 65 5\n",
     6,
     {{1, 90, 80, 70, 60},
      {1, 2, 85, 75, 65},
      {55, 2, 3, 100, 90},
      {80, 70, 3, 4, 70},
      {60, 50, 40, 4, 5},
      {95, 85, 75, 65, 5}},
     {{message::eachline, 0, 0,
       "input.txt: every line holds 6 numbers, not 5: a line is a key and four grades"}}},
    // The window holds 1 MiB from the start of the line where reading
    // stopped: a file that ends just there is looked at to its end, its
    // last line judged with or without a line break, and one byte more is
    // not looked at.
    {"a file that ends where the window does is looked at to its end",
     "1 x\n" + repeated("1 2 3 4 5" + std::string(190, ' ') + "\n", 5000) + "1 2 3 4 5" +
         std::string((1 << 20) - 4 - 200 * 5000 - 10, ' ') + "\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::stopped, 1, 3}}},
    {"the last line without a line break where the window ends is judged",
     "1 x\n" + repeated("1 2 3 4 5" + std::string(190, ' ') + "\n", 5000) + "y 2 3 4 5" +
         std::string((1 << 20) - 4 - 200 * 5000 - 9, ' '),
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::wordforkey, 5002, 1}, {message::stopped, 1, 3}}},
    {"a byte past the window is not looked at",
     "1 x\n" + repeated("1 2 3 4 5" + std::string(190, ' ') + "\n", 5000) + "y 2 3 4 5" +
         std::string((1 << 20) - 4 - 200 * 5000 - 9, ' ') + "z",
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::notlooked, 5001, 0}, {message::stopped, 1, 3}}},
    // Past the window there is only the last line's line break: nothing
    // more to look at, and the last line is judged.
    {"only the last line break past the window",
     "1 90 80 70 60\n2 B 75 65 55\n" +
         repeated("1 2 3 4 5" + std::string(190, ' ') + "\n", ((1 << 20) - 12) / 200 - 1) +
         "1 2 3 4" + std::string((1 << 20) - 12 - (((1 << 20) - 12) / 200 - 1) * 200 - 9, ' ') +
         "x\n",
     2,
     {{1, 90, 80, 70, 60}, {2}},
     {{message::wordforgrade, 2, 3}, {message::missinggrade, 5244, 363}, {message::stopped, 2, 3}}},
    // Where the window ends inside the line where reading stopped, or the
    // next, that line is the last looked at.
    {"the window ends inside the line where reading stopped",
     "1 x " + std::string(1100000, 'y') + "\nz\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::notlooked, 1, 0}, {message::stopped, 1, 3}}},
    {"the window ends inside the line after the one where reading stopped",
     "1 x\n" + std::string(1100000, 'y') + "\nz\n",
     1,
     {{1}},
     {{message::missinggrade, 1, 3}, {message::notlooked, 1, 0}, {message::stopped, 1, 3}}},
    // The window starts at such a word, not half a window before the
    // number joined to it, so that the word is read whole.
    {"numbers joined far into a long word",
     "1 2 3 4 0." + std::string(600000, '5') + "-6 7 8 9\n11 12 13 14 15\n16 17 18 19 20\n" +
         "21 22 23 24 25\n",
     5,
     {{1, 2, 3, 4, 5.0 / 9},
      {-6, 7, 8, 9, 11},
      {12, 13, 14, 15, 16},
      {17, 18, 19, 20, 21},
      {22, 23, 24, 25}},
     {{message::lineshifts, 1, 0},
      {message::joined, 1, 9},
      {message::endsinsideentry, 4, 15},
      {message::gradenote, 1, 9}}},
    // A window that ends between two lines is read on from there.
    {"numbers joined, then more blanks than a window holds",
     "1 75-65 3 4\n" + repeated("1 2 3 4 5\n", 3) + std::string(1 << 20, ' ') + "\n5 1 2 3 4\n",
     6,
     {{1, 75, -65, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {5, 1, 2, 3, 4}},
     {{message::joined, 1, 3}}},
    {"numbers joined in a line that the window ends inside",
     "1-2 3 4 5 6 7 8 9" + std::string(1100000, ' ') + "\n1 2 3 4 5\n",
     3,
     {{1, -2, 3, 4, 5}, {6, 7, 8, 9, 1}, {2, 3, 4, 5}},
     {{message::notlooked, 1, 0}, {message::endsinsideentry, 2, 10}, {message::fewentries, 0, 0}}},
    // Where a file has no LF, as old Mac programs save it, CR alone ends a
    // line for every place and layout the messages name.
    {"lines that end in CR alone",
     "1 90 80 70 60\r2 85 75 65 55\r3 100 90 80 70\r4 70 x 50 40\r5 95 85 75 65\r",
     4,
     {{1, 90, 80, 70, 60}, {2, 85, 75, 65, 55}, {3, 100, 90, 80, 70}, {4, 70}},
     {{message::missinggrade, 4, 6}, {message::stopped, 4, 6}}},
    {"a heading above lines that end in CR alone",
     "Nr Math English Art Music\r1 90 80 70 60\r2 85 75 65 55\r",
     1,
     {},
     {{message::headingline, 1, 1}, {message::nothingread, 0, 0}}},
    {"a line a grade short among lines that end in CR alone",
     "1 90 80 70 60\r2 85 75 65\r3 100 90 80 70\r4 70 60 50 40\r5 95 85 75 65\r",
     5,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 3},
      {100, 90, 80, 70, 4},
      {70, 60, 50, 40, 5},
      {95, 85, 75, 65}},
     {{message::lineshifts, 2, 0}, {message::endsinsideentry, 5, 14}}},
    // The pass counts the lines by CR itself, so that its verdict is the
    // LF twin's: a line short and the next one long shift two entries.
    {"a line short and one long among lines that end in CR alone",
     "1 90 80 70 60\r2 85 75 65\r3 100 90 80 70 1\r4 70 60 50 40\r5 95 85 75 65\r",
     6,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 3},
      {100, 90, 80, 70, 1},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 75, 65}},
     {{message::lineshifts, 2, 0}, {message::linecount, 3, 0}}},
    {"a key the table rounds on a line that ends in CR alone",
     "1 90 80 70 60\r2 85 75 65 55\r3 100 90 80 70\r1234567 70 60 50 40\r5 95 85 75 65",
     5,
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {1234567, 70, 60, 50, 40},
      {5, 95, 85, 75, 65}},
     {{message::keynote, 4, 1}},
     cleanrun},
    // Past the window that the diagnosis reads again, the lines are still
    // the pass's, counted by CR.
    {"a word past the window among lines that end in CR alone",
     "1 2 3 4 5\r" + std::string(1100000, '\r') + "x\r",
     2,
     {{1, 2, 3, 4, 5}},
     {{message::wordforkey, 1100002, 1}, {message::stopped, 1100002, 1}}},
    {"numbers joined past the window among lines that end in CR alone",
     std::string(1100000, '\r') + "1-2 3 4 5 6 7 8 9 10\r",
     3,
     {{1, -2, 3, 4, 5}, {6, 7, 8, 9, 10}},
     {{message::joined, 1100001, 1}, {message::fewentries, 0, 0}}},
    // A number's text goes on from one block to the next wherever the
    // block ends in it: in the power of ten's digits, or right after its
    // 'e', before the sign.
    {"a power of ten's digits across the end of the first block",
     std::string(65532, ' ') + "5e+10 1 2 3 4\n" + example.substr(example.find('\n') + 1),
     6,
     {{5e10, 1, 2, 3, 4},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 75, 65}},
     {},
     cleanrun},
    {"a power of ten's sign just after the first block",
     std::string(65534, ' ') + "5e+10 1 2 3 4\n" + example.substr(example.find('\n') + 1),
     6,
     {{5e10, 1, 2, 3, 4},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 75, 65}},
     {},
     cleanrun},
    // A line is named by its first mistake: numbers joined before the word
    // where reading stopped on it are named first.
    {"numbers joined before the stop on its line",
     "1 90 80 70-60 B\n2 85 75 65 55\n",
     2,
     {{1, 90, 80, 70, -60}},
     {{message::joined, 1, 9}, {message::wordforkey, 1, 15}, {message::stopped, 1, 15}}},
    // An 'e' starts a power of ten only after digits.
    {"a word that starts with e is no power of ten",
     "1 90 excused 70 60\n",
     1,
     {{1, 90}},
     {{message::wordforgrade, 1, 6}, {message::stopped, 1, 6}}},
    // What follows the heading is read again, however many blocks away.
    {"a heading line far above the numbers",
     "Nr Math English Art Music" + std::string(70000, '\n') + "1 90 80 70 60\n",
     1,
     {},
     {{message::headingline, 1, 1}, {message::nothingread, 0, 0}}},
    {"a word that starts a line stands where a key belongs",
     "1 90 80 70 60\nAnna 85 75 65 55\nBen 1 2 3 4\n",
     2,
     {{1, 90, 80, 70, 60}},
     {{message::wordforkey, 2, 1}, {message::wordforkey, 3, 1}, {message::stopped, 2, 1}}},
// Only Windows ends a file at a Ctrl-Z.
#ifdef _WIN32
    {"ctrl-z ends the file",
     "1 2 3\x1a 4 5",
     1,
     {{1, 2, 3}},
     {{message::ctrlz, 1, 6}, {message::endsinsideentry, 1, 6}, {message::fewentries, 0, 0}}},
    {"ctrl-z with no number after it ends the file without a word",
     "1 2 3\x1a x",
     1,
     {{1, 2, 3}},
     {{message::endsinsideentry, 1, 6}, {message::fewentries, 0, 0}}},
    // The mark is the last byte of a block, for any block of a power of two
    // up to 64 KiB; the number is in the next.
    {"ctrl-z after the block that holds it is looked past for numbers",
     "1 2 3" + std::string(65530, ' ') + "\x1a" + std::string(3000, ' ') + "4",
     1,
     {{1, 2, 3}},
     {{message::ctrlz, 1, 65536}, {message::endsinsideentry, 1, 6}, {message::fewentries, 0, 0}}},
    // 4 KiB after it are looked at, and no more.
    {"ctrl-z with a number far after it is not named",
     "1 2 3\x1a" + std::string(200000, ' ') + "4",
     1,
     {{1, 2, 3}},
     {{message::endsinsideentry, 1, 6}, {message::fewentries, 0, 0}}},
    {"a ctrl-z after a word that stopped reading is not named",
     "1 B\x1a 5",
     1,
     {{1}},
     {{message::wordforgrade, 1, 3}, {message::stopped, 1, 3}}},
#else
    {"ctrl-z is a byte like any other",
     "1 2 3\x1a 4 5",
     1,
     {{1, 2, 3}},
     {{message::hiddenword, 1, 5,
       R"(input.txt:1:5: '3\x1a' holds a control character, which does not show; delete it)"},
      {message::stopped, 1, 6}}},
#endif
    longnumber("2 to the 53 plus 1 then zeros ties to even", "9007199254740993." + zeros,
               9007199254740992.0, true),
    longnumber("2 to the 53 plus 1 then zeros and a 1 rounds up", "9007199254740993." + zeros + "1",
               9007199254740994.0, true),
    longnumber("dropped integer digits count in the exponent",
               "9007199254740993" + zeros + "1e-1001", 9007199254740994.0, true),
    longnumber("halfway below the least denormal ties to 0",
               leasthalfway + std::string(100, '0') + "e-1175", 0.0),
    longnumber("just above that halfway is the least denormal",
               leasthalfway + std::string(100, '0') + "1e-1176",
               std::numeric_limits<double>::denorm_min()),
    longnumber("just below halfway to 2 to the 1024 is the largest double", belowlargesthalfway,
               largest, true),
    outofrange("halfway to 2 to the 1024 is out of range", largesthalfway + "." + zeros,
               "input.txt:1:1: '179769313486231580793728...' is out of range: it counts as "
               "1.79769e+308"),
    longnumber("leading zeros", "-" + zeros + "1.5", -1.5),
    longnumber("fraction zeros made up for by the exponent", "0." + zeros + "15e1001", 1.5),
    longnumber("integer zeros made up for by the exponent", "15" + zeros + "e-1000", 15),
    // A teacher's next mistakes.  Each is told what it is, and where the
    // message names an edit, the word so edited reads as what it promises
    // (the test everyEditThatAMessageNamesWorks tries each).
    // A grade left out, with a mark for it.
    asgrade("a hyphen alone for a grade left out", "-", {{1}}, message::missinggrade,
            "input.txt:1:3: '-' leaves the grade out: write a number, 0 where the student has none",
            3),
    asgrade("an en dash alone for a grade left out", "\xe2\x80\x93", {{1}}, message::missinggrade,
            "", 3),
    asgrade("an em dash alone for a grade left out", "\xe2\x80\x94", {{1}}, message::missinggrade,
            "input.txt:1:3: '—' leaves the grade out: write a number, 0 where the student has none",
            3),
    asgrade("an en dash alone saved as ansi", "\x96", {{1}}, message::missinggrade, "", 3),
    asgrade("an em dash alone saved as ansi", "\x97", {{1}}, message::missinggrade, "", 3),
    asgrade("a question mark for a grade left out", "?", {{1}}, message::missinggrade, "", 3),
    asgrade("an x for a grade left out", "X", {{1}}, message::missinggrade, "", 3),
    asgrade("n/a for a grade left out", "N/A", {{1}}, message::missinggrade, "", 3),
    asgrade("absent for a grade left out", "absent", {{1}}, message::missinggrade, "", 3),
    asgrade("abs for a grade left out", "Abs", {{1}}, message::missinggrade, "", 3),
    asgrade("an em dash before a number is a minus sign",
            "\xe2\x80\x94"
            "5",
            {{1}}, message::dashword, "", 3),
    asgrade("a dash between numbers gets no edit that joins them",
            "5\xe2\x80\x94"
            "3",
            {{1, 5}}, message::notanumber, "", 4),
    askey("a dash alone where a key belongs is no grade left out", "\xe2\x80\x94", {},
          message::notanumber, "", 1),
    // Digits of other scripts, named by their script and written in ASCII's.
    asgrade("arabic-indic digits", "\xd9\xa8\xd9\xa5", {{1}}, message::scriptdigits,
            "input.txt:1:3: '٨٥' is written in Arabic-Indic digits: write 85", 3),
    asgrade("a sign before arabic-indic digits", "-\xd9\xa8\xd9\xa5", {{1}}, message::scriptdigits,
            "", 3),
    asgrade("the arabic decimal separator is a point", "\xd9\xa8\xd9\xa5\xd9\xab\xd9\xa5", {{1}},
            message::scriptdigits,
            "input.txt:1:3: '٨٥٫٥' is written in Arabic-Indic digits: write 85.5", 3),
    askey("persian digits in a key", "\xdb\xb1\xdb\xb2", {}, message::scriptdigits,
          "input.txt:1:1: '۱۲' is written in Extended Arabic-Indic digits: write 12", 1),
    asgrade("devanagari digits", "\xe0\xa5\xae\xe0\xa5\xab", {{1}}, message::scriptdigits,
            "input.txt:1:3: '८५' is written in Devanagari digits: write 85", 3),
    asgrade("bengali digits", "\xe0\xa7\xae\xe0\xa7\xab", {{1}}, message::scriptdigits, "", 3),
    asgrade("thai digits", "\xe0\xb9\x98\xe0\xb9\x95", {{1}}, message::scriptdigits,
            "input.txt:1:3: '๘๕' is written in Thai digits: write 85", 3),
    asgrade("a digit of another script after one of ascii", "8\xd9\xa5", {{1, 8}},
            message::scriptdigits, "", 4),
    asgrade("full-width digits keep their message", "\xef\xbc\x98\xef\xbc\x95", {{1}},
            message::fullwidthword, "", 3),
    // Thousands separators in a key; a decimal comma in a grade.
    askey("a key with a thousands comma", "1,001", {{1}}, message::thousandskey,
          "input.txt:1:1: '1,001' is a key written with a thousands separator: write 1001", 2),
    askey("a key with two groups of thousands", "12,345", {{12}}, message::thousandskey, "", 3),
    askey("a key with an apostrophe for thousands", "1'001", {{1}}, message::thousandskey,
          "input.txt:1:1: '1'001' is a key written with a thousands separator: write 1001", 2),
    askey(
        "a key with a no-break space for thousands",
        "20\xc2\xa0"
        "231",
        {{20}}, message::thousandskey,
        R"(input.txt:1:1: '20\xc2\xa0231' is a key written with a thousands separator: write 20231)",
        3),
    askey("a key with a thin space for thousands",
          "20\xe2\x80\x89"
          "231",
          {{20}}, message::thousandskey, "", 3),
    askey("a comma before two digits in a key is a decimal comma", "1,01", {{1}},
          message::decimalcomma, "", 2),
    asgrade("a comma before three digits in a grade is a decimal comma", "85,500", {{1, 85}},
            message::decimalcomma,
            "input.txt:1:3: '85,500' is not a number: write 85.500, with a point", 5),
    {"a no-break space that parts a key from a grade of three digits",
     "4\xc2\xa0"
     "100 90 80 70\n",
     1,
     {{4}},
     {{message::spaceafter, 1, 1}, {message::stopped, 1, 2}}},
    // Letters that look like digits.
    asgrade("the letter O for a zero", "9O", {{1, 9}}, message::letterdigit,
            "input.txt:1:3: '9O': the letter O stands where a 0 belongs: write 90", 4),
    asgrade("a small l for a one", "l00", {{1}}, message::letterdigit,
            "input.txt:1:3: 'l00': the letter l stands where a 1 belongs: write 100", 3),
    asgrade("the letter S for a five", "8S", {{1, 8}}, message::letterdigit, "", 4),
    asgrade("a small o between digits", "1o0", {{1, 1}}, message::letterdigit, "", 4),
    askey("the letter O in a key, after a digit", "1O", {{1}}, message::letterdigit, "", 2),
    askey("a letter that starts a key is the key's own", "S1234", {}, message::wordforkey, "", 1),
    asgrade("the letter O alone for a zero", "O", {{1}}, message::letteralone,
            "input.txt:1:3: 'O' is a letter, not a grade: where it stands for 0, write 0", 3),
    asgrade("the letter I alone for a one", "I", {{1}}, message::letteralone, "", 3),
    // Fractions.
    asgrade("a fraction's sign after a grade", "85\xc2\xbd", {{1, 85}}, message::fractionsign,
            "input.txt:1:3: '85½' is not a number: '½' is a fraction's sign; write 85.5", 5),
    asgrade(
        "a fraction's sign saved as ansi", "85\xbc", {{1, 85}}, message::fractionsign,
        ansi(R"(input.txt:1:3: '85\xbc' is not a number: '\xbc' is a fraction's sign; write 85.25)",
             R"(input.txt:1:3: '85¼' is not a number: '¼' is a fraction's sign; write 85.25)"),
        5),
    asgrade("a fraction's sign after a point is text stuck to it", "85.5\xc2\xbd", {{1, 85.5}},
            message::notanumberafter, "", 7),
    asgrade("points out of a total", "17/20", {{1, 17}}, message::pointsoutof,
            "input.txt:1:3: '17/20' is not a number: write the points alone, 17, without '/20'", 5),
    // Where a hint's edit would leave the line wrong, or a guess would be.
    asgrade("a dash between the key and the grades is no grade left out", "- 85", {{1}},
            message::notanumber, "", 3),
    asgrade("a sign before a letter for a digit names the letter", "-O5", {{1}},
            message::letterdigit,
            "input.txt:1:3: '-O5': the letter O stands where a 0 belongs: write -05", 3),
    {"names with a surname before the grades are no headings",
     "Ann Smith 85 90 70 60\nBob Jones 1 2 3 4\n3 1 2 3 4\n4 1 2 3 4\n5 1 2 3 4\n",
     1,
     {},
     {{message::wordforkey, 1, 1}, {message::wordforkey, 2, 1}, {message::nothingread, 0, 0}}},
    asgrade("a comment sign inside an entry is no comment", "#4", {{1}}, message::notanumber, "",
            3),
    asgrade("digits of another script with a sign stuck to them are no letters",
            "\xd9\xa8\xd9\xa5%", {{1}}, message::notanumber, "", 3),
    askey("a key in digits of another script with their thousands separator is no name",
          "\xd9\xa1\xd9\xac\xd9\xa0\xd9\xa0\xd9\xa1", {}, message::notanumber, "", 1),
    asgrade("a digit of another script after a special space is not deleted", "85\xc2\xa0\xd9\xa5",
            {{1, 85}}, message::notanumber, "", 5),
    {"signs of a column too narrow for its key",
     "### 90 80 70 60\n" + example,
     1,
     {},
     {{message::narrowcolumn, 1, 1}, {message::nothingread, 0, 0}}},
    // A group of digits cut short after a special space is no thousands
    // separator, wherever it stands.
    asgrade("a special space and a group of digits cut short",
            "85\xc2\xa0"
            "100%",
            {{1, 85}}, message::notanumber, "", 5),
    askey("a key with a special space and a group cut short",
          "1\xc2\xa0"
          "001x",
          {{1}}, message::notanumber, "", 2),
    {"a special space and a group cut short after the last grade",
     "1 1 2 3 4\n2 1 2 3 4\n3 1 2 3 4\n4 1 2 3 4\n5 1 2 3 4\xc2\xa0"
     "000x\n",
     6,
     {{1, 1, 2, 3, 4}, {2, 1, 2, 3, 4}, {3, 1, 2, 3, 4}, {4, 1, 2, 3, 4}, {5, 1, 2, 3, 4}},
     {{message::notanumber, 5, 9}}},
    // Comments, formulas and what a spreadsheet shows for a number.
    {"a comment after the grades",
     "1 90 80 70 60 # good\n2 85 75 65 55\n",
     2,
     {{1, 90, 80, 70, 60}},
     {{message::commentafter, 1, 15,
       "input.txt:1:15: '#' starts a comment: delete it and what follows it on the line"},
      {message::stopped, 1, 15}}},
    {"a comment of two slashes after the grades",
     "1 90 80 70 60\n2 85 75 65 55 //late\n",
     3,
     {{1, 90, 80, 70, 60}, {2, 85, 75, 65, 55}},
     {{message::commentafter, 2, 15}, {message::stopped, 2, 15}}},
    asgrade("a formula in a grade's place", "=B2+1", {{1}}, message::formula,
            "input.txt:1:3: '=B2+1' is a formula, which a text file does not work out: write its "
            "number",
            3),
    asgrade(
        "a spreadsheet's error value", "#DIV/0!", {{1}}, message::sheeterror,
        "input.txt:1:3: '#DIV/0!' is a spreadsheet's error, not a number: mend its formula, then "
        "save again",
        3),
    asgrade("libreoffice's error value", "Err:502", {{1}}, message::sheeterror, "", 3),
    asgrade("a column too narrow for its number", "####", {{1}}, message::narrowcolumn,
            "input.txt:1:3: '####' is a column too narrow for its number: widen it in the sheet, "
            "then save it again",
            3),
    {"signs of a heading at a line's start are a comment",
     "## Grades\n" + example,
     1,
     {},
     {{message::commentline, 1, 1}, {message::nothingread, 0, 0}}},
    asgrade("a comma before the decimals alone", ",5", {{1}}, message::decimalcomma,
            "input.txt:1:3: ',5' is not a number: write 0.5, with a point", 3),
    // Text stuck to a number, and what is no number at all.
    asgrade("a unit after a grade", "85pts", {{1, 85}}, message::notanumberafter,
            "input.txt:1:3: '85pts' is not a number: delete the 'pts' after 85", 5),
    asgrade("digits after a colon are no unit", "8:30", {{1, 8}}, message::notanumber, "", 4),
    asgrade(
        "an escape sequence is named whole", "\x1b[0m90", {{1}}, message::hiddenword,
        R"(input.txt:1:3: '\x1b[0m90' holds a control sequence, which does not show; delete it)",
        3),
    asgrade("a nul before a number",
            std::string("\0"
                        "90",
                        3),
            {{1}}, message::hiddenword,
            R"(input.txt:1:3: '\x0090' holds a control character, which does not show; delete it)",
            3),
    asgrade("a del inside a number",
            "9\x7f"
            "0",
            {{1, 9}}, message::hiddenword, "", 4),
    asgrade("a control character that no edit makes a number is no letter", "\x1b[", {{1}},
            message::notanumber, "", 3),
    asgrade(
        "a sign before full-width digits", "-\xef\xbc\x99", {{1}}, message::fullwidthword,
        "input.txt:1:3: '-９' is not a number: '９' is full width; type digits and signs in half "
        "width",
        3),
    longnumber("exponent with many leading zeros", "1e" + zeros + "5", 100000),
    longnumber("exponent of many digits below the range", "1e-" + std::string(30, '9'), 0.0),
    longnumber("zero with an exponent of many digits", "-0e" + std::string(30, '9'), -0.0),
    outofrange("exponent of many digits above the range", "1e" + std::string(30, '9'),
               "input.txt:1:1: '1e9999999999999999999999...' is out of range: it counts as "
               "1.79769e+308"),
};

namespace {

// Adds nothing to the base class: the row comes in as the parameter, and each test works on a
// table and a result of its own, so rows do not affect one another through the fixture.
class reader : public testing::TestWithParam<readcase> {};

// Runs one row through readtext and holds the result against the row: the markers, the cells bit
// by bit, the status and wording of each message, and the list of kinds and places in order. The
// checks are EXPECTs, so a failing one does not hide the others.
TEST_P(reader, storesMarksAndReports)
{
    const readcase& c = GetParam();
    // The braces set the cells to 0 first. Without them a cell that reading does not reach could
    // hold whatever was in memory, and the comparison below covers those cells too.
    table grades{};
    // The cells come back through grades, the markers and the problems in the result. The row's
    // bytes are handed over as one string, with its NULs and with or without a last line break, as
    // the row gives them.
    readback got = readtext(c.input, grades);

    // One X is expected for each pass. A row of 0 passes, such as the empty file, expects an empty
    // string. The cast turns the row's signed count into the size that the constructor wants, so
    // passes must not be negative.
    EXPECT_EQ(got.markers, std::string(static_cast<std::size_t>(c.passes), 'X'));
    // Goes over the whole table and not just over the cells the row lists, so that a number stored
    // where none belongs is found as well. For "1 inf" the row lists the single cell 1, and the
    // cells behind it are compared all the same.
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            // stored may hold fewer rows than the table, and shorter ones: many rows give {{1}} or
            // nothing at all. It is therefore read through cellof with the place asked for and not
            // indexed here, where a missing cell would lie outside the vector.
            double want = cellof(c.stored, r, k);
            // Compares bits because == takes -0.0 and 0.0 for equal. The row of signs expects -0.0
            // for "-0", and the row with "8-0" expects it for the second of the two numbers. No
            // tolerance is left either, so a conversion that is off in its last bit fails, which
            // the rows of long numbers depend on.
            EXPECT_TRUE(samebits(grades[r][k], want))
                << "cell " << r << "," << k << " holds " << grades[r][k] << ", not " << want;
        }
    // Both the messages found and those wanted are turned into strings by placed, so that one
    // EXPECT_EQ can compare the lists and a failure prints them in readable form.
    std::vector<std::string> found;
    // Checks each message on its own before the lists are compared, so status and pattern are
    // checked even for a message the row did not expect.
    for (const problem& p : got.found) {
        // Line and column go in with the kind, so that the right message at the wrong place counts
        // as a difference.
        found.push_back(placed(p.kind, p.line, p.column));
        // The wording serves the pattern check and also tells which message it was when the status
        // or the pattern does not fit.
        std::string text = messagetext(p);
        // These two kinds tell that the table shows a number rounded, while the number itself is
        // stored as read. They must carry cleanrun whatever status the row gives for its other
        // messages, as in longnumber, where a gradenote stands next to a fewentries.
        bool note = p.kind == message::keynote || p.kind == message::gradenote;
        // The row's status is asked of each message that is no note. A row without problems has no
        // message to check it on, so its status plays no part in this test.
        EXPECT_EQ(p.status, note ? cleanrun : c.status) << text;
        // regex_match wants the pattern to cover the text from end to end, so words too many fail
        // as well as a fact left out. This runs for messages without an exact wording in their row
        // too, which is what lets a row leave shown empty.
        EXPECT_TRUE(std::regex_match(text, pattern(listedtext(p.kind))))
            << "a fact is missing: " << text;
    }
    // Made at its full size because transform below writes over existing elements and does not
    // append; an empty vector would be written past its end.
    std::vector<std::string> wanted(c.problems.size());
    // Goes through the same placed as the messages found, so a change in how a place is written
    // reaches both lists alike.
    std::transform(c.problems.begin(), c.problems.end(), wanted.begin(),
                   [](const finding& f) { return placed(f.kind, f.line, f.column); });
    // Compares number, order and content at once: a message missing, one too many or two in the
    // wrong order all fail. As an EXPECT it lets the test go on with lists of different lengths,
    // which the loop after it has to allow for.
    EXPECT_EQ(found, wanted);
    // Stops at the shorter list, since the two can differ in length when the comparison above has
    // failed, and going by the longer one would read past the end of the other. Messages are
    // paired by position, so after one that is missing the later pairs may not belong together:
    // look at the list's failure first.
    for (std::size_t i = 0; i < std::min(got.found.size(), c.problems.size()); ++i) {
        // Empty in a finding that gives a kind and a place and no exact text.
        const std::string& shown = c.problems[i].shown;
        // Made again from the problem, because the texts of the first loop were not kept.
        std::string text = messagetext(got.found[i]);
        // An empty shown passes without a comparison. Otherwise the text must be equal to the last
        // character, and a failure prints both, one below the other, since the condition alone
        // would show as false and no more.
        EXPECT_TRUE(shown.empty() || text == shown) << text << "\n  is not\n" << shown;
    }
}

// Makes one test of each row, so that a failure names its row and a single row can be run with
// --gtest_filter under cases/reader.storesMarksAndReports. GoogleTest accepts letters, digits and
// underscores in these names and wants them all different, while the rows' names hold blanks and
// commas. rowname makes the test's name from the row, so two rows must not come to the same one.
INSTANTIATE_TEST_SUITE_P(cases, reader, testing::ValuesIn(readcases), rowname<readcase>);

// Where a line and a column of the text begin: lines end at LF, or at CR
// alone in a file that has no LF.  npos where the text has no such place.
std::size_t placein(const std::string& text, long long line, long long column)
{
    const char end =
        text.find('\n') == std::string::npos && text.find('\r') != std::string::npos ? '\r' : '\n';
    std::size_t start = 0;
    for (long long l = 1; l < line; ++l) {
        // Searches from the start of the current line, so a blank line counts as well: its line
        // end is found right at start.
        start = text.find(end, start);
        if (start == std::string::npos)
            return start;
        // One past the line end. After the last line break this is the size of the text, from
        // which find may still search; it finds nothing there.
        ++start;
    }
    // Columns count from 1 and in bytes, so a character of three bytes takes three columns. The
    // column 0 of a message about a whole line is no place inside it, and the function is not
    // meant to be asked for one.
    auto at = start + static_cast<std::size_t>(column - 1);
    // Guards the end of the text, not the end of the line. A place just past the last byte, as
    // 1:68 in a text of 67 bytes, gives npos, because there is no byte to edit there.
    return at < text.size() ? at : std::string::npos;
}

// Every message that names an edit of a word (the text to write in its
// place, what to delete, an ordinary space to type), made on the word in
// the file: read again, the file has no problem where the word stood.
TEST(edits, everyEditThatAMessageNamesWorks)
{
    // Counts the edits made, so that the test can tell at its end whether it had anything to
    // check.
    int tried = 0;
    // All rows go through this one test, so its failure messages have to name the row themselves.
    for (const readcase& c : readcases) {
        // readtext wants a table to fill. Its cells are not looked at here, nor are those of the
        // second reading: this test is about the messages alone.
        table grades{};
        // The loop takes the member found straight from the returned value, which keeps that value
        // alive until the loop ends. With a function call in between, the value would be gone
        // before the first turn in versions before C++23.
        for (const problem& p : readtext(c.input, grades).found) {
            // A message without an edit has an empty fix. It is passed over and does not count as
            // tried.
            if (p.fix.empty())
                continue;
            // Turns the message's line and column into an offset in the row's own input, the text
            // the message was made from.
            std::size_t at = placein(c.input, p.line, p.column);
            // Has to end the test at once: with npos as the position, replace below would throw
            // out_of_range. It fails when a message that names an edit points outside the text.
            ASSERT_NE(at, std::string::npos) << c.name << ": " << messagetext(p);
            // Moves on to the next blank byte or the end of the file, so that at and end enclose
            // the whole word. The bound is tested first, because a word may stand at the very end
            // of an input without a line break.
            std::size_t end = at;
            while (end < c.input.size() && !spacebyte(c.input[end]))
                ++end;
            // A fresh copy for each message, so one edit at a time is tried on the file as it was.
            // In a row with three mistakes each edit is made with the other two still in the file.
            std::string edited = c.input;
            // The whole word gives way to fix, not just the part that is wrong, so fix has to hold
            // the complete new text. With "75.5" as fix, "2 75,5 75 65 55" becomes "2 75.5 75 65
            // 55". Old and new may differ in length; what stands before the word keeps its place.
            edited.replace(at, end - at, p.fix);
            table again{};
            // Looks at the place of the edit and no other: the file may still have its other
            // mistakes, and new ones may come up because reading now gets further. Line and column
            // can be compared as they are, since the edit leaves what stands before the word in
            // place. A note with cleanrun is allowed there, as a number that reads well may still
            // be rounded in the table.
            for (const problem& after : readtext(edited, again).found)
                EXPECT_FALSE(after.line == p.line && after.column == p.column &&
                             after.status != cleanrun)
                    << c.name << ": " << messagetext(p)
                    << "\n  edited, gives: " << messagetext(after);
            // Counts an edit whether or not its check held, as EXPECT_FALSE does not leave the
            // loop.
            ++tried;
        }
    }
    // Without this the test would pass with nothing checked if fix were empty in each problem.
    EXPECT_GT(tried, 0) << "no row gave a message that names an edit";
}

// A file saved with CR alone at the end of each line is told as its twin
// with LF is: the same messages at the same places, the same status.  The
// twins are the rows' inputs that hold an LF and no CR, and generated
// files of lines of numbers and words, some long, some short.
std::vector<std::string> lfinputs()
{
    // Filled from three sources in turn: the rows above, one file written out here, and 3000
    // generated ones.
    std::vector<std::string> inputs;
    // An input without an LF has no line ends to change. One that holds a CR already would not
    // become a plain twin: CR LF would turn into two CRs, which is one empty line more.
    for (const readcase& c : readcases)
        if (c.input.find('\n') != std::string::npos && c.input.find('\r') == std::string::npos)
            inputs.push_back(c.input);
    // Reading stops on line 1, before its first line end, which lies past
    // the file's first bytes.
    inputs.push_back("1 90 80 70 x" + std::string(5000, ' ') +
                     "\n2 85 B 65 55\n3 100 C 80 70\n4 70 60 D 40\n5 95 85 75 65\n");
    // Words of different sorts: a plain number, one with decimals, a mark for a grade left out, a
    // name, two numbers joined, a decimal comma, a number out of range, a dash alone and a number
    // with a sign stuck to it. Mixed into the generated lines, they make reading stop at different
    // places, or not at all.
    const char* const words[] = {"90", "85.5", "x", "Anna", "75-65", "85,5", "1e400", "-", "7%"};
    // A fixed seed, so each run makes the same files and a failure can be repeated. The C++
    // standard fixes the numbers of mt19937_64, and the code below takes remainders instead of
    // using the library's distributions, whose results may differ from one library to another. One
    // draw more or fewer in the loops changes the files made after it.
    std::mt19937_64 random(46);
    // The draws of all files come from one sequence, so a file cannot be made again without making
    // those before it.
    for (int file = 0; file < 3000; ++file) {
        std::string input;
        // 0 to 7 lines; with 0 the file stays empty.
        auto lines = random() % 8;
        for (std::uint64_t line = 0; line < lines; ++line) {
            // Three lines in four hold five words, the number an entry has; the fourth holds 0 to
            // 7, which may be 5 by chance. Files thus tend to keep the layout of one entry a line,
            // with a line short or long here and there. A count of 0 leaves the line blank. The
            // second draw is made only when the first asks for it.
            auto count = random() % 4 == 0 ? random() % 8 : 5;
            for (std::uint64_t word = 0; word < count; ++word) {
                // About one word in twelve is taken from words, so a file of 35 words has about
                // three of them and much of it can be read as numbers.
                bool odd = random() % 12 == 0;
                // The other words are whole numbers from 0 to 100. The two branches differ in
                // type, a pointer and a std::string, and the result is a string. Only the branch
                // taken draws from random.
                input += odd ? words[random() % std::size(words)] : std::to_string(random() % 101);
                // A blank between two words and none behind the last, so a generated line has no
                // blank at its end.
                input += word + 1 < count ? " " : "";
            }
            // One line in ten is followed by an empty line, which both forms of a file have to
            // count alike in the line numbers they name.
            input += random() % 10 == 0 ? "\n\n" : "\n";
        }
        // One file in four loses its last byte, which is a line break, so that files without one
        // at the end occur too. The check for empty guards pop_back, which must not be called on
        // an empty string. The draw stands first in the condition and is made for empty files as
        // well.
        if (random() % 4 == 0 && !input.empty())
            input.pop_back();
        // A file of no lines, or of one line that lost its only break, holds no LF. It goes in all
        // the same; its twin is then the same text.
        inputs.push_back(input);
    }
    return inputs;
}

// What a run tells its user, in a form that can be compared: the markers, the messages as text and
// the status as one number. The cells are left out, so the comparison of twins is about what is
// said and not about what is stored.
struct told {
    std::string markers;
    // The messages in full, in the order found. The text names the place where a message has one,
    // as in "input.txt:1:3:", so a wrong line or column shows as a difference.
    std::vector<std::string> lines;
    // Starts at cleanrun, which a file without problems keeps.
    int status = cleanrun;
};

// Reads input once and gathers what was said about it. Each call has a table and a result of its
// own, so two calls share nothing through this function.
told tell(const std::string& input)
{
    table grades{};
    readback got = readtext(input, grades);
    told t;
    // The markers show how many passes were made, and twins have to agree on that as well as on
    // the messages.
    t.markers = got.markers;
    // One walk gives both the texts and the status. The order is kept, because a twin that says
    // the same things in another order is not told the same.
    for (const problem& p : got.found) {
        t.lines.push_back(messagetext(p));
        // The file's status is the highest among its problems, so a note with cleanrun beside
        // another problem does not lower it. This takes a higher number for the graver outcome and
        // supposes that no status lies below cleanrun.
        t.status = std::max(t.status, p.status);
    }
    return t;
}

// Reads each input twice, with LF and with CR as its line end, and expects the same markers,
// messages and status. It needs no list of expected messages, so it can cover generated files that
// no row describes; whether the messages are the right ones is left to the rows.
TEST(crlines, areToldAsTheirTwinWithLF)
{
    // The loop keeps the returned vector alive to its end. An input without an LF has itself for a
    // twin and passes if two readings of one text agree.
    for (const std::string& input : lfinputs()) {
        // A copy, because the LF form is still needed for its own reading and for the failure
        // message.
        std::string twin = input;
        // One byte takes the place of one byte, so each word keeps its offset and its column, and
        // the lines keep their numbers. Every LF has to go: with a single one left, the text would
        // be one with LF, in which CR alone ends no line.
        std::replace(twin.begin(), twin.end(), '\n', '\r');
        // The LF form is the measure: it stands as the expected side in the checks below, and the
        // CR form is held against it.
        told lf = tell(input);
        told cr = tell(twin);
        // A difference here means that the two readings made different numbers of passes. The
        // input is printed in its LF form, from which the twin can be made again.
        EXPECT_EQ(cr.markers, lf.markers) << input;
        // Compares number, order and wording at once, and with the wording the lines and columns
        // named.
        EXPECT_EQ(cr.lines, lf.lines) << input;
        // Checked apart from the texts, because status is a field of its own in each problem and
        // equal texts do not prove it equal.
        EXPECT_EQ(cr.status, lf.status) << input;
    }
}

// Not a test: with GRADETABLE_ROW_INPUTS naming a folder, each row's input
// is written there as a file named by the row's number, for
// tests/crossprocessor to run the program of every processor on.
TEST(rowinputs, writtenWhereAsked)
{
    // getenv gives a null pointer where the variable is not set, so the result must be tested
    // before a path is made of it.
    const char* folder = std::getenv("GRADETABLE_ROW_INPUTS");
    // GTEST_SKIP returns from the test and reports it as skipped, so no file is written unless
    // asked for, and below this point folder is not null.
    if (folder == nullptr)
        GTEST_SKIP() << "GRADETABLE_ROW_INPUTS names no folder";
    // Rows are counted from 0 in the order of readcases, so a row put in the middle moves the
    // numbers of those behind it. The numbers also differ by system: the rows for Ctrl-Z are five
    // on Windows and one elsewhere, which shifts the rows after them by four.
    int number = 0;
    for (const readcase& c : readcases) {
        // Binary mode keeps the bytes as the row has them; in text mode Windows would write CR LF
        // for each LF and so change what the rows are about. The folder must exist already, since
        // ofstream makes files and not folders. A file of the same name is emptied and written
        // anew.
        std::ofstream file(std::filesystem::path(folder) / std::to_string(number++),
                           std::ios::binary);
        // The string is written by its length, so the NULs inside some inputs go into the file
        // like other bytes. An empty input gives an empty file.
        file << c.input;
        // A file that could not be opened shows here too, because the failed state stays on the
        // stream through the write. The ASSERT ends the test at the first failure, and the files
        // written until then remain.
        ASSERT_TRUE(file.good()) << folder;
    }
}

}  // namespace
