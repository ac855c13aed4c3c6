// The reader: each row is the content of "input.txt" and what readentries
// makes of it.  Markers here are the ones written after each pass; readfile
// writes one more before it starts.
#include "cells.h"
#include "gradetable.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

struct readcase {
    const char* name;
    std::string input;
    int passes;
    cells stored;
    std::vector<std::string> problems;
    int status = inputproblem;  // the exit status each problem calls for
};

const std::string example =
    "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n";
const std::string exampleonline =
    "1 90 80 70 60 2 85 75 65 55 3 100 90 80 70 4 70 60 50 40 5 95 85 75 65";
const cells examplecells = {{1, 90, 80, 70, 60},
                            {2, 85, 75, 65, 55},
                            {3, 100, 90, 80, 70},
                            {4, 70, 60, 50, 40},
                            {5, 95, 85, 75, 65}};
const double largest = std::numeric_limits<double>::max();

// The first `kept` rows of the example, then `after`.
cells examplewith(std::size_t kept, const cells& after)
{
    cells joined(examplecells.begin(), examplecells.begin() + static_cast<std::ptrdiff_t>(kept));
    joined.insert(joined.end(), after.begin(), after.end());
    return joined;
}

// Decimal digits of exact integers, to write the points where rounding
// turns in full.
std::string times(const std::string& digits, std::uint64_t factor)
{
    std::string product;
    std::uint64_t carry = 0;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        carry += static_cast<std::uint64_t>(*d - '0') * factor;
        product.insert(product.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    for (; carry != 0; carry /= 10)
        product.insert(product.begin(), static_cast<char>('0' + carry % 10));
    return product;
}

// base to the exponent, a step of as many factors at a time as fit in 60
// bits, so that every test process does not spend long on it.
std::string power(std::uint64_t base, int exponent)
{
    std::uint64_t step = 1;
    int factors = 0;
    while (step <= (std::uint64_t{1} << 60) / base) {
        step *= base;
        ++factors;
    }
    std::string digits = "1";
    for (; exponent >= factors; exponent -= factors)
        digits = times(digits, step);
    for (; exponent > 0; --exponent)
        digits = times(digits, base);
    return digits;
}

// 2^-1075, halfway between 0 and the least denormal: 5^1075 times 10^-1075.
const std::string leasthalfway = power(5, 1075);
// Halfway between the largest double, (2^53 - 1) 2^971, and 2^1024.
const std::string largesthalfway = times(power(2, 970), (std::uint64_t{1} << 54) - 1);
const std::string belowlargesthalfway = largesthalfway.substr(0, largesthalfway.size() - 1) +
                                        static_cast<char>(largesthalfway.back() - 1) + "." +
                                        std::string(900, '9');
const std::string zeros(1000, '0');

// ASCII text as UTF-16 saves it: each byte with a NUL after it
// (little-endian) or before it (big-endian).
std::string utf16(const std::string& text, bool littleendian)
{
    std::string units;
    for (char c : text)
        units += littleendian ? std::string{c, '\0'} : std::string{'\0', c};
    return units;
}

// A number far longer than the digits the reader keeps, as the first grade
// of the only entry: it must hold what converting the whole text gives.
readcase longnumber(const char* name, const std::string& text, double value)
{
    return {name,
            "1 " + text + " 3 4 5\n",
            2,
            {{1, value, 3, 4, 5}},
            {"input.txt: only 1 of 5 entries; the missing entries count as 0 in the averages"}};
}

// The same, too large: it stops reading at once.
readcase outofrange(const char* name, const std::string& text, const char* message)
{
    return {name, text + " 2 3 4 5\n", 1, {{largest}}, {message}};
}

// "1.2.3" and the rest of its word: two numbers read from the word's start
// (1.2 and 0.3), then what the rest makes of it.
readcase aftertwonumbers(const char* name, const std::string& rest, const char* message)
{
    return {name, "1.2.3" + rest, 1, {{1.2, 0.3}}, {message}};
}

const readcase readcases[] = {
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
     {"input.txt:1:1: 'x' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"byte order mark alone",
     "\xEF\xBB\xBF",
     0,
     {},
     {"input.txt: no entries; every number counts as 0"}},
    {"half a byte order mark is content",
     "\xEF\xBB",
     1,
     {},
     {"input.txt:1:1: '\\xef\\xbb' is not a number; reading stopped there and the rest counts as "
      "0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"empty file", "", 0, {}, {"input.txt: no entries; every number counts as 0"}},
    {"white space only", " \n\t\n", 1, {}, {"input.txt: no entries; every number counts as 0"}},
    // A heading line above the numbers; the hint needs line 1 to hold no
    // number and the next line that holds anything to start with one.
    {"a heading line above the numbers",
     "Nr Name Math English Art Music\n" + example,
     1,
     {},
     {"input.txt:1:1: 'Nr' is not a number; reading stopped there, so nothing was read and "
      "every number counts as 0; line 1 looks like column headings: delete it"}},
    {"a heading line, blank lines and a signed number after it",
     "  Key\tGrade\r\n\r\n\t-1 90 80 70 60\n",
     1,
     {},
     {"input.txt:1:3: 'Key' is not a number; reading stopped there, so nothing was read and "
      "every number counts as 0; line 1 looks like column headings: delete it"}},
    {"a name as the first key, numbers after it on its line",
     "Anna 90 80 70 60\nBen 85 75 65 55\n",
     1,
     {},
     {"input.txt:1:1: 'Anna' is not a number; reading stopped there and the rest counts as 0; it "
      "stands where entry 1's key belongs, and a key is a number, such as a student number, not "
      "a name"}},
    {"a name where the second entry's key belongs",
     "1 90 80 70 60\nAnna 85 75 65 55\n",
     2,
     {{1, 90, 80, 70, 60}},
     {"input.txt:2:1: 'Anna' is not a number; reading stopped there and the rest counts as 0; it "
      "stands where entry 2's key belongs, and a key is a number, such as a student number, not "
      "a name"}},
    {"words on line 1 and a word at the start of line 2 are no heading",
     "Name Math\nAnna 90 80 70 60\n",
     1,
     {},
     {"input.txt:1:1: 'Name' is not a number; reading stopped there and the rest counts as 0; it "
      "stands where entry 1's key belongs, and a key is a number, such as a student number, not "
      "a name"}},
    {"a heading on line 2 is a word where a key belongs",
     "\nNr Name\n1 90 80 70 60\n",
     1,
     {},
     {"input.txt:2:1: 'Nr' is not a number; reading stopped there and the rest counts as 0; it "
      "stands where entry 1's key belongs, and a key is a number, such as a student number, not "
      "a name"}},
    // Something stuck to a number: the character that ends it is named.
    {"a percent sign after a grade",
     "1 85% 80 70 60\n",
     1,
     {{1, 85}},
     {"input.txt:1:3: '85%' is not a number (85 was read from its start); reading stopped there "
      "and the rest counts as 0; '%' ends the number: write the number alone, with nothing "
      "stuck to it"}},
    {"a time",
     "1 8:30 80 70 60\n",
     1,
     {{1, 8}},
     {"input.txt:1:3: '8:30' is not a number (8 was read from its start); reading stopped there "
      "and the rest counts as 0; ':' ends the number: write the number alone, with nothing "
      "stuck to it"}},
    {"a fraction",
     "1 1/2 80 70 60\n",
     1,
     {{1, 1}},
     {"input.txt:1:3: '1/2' is not a number (1 was read from its start); reading stopped there "
      "and the rest counts as 0; '/' ends the number: write the number alone, with nothing "
      "stuck to it"}},
    {"a character of several bytes is named whole",
     "1 85\xe2\x82\xac 80\n",
     1,
     {{1, 85}},
     {"input.txt:1:3: '85\xe2\x82\xac' is not a number (85 was read from its start); reading "
      "stopped there and the rest counts as 0; '\xe2\x82\xac' ends the number: write the number "
      "alone, with nothing stuck to it"}},
    {"a quote after a number is escaped where it is named",
     "1 85' 80\n",
     1,
     {{1, 85}},
     {"input.txt:1:3: '85\\x27' is not a number (85 was read from its start); reading stopped "
      "there and the rest counts as 0; '\\x27' ends the number: write the number alone, with "
      "nothing stuck to it"}},
    {"letter grades",
     "1 A B+ C A\n",
     1,
     {{1}},
     {"input.txt:1:3: 'A' is not a number; reading stopped there and the rest counts as 0; it "
      "stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"a word where the last grade of the last entry belongs",
     example.substr(0, example.rfind("65")) + "x\n",
     5,
     examplewith(4, {{5, 95, 85, 75}}),
     {"input.txt:5:12: 'x' is not a number; reading stopped there and the rest counts as 0; it "
      "stands where entry 5's fourth grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"letter for the third number of the second line",
     "1 90 80 70 60\n2 85 x 65 55\n3 100 90 80 70\n",
     2,
     {{1, 90, 80, 70, 60}, {2, 85}},
     {"input.txt:2:6: 'x' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 2's second grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"fractions and exponents",
     example.substr(0, example.rfind("5 95")) + "5 85.5 9.25e1 -0.5 1E-3\n",
     6,
     examplewith(4, {{5, 85.5, 92.5, -0.5, 0.001}}),
     {}},
    {"signs, points and leading zeros",
     "+5 -0 .5 5. 007\n1.e2 -.25e+1 1e-400 0e999 4.9e-324",
     2,
     {{5, -0.0, 0.5, 5, 7}, {100, -2.5, 0, 0, 4.9e-324}},
     {"input.txt: only 2 of 5 entries; the missing entries count as 0 in the averages"}},
    {"sixth entry goes to the summary row",
     example + "6 1 2 3 4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {"input.txt:6:1: more than five entries; everything after the fifth is ignored"}},
    {"seventh entry is not read",
     example + "6 1 2 3 4\n7 1 2 3 4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {"input.txt:6:1: more than five entries; everything after the fifth is ignored"}},
    {"text after the fifth entry is quoted",
     example + "\n  end",
     6,
     examplecells,
     {"input.txt:7:3: 'end' follows the fifth entry; everything after it is ignored"}},
    {"letter after the fifth entry",
     example + "O\n",
     6,
     examplecells,
     {"input.txt:6:1: 'O' follows the fifth entry; everything after it is ignored"}},
    {"nul padding after the fifth entry",
     example + std::string(100, '\0'),
     6,
     examplecells,
     {R"(input.txt:6:1: '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00)"
      R"(\x00\x00\x00\x00\x00\x00...' follows the fifth entry; everything after it is ignored)"}},
    {"number too large after the fifth entry is a number",
     example + "1e999\n",
     6,
     examplewith(5, {{largest}}),
     {"input.txt:6:1: more than five entries; everything after the fifth is ignored"}},
    {"file ends inside an entry",
     "1 2 3 4 5\n6 7\n",
     2,
     {{1, 2, 3, 4, 5}, {6, 7}},
     {"input.txt:2:4: the file ends inside entry 2, after 2 of its 5 numbers; "
      "the missing numbers count as 0",
      "input.txt: only 2 of 5 entries; the missing entries count as 0 in the averages"}},
    {"file ends inside the fifth entry",
     exampleonline.substr(0, exampleonline.size() - 3),
     5,
     examplewith(4, {{5, 95, 85, 75}}),
     {"input.txt:1:68: the file ends inside entry 5, after 4 of its 5 numbers; "
      "the missing numbers count as 0"}},
    {"number running into a word is quoted whole",
     "12abc 1",
     1,
     {{12}},
     {"input.txt:1:1: '12abc' is not a number (12 was read from its start); reading stopped there "
      "and the rest counts as 0"
      "; 'a' ends the number: write the number alone, with nothing stuck to it"}},
    {"exponent without digits",
     "1 2 1e",
     1,
     {{1, 2}},
     {"input.txt:1:5: '1e' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's second grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"exponent sign without digits",
     "1e+ 2",
     1,
     {},
     {"input.txt:1:1: '1e+' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"hexadecimal stops at the x",
     "0x10",
     1,
     {{0}},
     {"input.txt:1:1: '0x10' is not a number (0 was read from its start); reading stopped there "
      "and the rest counts as 0"
      "; 'x' ends the number: write the number alone, with nothing stuck to it"}},
    {"infinity is not a number",
     "1 inf",
     1,
     {{1}},
     {"input.txt:1:3: 'inf' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"lone sign",
     "- 5",
     1,
     {},
     {"input.txt:1:1: '-' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"second point starts the next number",
     "1.2.3 4",
     1,
     {{1.2, 0.3, 4}},
     {"input.txt:1:8: the file ends inside entry 1, after 3 of its 5 numbers; "
      "the missing numbers count as 0",
      "input.txt: only 1 of 5 entries; the missing entries count as 0 in the averages"}},
    aftertwonumbers("two numbers read from one word are named with and", "x",
                    "input.txt:1:1: '1.2.3x' is not a number (1.2 and 0.3 were read from its "
                    "start); reading stopped there and the rest counts as 0; 'x' ends the "
                    "number: write each number alone, with nothing stuck to it"),
    aftertwonumbers("a decimal comma after two numbers read from one word", ",5",
                    "input.txt:1:1: '1.2.3,5' is not a number (1.2 and 0.3 were read from its "
                    "start; numbers take '.' as the decimal point); reading stopped there and "
                    "the rest counts as 0"),
    aftertwonumbers("commas after two numbers read from one word", ",4,5",
                    "input.txt:1:1: '1.2.3,4,5' is numbers separated by commas (1.2 and 0.3 "
                    "were read from its start; numbers are separated by white space); reading "
                    "stopped there and the rest counts as 0"
                    "; save the sheet as text separated by tabs, the type Text (Tab delimited), "
                    "which is read as it is"),
    aftertwonumbers("a semicolon after two numbers read from one word", ";4",
                    "input.txt:1:1: '1.2.3;4' is numbers separated by semicolons (1.2 and 0.3 "
                    "were read from its start; numbers are separated by white space); reading "
                    "stopped there and the rest counts as 0"
                    "; save the sheet as text separated by tabs, the type Text (Tab delimited), "
                    "which is read as it is"),
    {"of five numbers read from one word, three are named",
     "1.2.3.4.5.6x",
     2,
     {{1.2, 0.3, 0.4, 0.5, 0.6}},
     {"input.txt:1:1: '1.2.3.4.5.6x' is not a number (1.2, 0.3, 0.4 and 2 more were read from "
      "its start); reading stopped there and the rest counts as 0"
      "; 'x' ends the number: write each number alone, with nothing stuck to it"}},
    {"a time is no number",
     "8:30",
     1,
     {{8}},
     {"input.txt:1:1: '8:30' is not a number (8 was read from its start); reading stopped there "
      "and the rest counts as 0"
      "; ':' ends the number: write the number alone, with nothing stuck to it"}},
    {"long word is shortened and escaped",
     "7\n\x01\xff'\\abcdefghijklmnopqrstuvwxyz",
     1,
     {{7}},
     {R"(input.txt:2:1: '\x01\xff\x27\x5cabcdefghijklmnopqrst...' is not a number; )"
      "reading stopped there and the rest counts as 0"
      "; it stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"printable utf-8 shows as it is",
     "1 M\xc3\xbcller",
     1,
     {{1}},
     {"input.txt:1:3: 'M\xc3\xbcller' is not a number; reading stopped there and the rest counts "
      "as 0"
      "; it stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"controls, invisible characters and invalid utf-8 show as escapes",
     // NOLINTNEXTLINE(misc-misleading-bidirectional): the reader must escape them
     "x\x1b[2J\xc2\x85\xe2\x80\xae\xe2\x80\x8b\xef\xbb\xbf\xc3\xe2\x80\xe2\x80\xa8\x7f",
     1,
     {},
     {R"(input.txt:1:1: 'x\x1b[2J\xc2\x85\xe2\x80\xae\xe2\x80\x8b\xef\xbb\xbf\xc3\xe2\x80)"
      R"(\xe2\x80\xa8\x7f' is not a number; reading stopped there and the rest counts as 0)"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"more invisible characters and bytes that are no utf-8",
     // NOLINTNEXTLINE(misc-misleading-bidirectional): the reader must escape them
     "\xe2\x81\xa6\xe2\x80\x8f\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80",
     1,
     {},
     {R"(input.txt:1:1: '\xe2\x81\xa6\xe2\x80\x8f\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80' is not a )"
      "number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"the characters just outside the escaped ranges show as they are",
     // U+00A1, U+2010, U+2027, U+2030, U+2065, U+2070
     "\xc2\xa1\xe2\x80\x90\xe2\x80\xa7\xe2\x80\xb0\xe2\x81\xa5\xe2\x81\xb0",
     1,
     {},
     {"input.txt:1:1: '\xc2\xa1\xe2\x80\x90\xe2\x80\xa7\xe2\x80\xb0\xe2\x81\xa5\xe2\x81\xb0' is "
      "not a number; reading stopped there and the rest counts as 0; it stands where entry 1's "
      "key belongs, and a key is a number, such as a student number, not a name"}},
    // Characters that look like a blank or a digit, and are neither.
    {"a no-break space between two numbers",
     "1\xc2\xa0"
     "90 80 70 60\n",
     1,
     {{1}},
     {R"(input.txt:1:1: '1\xc2\xa090' is not a number (1 was read from its start); reading )"
      R"(stopped there and the rest counts as 0; '\xc2\xa0' is a special space, such as a )"
      "no-break space: type an ordinary space"}},
    {"a narrow no-break space after two numbers read from one word",
     "1 2.5.5\xe2\x80\xaf"
     "80\n",
     1,
     {{1, 2.5, 0.5}},
     {R"(input.txt:1:3: '2.5.5\xe2\x80\xaf80' is not a number (2.5 and 0.5 were read from its )"
      R"(start); reading stopped there and the rest counts as 0; '\xe2\x80\xaf' is a special )"
      "space, such as a no-break space: type an ordinary space"}},
    {"a word that starts with a wide space",
     "1 \xe3\x80\x80"
     "90\n",
     1,
     {{1}},
     {R"(input.txt:1:3: '\xe3\x80\x8090' is not a number; reading stopped there and the rest )"
      R"(counts as 0; '\xe3\x80\x80' is a special space, such as a no-break space: type an )"
      "ordinary space"}},
    {"full-width digits",
     "\xef\xbc\x91 \xef\xbc\x99\xef\xbc\x90\n",
     1,
     {},
     {"input.txt:1:1: '\xef\xbc\x91' is not a number; reading stopped there and the rest counts "
      "as 0; '\xef\xbc\x91' is a full-width character: type digits and signs in half-width"}},
    {"a full-width sign",
     "1 \xef\xbc\x8d"
     "5\n",
     1,
     {{1}},
     {"input.txt:1:3: '\xef\xbc\x8d"
      "5' is not a number; reading stopped there and the rest counts "
      "as 0; '\xef\xbc\x8d' is a full-width character: type digits and signs in half-width"}},
    {"the first characters of each length of utf-8 show as they are",
     // U+0800, U+0905, U+10000, U+1F600, U+E01EF (the last character assigned before
     // the planes of private use)
     "\xe0\xa0\x80\xe0\xa4\x85\xf0\x90\x80\x80\xf0\x9f\x98\x80\xf3\xa0\x87\xaf",
     1,
     {},
     {"input.txt:1:1: '\xe0\xa0\x80\xe0\xa4\x85\xf0\x90\x80\x80\xf0\x9f\x98\x80\xf3\xa0\x87"
      "\xaf' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"the first c1 control shows as an escape",
     "x\xc2\x80",
     1,
     {},
     {R"(input.txt:1:1: 'x\xc2\x80' is not a number; reading stopped there and the rest counts )"
      "as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"a byte that is no utf-8 in a shortened word is escaped, not taken for its end",
     "1 \xc3x" + std::string(24, 'a'),
     1,
     {{1}},
     {R"(input.txt:1:3: '\xc3x)" + std::string(22, 'a') +
      "...' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"the last characters of the escaped ranges show as escapes",
     "\xc2\x9f\xe2\x81\xa9",  // U+009F, U+2069
     1,
     {},
     {R"(input.txt:1:1: '\xc2\x9f\xe2\x81\xa9' is not a number; reading stopped there and the )"
      "rest counts as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"a shortened word is cut between characters",
     "1 " + std::string(22, 'a') + "\xc3\xbc\xc3\xbc",
     1,
     {{1}},
     {"input.txt:1:3: '" + std::string(22, 'a') +
      "\xc3\xbc...' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"a word of exactly the quoted length is not shortened",
     "1 " + std::string(24, 'a'),
     1,
     {{1}},
     {"input.txt:1:3: '" + std::string(24, 'a') +
      "' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"a word that ends inside a character shows its bytes",
     "1 a\xe2\x82",
     1,
     {{1}},
     {R"(input.txt:1:3: 'a\xe2\x82' is not a number; reading stopped there and the rest counts )"
      "as 0"
      "; it stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
    {"number too large",
     "1 2 1e400 4 5",
     1,
     {{1, 2, largest}},
     {"input.txt:1:5: '1e400' is out of range; it counts as 1.79769e+308, "
      "reading stopped there and the rest counts as 0"}},
    {"negative number too large",
     "\n\n  -1e999",
     1,
     {{-largest}},
     {"input.txt:3:3: '-1e999' is out of range; it counts as -1.79769e+308, "
      "reading stopped there and the rest counts as 0"}},
    {"typo in a number is quoted whole, from its start",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 8O 80 70\n4 70 60 50 40\n",
     3,
     examplewith(2, {{3, 100, 8}}),
     {"input.txt:3:7: '8O' is not a number (8 was read from its start); reading stopped there and "
      "the rest counts as 0"
      "; 'O' ends the number: write the number alone, with nothing stuck to it"}},
    {"decimal comma",
     "1 90 80 70 60\n2 75,5 75 65 55\n",
     2,
     examplewith(1, {{2, 75}}),
     {"input.txt:2:3: '75,5' is not a number (75 was read from its start; numbers take '.' as "
      "the decimal point); reading stopped there and the rest counts as 0"}},
    {"commas between numbers",
     "1,90,80,70,60\n",
     1,
     {{1}},
     {"input.txt:1:1: '1,90,80,70,60' is numbers separated by commas (1 was read from its start; "
      "numbers are separated by white space); reading stopped there and the rest counts as 0"
      "; save the sheet as text separated by tabs, the type Text (Tab delimited), which is read as "
      "it is"}},
    {"two commas between numbers separate them",
     "1,5,5",
     1,
     {{1}},
     {"input.txt:1:1: '1,5,5' is numbers separated by commas (1 was read from its start; "
      "numbers are separated by white space); reading stopped there and the rest counts as 0"
      "; save the sheet as text separated by tabs, the type Text (Tab delimited), which is read as "
      "it is"}},
    // CSV text as spreadsheets export it: blanks after the separators, and
    // fields in quotes.
    {"commas and blanks between numbers",
     "1, 90, 80, 70, 60\n",
     1,
     {{1}},
     {"input.txt:1:1: '1,' is numbers separated by commas (1 was read from its start; numbers "
      "are separated by white space); reading stopped there and the rest counts as 0; save the "
      "sheet as text separated by tabs, the type Text (Tab delimited), which is read as it is"}},
    {"semicolons and blanks between numbers",
     "1;\t90; 80; 70; 60\n",
     1,
     {{1}},
     {"input.txt:1:1: '1;' is numbers separated by semicolons (1 was read from its start; "
      "numbers are separated by white space); reading stopped there and the rest counts as 0; "
      "save the sheet as text separated by tabs, the type Text (Tab delimited), which is read "
      "as it is"}},
    {"a comma at the end of a line is no separator",
     "1 90 80 70 60,\n2 85 75 65 55\n",
     2,
     {{1, 90, 80, 70, 60}},
     {"input.txt:1:12: '60,' is not a number (60 was read from its start); reading stopped "
      "there and the rest counts as 0; ',' ends the number: write the number alone, with "
      "nothing stuck to it"}},
    {"a comma and a word after it is no separator",
     "1 90, x\n",
     1,
     {{1, 90}},
     {"input.txt:1:3: '90,' is not a number (90 was read from its start); reading stopped "
      "there and the rest counts as 0; ',' ends the number: write the number alone, with "
      "nothing stuck to it"}},
    {"numbers in quotes separated by commas",
     "\"1\",\"90\",\"80\",\"70\",\"60\"\r\n",
     1,
     {},
     {"input.txt:1:1: '\"1\",\"90\",\"80\",\"70\",\"60\"' is numbers in quotes, as a spreadsheet "
      "saves them in CSV text; reading stopped there and the rest counts as 0; save the sheet "
      "as text separated by tabs, the type Text (Tab delimited), which is read as it is"}},
    {"numbers in quotes separated by semicolons",
     "\"1\";\"90\";\"80\"\n",
     1,
     {},
     {"input.txt:1:1: '\"1\";\"90\";\"80\"' is numbers in quotes, as a spreadsheet saves them in "
      "CSV text; reading stopped there and the rest counts as 0; save the sheet as text "
      "separated by tabs, the type Text (Tab delimited), which is read as it is"}},
    {"one number in quotes is a word where a key belongs",
     "\"1\" 90\n",
     1,
     {},
     {"input.txt:1:1: '\"1\"' is not a number; reading stopped there and the rest counts as 0; it "
      "stands where entry 1's key belongs, and a key is a number, such as a student number, not "
      "a name"}},
    {"decimal commas between numbers",
     "1 2,5,3,5",
     1,
     {{1, 2}},
     {"input.txt:1:3: '2,5,3,5' is numbers separated by commas (2 was read from its start; "
      "numbers are separated by white space); reading stopped there and the rest counts as 0"
      "; save the sheet as text separated by tabs, the type Text (Tab delimited), which is read as "
      "it is"}},
    {"semicolons between numbers",
     "1;90;80;70;60\n",
     1,
     {{1}},
     {"input.txt:1:1: '1;90;80;70;60' is numbers separated by semicolons (1 was read from its "
      "start; numbers are separated by white space); reading stopped there and the rest counts "
      "as 0"
      "; save the sheet as text separated by tabs, the type Text (Tab delimited), which is read as "
      "it is"}},
    {"one semicolon between numbers",
     "1 75;5",
     1,
     {{1, 75}},
     {"input.txt:1:3: '75;5' is numbers separated by semicolons (75 was read from its start; "
      "numbers are separated by white space); reading stopped there and the rest counts as 0"
      "; save the sheet as text separated by tabs, the type Text (Tab delimited), which is read as "
      "it is"}},
    {"semicolon without a digit after it",
     "1 75;",
     1,
     {{1, 75}},
     {"input.txt:1:3: '75;' is not a number (75 was read from its start); reading stopped there "
      "and the rest counts as 0"
      "; ';' ends the number: write the number alone, with nothing stuck to it"}},
    {"comma without a digit after it is no decimal comma",
     "1 75,x",
     1,
     {{1, 75}},
     {"input.txt:1:3: '75,x' is not a number (75 was read from its start); reading stopped there "
      "and the rest counts as 0"
      "; ',' ends the number: write the number alone, with nothing stuck to it"}},
    {"missing grade in a line shifts every later entry, named before the end it causes",
     "1 90 80 70 60\n2 85 75 65\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     5,
     examplewith(1,
                 {{2, 85, 75, 65, 3}, {100, 90, 80, 70, 4}, {70, 60, 50, 40, 5}, {95, 85, 75, 65}}),
     {"input.txt:2: this line holds 4 numbers, not 5, so entries 2 to 5 do not line up with the "
      "lines; entries are read five numbers at a time, whatever the lines",
      "input.txt:5:14: the file ends inside entry 5, after 4 of its 5 numbers; the missing "
      "numbers count as 0"}},
    {"extra number in a line shifts the entry after it",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40 7\n5 95 85 75 65\n",
     6,
     examplewith(4, {{7, 5, 95, 85, 75}, {65}}),
     {"input.txt:4: this line holds 6 numbers, not 5, so entry 5 does not line up with the "
      "lines; entries are read five numbers at a time, whatever the lines",
      "input.txt:5:12: more than five entries; everything after the fifth is ignored"}},
    {"short last line shifts nothing",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90\n",
     3,
     examplewith(2, {{3, 100, 90}}),
     {"input.txt:3:9: the file ends inside entry 3, after 3 of its 5 numbers; the missing "
      "numbers count as 0",
      "input.txt: only 3 of 5 entries; the missing entries count as 0 in the averages"}},
    {"a missing grade made up for on the next line shifts the two entries between",
     "1 90 80 70 60\n2 85 75 65\n55 3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {"input.txt:2: this line holds 4 numbers, not 5, so entries 2 and 3 do not line up with "
      "the lines; entries are read five numbers at a time, whatever the lines"}},
    {"a missing and a doubled grade shift the entries between them",
     "1 90 80 70 60\n2 85 75 65\n3 100 90 80 70\n4 70 60 50 50 40\n5 95 85 75 65\n",
     6,
     examplewith(
         1, {{2, 85, 75, 65, 3}, {100, 90, 80, 70, 4}, {70, 60, 50, 50, 40}, {5, 95, 85, 75, 65}}),
     {"input.txt:2: this line holds 4 numbers, not 5, so entries 2 to 4 do not line up with the "
      "lines; entries are read five numbers at a time, whatever the lines"}},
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
     {"input.txt:5:15: this line holds 6 numbers, one more than an entry; the extra number is "
      "ignored"}},
    {"two numbers too many on the last entry's line",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65 99 98",
     6,
     examplewith(5, {{99, 98}}),
     {"input.txt:5:15: this line holds 7 numbers, more than the 5 of an entry; the numbers "
      "after the fifth entry are ignored"}},
    {"a whole sixth entry on the last entry's line is a sixth entry",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65 6 1 2 3 4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {"input.txt:5:15: more than five entries; everything after the fifth is ignored"}},
    {"a number too many that goes on to the next line is a sixth entry",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65 6\n1\n",
     6,
     examplewith(5, {{6, 1}}),
     {"input.txt:5:15: more than five entries; everything after the fifth is ignored"}},
    {"a number too many with a word after it is a sixth entry",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65 99 x\n",
     6,
     examplewith(5, {{99}}),
     {"input.txt:5:15: more than five entries; everything after the fifth is ignored"}},
    {"a number too many where lines hold two entries is a sixth entry",
     "1 90 80 70 60 2 85 75 65 55\n3 100 90 80 70 4 70 60 50 40\n5 95 85 75 65 99\n",
     6,
     examplewith(5, {{99}}),
     {"input.txt:3:15: more than five entries; everything after the fifth is ignored"}},
    {"a key alone on the last entry's line, and a sixth entry begun on the next",
     "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5\n95 85 75 65 6\n",
     6,
     examplewith(5, {{6}}),
     {"input.txt:5: this line holds 1 number, not 5, so entry 5 does not line up with the "
      "lines; entries are read five numbers at a time, whatever the lines",
      "input.txt:6:13: more than five entries; everything after the fifth is ignored"}},
    {"a line that shifts only the first entry",
     "1 90 80 70\n60 2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {"input.txt:1: this line holds 4 numbers, not 5, so entries 1 and 2 do not line up with "
      "the lines; entries are read five numbers at a time, whatever the lines"}},
    {"a line of one number that shifts two entries",
     "1 90 80 70 60\n2\n85 75 65 55 3\n100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n",
     6,
     examplecells,
     {"input.txt:2: this line holds 1 number, not 5, so entries 2 and 3 do not line up with the "
      "lines; entries are read five numbers at a time, whatever the lines"}},
    {"entries apart that do not line up are listed",
     "1 90 80 70 60\n2 85 75 65\n55\n3 100 90 80 70\n4 70 60 50\n40 5 95 85 75\n65 6 1 2 3\n4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {"input.txt:2: this line holds 4 numbers, not 5, so entries 2, 4 and 5 do not line up with "
      "the lines; entries are read five numbers at a time, whatever the lines",
      "input.txt:7:4: more than five entries; everything after the fifth is ignored"}},
    {"a line that begins inside the sixth entry shifts none of the five",
     example.substr(0, example.rfind('\n')) + " 6\n1 2 3 4\n",
     6,
     examplewith(5, {{6, 1, 2, 3, 4}}),
     {"input.txt:5:15: more than five entries; everything after the fifth is ignored"}},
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
     {"input.txt:3:1: note: the key '20231234' shows as 2.02312e+07 in the table, which shows "
      "six significant digits, so keys may look alike; keys of up to six digits show whole"},
     cleanrun},
    {"a key with a seventh significant digit in its fraction",
     "1.0000001" + example.substr(1),
     6,
     examplewith(0, {{1.0000001, 90, 80, 70, 60},
                     {2, 85, 75, 65, 55},
                     {3, 100, 90, 80, 70},
                     {4, 70, 60, 50, 40},
                     {5, 95, 85, 75, 65}}),
     {"input.txt:1:1: note: the key '1.0000001' shows as 1 in the table, which shows six "
      "significant digits, so keys may look alike; keys of up to six digits show whole"},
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
    {"a grade that does not show whole gets no note",
     "1 1234567 1 1 1\n2 1 1 1 1\n3 1 1 1 1\n4 1 1 1 1\n5 1 1 1 1\n",
     6,
     {{1, 1234567, 1, 1, 1}, {2, 1, 1, 1, 1}, {3, 1, 1, 1, 1}, {4, 1, 1, 1, 1}, {5, 1, 1, 1, 1}},
     {}},
    {"utf-16 little-endian without a byte order mark",
     utf16("1 90\n", true),
     1,
     {{1}},
     {"input.txt:1:2: the file was saved as Unicode (UTF-16), from which no number can be "
      "read whole; save it as UTF-8 (or ANSI) text; reading stopped there and the rest counts "
      "as 0"}},
    {"utf-16 big-endian without a byte order mark",
     utf16("1 90", false),
     1,
     {},
     {"input.txt:1:1: the file was saved as Unicode (UTF-16), from which no number can be "
      "read whole; save it as UTF-8 (or ANSI) text; reading stopped there and the rest counts "
      "as 0"}},
    {"two units of utf-16 are enough to tell it",
     utf16("1 ", true),
     1,
     {{1}},
     {"input.txt:1:2: the file was saved as Unicode (UTF-16), from which no number can be "
      "read whole; save it as UTF-8 (or ANSI) text; reading stopped there and the rest counts "
      "as 0"}},
    {"units without a digit are no utf-16",
     utf16(" - ", true),
     1,
     {},
     {R"(input.txt:1:2: '\x00-\x00' is not a number; reading stopped there and the rest counts )"
      "as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"a letter in the first 32 bytes is no utf-16 of numbers",
     utf16("1 2 3 4 5 6 7 x", true),
     1,
     {{1}},
     {R"(input.txt:1:1: '1\x00' is not a number (1 was read from its start); reading stopped )"
      "there and the rest counts as 0"
      "; '\\x00' ends the number: write the number alone, with nothing stuck to it"}},
    {"what follows the first 32 bytes is not looked at",
     utf16("1 2 3 4 5 6 7 8 x", true),
     1,
     {{1}},
     {"input.txt:1:2: the file was saved as Unicode (UTF-16), from which no number can be "
      "read whole; save it as UTF-8 (or ANSI) text; reading stopped there and the rest counts "
      "as 0"}},
    {"nul bytes after one digit are no utf-16",
     utf16("1", true),
     1,
     {{1}},
     {"input.txt:1:1: '1\\x00' is not a number (1 was read from its start); reading stopped "
      "there and the rest counts as 0"
      "; '\\x00' ends the number: write the number alone, with nothing stuck to it"}},
    {"utf-16 little-endian",
     "\xff\xfe" + utf16("1 2", true),
     1,
     {},
     {"input.txt: the file was saved as Unicode (UTF-16), from which no number can be read; save "
      "it as UTF-8 (or ANSI) text; every number counts as 0"}},
    {"utf-16 big-endian",
     "\xfe\xff" + utf16("1 2", false),
     1,
     {},
     {"input.txt: the file was saved as Unicode (UTF-16), from which no number can be read; save "
      "it as UTF-8 (or ANSI) text; every number counts as 0"}},
    // Documents of other programs, by the first bytes of real files of each
    // kind; text that merely starts like one is read as text.
    {"an excel workbook (.xlsx) is a zip",
     std::string("PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00", 14) + "[Content_Types].xml",
     1,
     {},
     {"input.txt: the file is a zip file, as an Excel (.xlsx), LibreOffice (.ods) or Word "
      "(.docx) document is, not text; in the program that made it, save the sheet as text "
      "separated by tabs, the type Text (Tab delimited), under the name input.txt; every number "
      "counts as 0"}},
    {"an old excel workbook (.xls) is a compound file",
     std::string(
         "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00\x00\x00\x00\x00\x00\x00\x00>\x00\x03\x00\xfe\xff",
         22),
     1,
     {},
     {"input.txt: the file is an Excel (.xls) or Word (.doc) document, not text; in the "
      "program that made it, save the sheet as text separated by tabs, the type Text (Tab "
      "delimited), under the name input.txt; every number counts as 0"}},
    {"a pdf",
     "%PDF-1.7\n%\xb5\xb5\xb5\xb5\n1 0 obj\n",
     1,
     {},
     {"input.txt: the file is a PDF document, not text; copy the numbers into Notepad or another "
      "text editor, and save them there as input.txt; every number counts as 0"}},
    {"a wordpad document is rtf",
     R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;}})",
     1,
     {},
     {"input.txt: the file is a WordPad or Word document (RTF), not text; in WordPad, save it as "
      "a Text Document under the name input.txt; every number counts as 0"}},
    {"a web page",
     "<!DOCTYPE html>\n<html lang=\"en\">\n",
     1,
     {},
     {"input.txt: the file is a web page (HTML), not text; copy the numbers into Notepad or "
      "another text editor, and save them there as input.txt; every number counts as 0"}},
    {"a web page after a byte order mark and blanks, its tag in capitals",
     "\xef\xbb\xbf\n  <HTML><BODY>1 2 3",
     1,
     {},
     {"input.txt: the file is a web page (HTML), not text; copy the numbers into Notepad or "
      "another text editor, and save them there as input.txt; every number counts as 0"}},
    {"text that starts with pk is text",
     "PK 1 90 80 70 60\n",
     1,
     {},
     {"input.txt:1:1: 'PK' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"text that starts with a brace is text",
     "{1 90 80 70 60}\n",
     1,
     {},
     {"input.txt:1:1: '{1' is not a number; reading stopped there and the rest counts as 0"
      "; it stands where entry 1's key belongs, and a key is a number, such as a student number, "
      "not a name"}},
    {"a signature after a number is a word like any other",
     "1 PK\x03\x04",
     1,
     {{1}},
     {"input.txt:1:3: 'PK\\x03\\x04' is not a number; reading stopped there and the rest "
      "counts as 0"
      "; it stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
// Only Windows ends a file at a Ctrl-Z.
#ifdef _WIN32
    {"ctrl-z ends the file",
     "1 2 3\x1a 4 5",
     1,
     {{1, 2, 3}},
     {"input.txt:1:6: a Ctrl-Z character ends the file here, as Windows programs take it; the "
      "numbers after it were not read",
      "input.txt:1:6: the file ends inside entry 1, after 3 of its 5 numbers; the missing "
      "numbers count as 0",
      "input.txt: only 1 of 5 entries; the missing entries count as 0 in the averages"}},
    {"ctrl-z with no number after it ends the file without a word",
     "1 2 3\x1a x",
     1,
     {{1, 2, 3}},
     {"input.txt:1:6: the file ends inside entry 1, after 3 of its 5 numbers; the missing "
      "numbers count as 0",
      "input.txt: only 1 of 5 entries; the missing entries count as 0 in the averages"}},
    // The mark is the last byte of a block, for any block of a power of two
    // up to 64 KiB; the number is in the next.
    {"ctrl-z after the block that holds it is looked past for numbers",
     "1 2 3" + std::string(65530, ' ') + "\x1a" + std::string(3000, ' ') + "4",
     1,
     {{1, 2, 3}},
     {"input.txt:1:65536: a Ctrl-Z character ends the file here, as Windows programs take it; "
      "the numbers after it were not read",
      "input.txt:1:6: the file ends inside entry 1, after 3 of its 5 numbers; the missing "
      "numbers count as 0",
      "input.txt: only 1 of 5 entries; the missing entries count as 0 in the averages"}},
    // The rest of the block and 4 KiB after it are looked at, and no more.
    {"ctrl-z with a number far after it is not named",
     "1 2 3\x1a" + std::string(200000, ' ') + "4",
     1,
     {{1, 2, 3}},
     {"input.txt:1:6: the file ends inside entry 1, after 3 of its 5 numbers; the missing "
      "numbers count as 0",
      "input.txt: only 1 of 5 entries; the missing entries count as 0 in the averages"}},
    {"a ctrl-z after a word that stopped reading is not named",
     "1 x\x1a 5",
     1,
     {{1}},
     {"input.txt:1:3: 'x' is not a number; reading stopped there and the rest counts as 0; it "
      "stands where entry 1's first grade belongs, and a grade is a number of points, not a "
      "letter"}},
#else
    {"ctrl-z is a byte like any other",
     "1 2 3\x1a 4 5",
     1,
     {{1, 2, 3}},
     {"input.txt:1:5: '3\\x1a' is not a number (3 was read from its start); reading stopped "
      "there and the rest counts as 0"
      "; '\\x1a' ends the number: write the number alone, with nothing stuck to it"}},
#endif
    longnumber("2 to the 53 plus 1 then zeros ties to even", "9007199254740993." + zeros,
               9007199254740992.0),
    longnumber("2 to the 53 plus 1 then zeros and a 1 rounds up", "9007199254740993." + zeros + "1",
               9007199254740994.0),
    longnumber("dropped integer digits count in the exponent",
               "9007199254740993" + zeros + "1e-1001", 9007199254740994.0),
    longnumber("halfway below the least denormal ties to 0",
               leasthalfway + std::string(100, '0') + "e-1175", 0.0),
    longnumber("just above that halfway is the least denormal",
               leasthalfway + std::string(100, '0') + "1e-1176",
               std::numeric_limits<double>::denorm_min()),
    longnumber("just below halfway to 2 to the 1024 is the largest double", belowlargesthalfway,
               largest),
    outofrange("halfway to 2 to the 1024 is out of range", largesthalfway + "." + zeros,
               "input.txt:1:1: '179769313486231580793728...' is out of range; it counts as "
               "1.79769e+308, reading stopped there and the rest counts as 0"),
    longnumber("leading zeros", "-" + zeros + "1.5", -1.5),
    longnumber("fraction zeros made up for by the exponent", "0." + zeros + "15e1001", 1.5),
    longnumber("integer zeros made up for by the exponent", "15" + zeros + "e-1000", 15),
    longnumber("exponent with many leading zeros", "1e" + zeros + "5", 100000),
    longnumber("exponent of many digits below the range", "1e-" + std::string(30, '9'), 0.0),
    longnumber("zero with an exponent of many digits", "-0e" + std::string(30, '9'), -0.0),
    outofrange("exponent of many digits above the range", "1e" + std::string(30, '9'),
               "input.txt:1:1: '1e9999999999999999999999...' is out of range; it counts as "
               "1.79769e+308, reading stopped there and the rest counts as 0"),
};

void PrintTo(const readcase& c, std::ostream* out)
{
    *out << c.name;
}

// What readentries makes of input as the content of input.txt.
struct readback {
    std::string markers;
    problems found;
};

readback readtext(const std::string& input, table& grades)
{
    std::FILE* infile = std::tmpfile();
    std::FILE* markers = std::tmpfile();
    EXPECT_TRUE(infile != nullptr && markers != nullptr);
    if (infile == nullptr || markers == nullptr)
        return {};
    std::fwrite(input.data(), 1, input.size(), infile);
    std::rewind(infile);
    readback got;
    output marked{fileno(markers)};
    readentries(infile, marked, grades, got.found);
    got.markers = contents(markers);
    std::fclose(infile);
    std::fclose(markers);
    return got;
}

class reader : public testing::TestWithParam<readcase> {};

TEST_P(reader, storesMarksAndReports)
{
    const readcase& c = GetParam();
    table grades{};
    readback got = readtext(c.input, grades);

    EXPECT_EQ(got.markers, std::string(static_cast<std::size_t>(c.passes), 'X'));
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            double want = cellof(c.stored, r, k);
            EXPECT_TRUE(samebits(grades[r][k], want))
                << "cell " << r << "," << k << " holds " << grades[r][k] << ", not " << want;
        }
    std::vector<std::string> texts;
    for (const problem& p : got.found) {
        texts.push_back(messagetext(p));
        EXPECT_EQ(p.status, c.status) << messagetext(p);
    }
    EXPECT_EQ(texts, c.problems);
}

INSTANTIATE_TEST_SUITE_P(cases, reader, testing::ValuesIn(readcases), rowname<readcase>);

// Not a test: with GRADETABLE_ROW_INPUTS naming a folder, each row's input
// is written there as a file named by the row's number, for
// tests/crossprocessor to run the program of every processor on.
TEST(rowinputs, writtenWhereAsked)
{
    const char* folder = std::getenv("GRADETABLE_ROW_INPUTS");
    if (folder == nullptr)
        GTEST_SKIP() << "GRADETABLE_ROW_INPUTS names no folder";
    int number = 0;
    for (const readcase& c : readcases) {
        std::ofstream file(std::filesystem::path(folder) / std::to_string(number++),
                           std::ios::binary);
        file << c.input;
        ASSERT_TRUE(file.good()) << folder;
    }
}

// Reads an infile that fails somewhere; what it marked and reported.
// What a read that fails after returning bytes is reported as; the list of
// messages the documents are held to takes it too.
const char failedmidway[] =
    "input.txt: read error: No space left on device; reading stopped there and the rest counts "
    "as 0";

readback readfailing(std::FILE* infile, table& grades)
{
    std::FILE* markers = std::tmpfile();
    readback got;
    output marked{fileno(markers)};
    readentries(infile, marked, grades, got.found);
    got.markers = contents(markers);
    std::fclose(markers);
    std::fclose(infile);
    return got;
}

#ifdef __GLIBC__
// Bytes, then one failed read, then the end: the first fread gets the
// bytes and the error, the next one only the end.  The error must be
// reported with its own reason.
struct failingfile {
    std::string left;
    bool failed;
};

ssize_t readthenfail(void* cookie, char* buffer, std::size_t size)
{
    auto* file = static_cast<failingfile*>(cookie);
    if (file->left.empty() && !file->failed) {
        file->failed = true;
        errno = ENOSPC;
        return -1;
    }
    std::size_t length = file->left.copy(buffer, size);
    file->left.erase(0, length);
    return static_cast<ssize_t>(length);
}

TEST(readerror, keepsTheReasonOfAReadThatReturnedBytes)
{
    failingfile file{"1 90 80 70 60\n2 85", false};
    std::FILE* infile = fopencookie(&file, "r", {readthenfail, nullptr, nullptr, nullptr});
    ASSERT_NE(infile, nullptr);
    table grades{};
    readback got = readfailing(infile, grades);
    EXPECT_EQ(got.markers, "XX");
    EXPECT_TRUE(samebits(grades[1][0], 2.0) && samebits(grades[1][1], 0.0));
    ASSERT_EQ(got.found.size(), 1U);
    EXPECT_EQ(messagetext(got.found[0]), failedmidway);
}
#endif

#ifndef _WIN32
// A directory opens for reading on POSIX systems and fails at the first read,
// which must not pass for an empty file.
TEST(readerror, isReportedNotTakenForTheEnd)
{
    std::FILE* infile = std::fopen(".", "r");
    ASSERT_NE(infile, nullptr);
    table grades{};
    readback got = readfailing(infile, grades);
    EXPECT_EQ(got.markers, "");
    ASSERT_EQ(got.found.size(), 1U);
    EXPECT_EQ(
        messagetext(got.found[0]),
        "input.txt: read error: Is a directory; nothing was read, so every number counts as 0");
}
#endif

// Numbers of a few significant digits skip the general conversion: they
// must read as exactly the double it makes of the same text.  Texts on
// either side of its limits (15 and 16 digits, powers of ten up to 22 and
// beyond), then random ones: 1 to 17 digits, a point anywhere or none,
// leading zeros, a sign, and an exponent that takes the power from -40 to
// 40.
std::vector<std::string> numbertexts()
{
    std::vector<std::string> texts = {
        "123456789012345",
        "1234567890123456",
        "9007199254740993",
        "999999999999999e22",
        "123456789012345e22",
        "123456789012345e23",
        "123456789012345e-22",
        "123456789012345e-23",
        "1e22",
        "1e23",
        "3e23",
        "7e-23",
        "0.1",
        "0.3",
        "-2.5e-3",
        "0.000000000000000000001",
        "2.2250738585072014e-308",
        "4.9e-324",
        "00000000000000000000000000012.5",
        "-0",
    };
    std::mt19937_64 random(28);
    while (texts.size() < 100000) {
        std::string text = random() % 4 == 0 ? "-" : "";
        text += std::string(random() % 8 == 0 ? random() % 5 : 0, '0');
        auto digits = 1 + random() % 17;
        auto point = random() % (digits + 2);  // past the digits: none
        for (std::uint64_t i = 0; i < digits; ++i) {
            if (i == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 81) - 40);
        texts.push_back(text);
    }
    return texts;
}

TEST(conversion, shortNumbersReadAsTheGeneralConversionReadsThem)
{
    const std::vector<std::string> texts = numbertexts();
    constexpr std::size_t perfile = std::size_t{entries} * fields;
    for (std::size_t first = 0; first < texts.size(); first += perfile) {
        std::string input;
        for (std::size_t i = first; i < first + perfile; ++i)
            input += (i < texts.size() ? texts[i] : "0") + (i % fields == fields - 1 ? "\n" : " ");
        table grades{};
        readtext(input, grades);
        for (std::size_t i = first; i < first + perfile && i < texts.size(); ++i) {
            const std::string& text = texts[i];
            bool negative = text[0] == '-';  // from_chars takes no sign
            double want = 0;
            std::from_chars(text.data() + (negative ? 1 : 0), text.data() + text.size(), want);
            if (negative)
                want = -want;
            double got = grades[(i - first) / fields][(i - first) % fields];
            ASSERT_TRUE(samebits(got, want)) << text << " read as " << got << ", not " << want;
        }
    }
}

}  // namespace

namespace {

// The documents against the catalogue.  The manual lists every sentence of
// the catalogue, in its order, as listedtext writes it; the README's table
// quotes such sentences; and every message that a reader row or a case
// folder expects is a sentence of the catalogue filled in.  The folder
// named in a message differs from run to run, so "(in ...)" is compared as
// "(in FOLDER)".
std::string withoutfolder(const std::string& text)
{
    static const std::regex folder(R"(\(in [^)]*\))");
    return std::regex_replace(text, folder, "(in FOLDER)");
}

const std::filesystem::path source = GRADETABLE_SOURCE_DIR;

std::vector<std::string> linesof(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A sentence as listedtext writes it, as a pattern of the messages made
// from it: each placeholder's name stands for what its fact can show.
std::regex pattern(const std::string& listed)
{
    static const std::map<std::string, std::string> facts = {
        {"L", "[0-9]+"},
        {"C", "[0-9]+"},
        {"N", "[0-9]+"},
        {"E", "[0-9]+"},
        {"GRADE", "(first|second|third|fourth)"},
        {"MARK", "[^']+"},
        {"ENTRIES", "[0-9]+( to [0-9]+|(, [0-9]+)* and [0-9]+)"},
        {"NUMBER", "[^ ,]+"},
        {"NUMBERS", "[^ ,]+(, [^ ,]+)* and [^ ,]+( more)?"},
        {"LARGEST", "-?1\\.79769e\\+308"},
        {"SHOWN", "[^ ]+"},
        {"REASON", "[^;()]+"},
        {"FOLDER", "FOLDER"},
        {"WORD", ".*"},
        {"NAME", ".*"},
        {"TARGET", ".*"},
        {"KEY", ".*"},
        {"ARG", ".*"},
        {"HELP", ".+"},
    };
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    static const std::regex capitals(R"(\b[A-Z]+\b)");
    std::string regex;
    auto at = listed.cbegin();
    for (std::sregex_iterator word(listed.begin(), listed.end(), capitals), end; word != end;
         ++word) {
        auto found = facts.find(word->str());
        if (found == facts.end())
            continue;
        regex += std::regex_replace(std::string(at, (*word)[0].first), special, R"(\$&)");
        regex += "(" + found->second + ")";
        at = (*word)[0].second;
    }
    regex += std::regex_replace(std::string(at, listed.cend()), special, R"(\$&)");
    return std::regex(regex);
}

// The renderer: each row is a problem's facts and the line they make, for
// what no reader row or case folder reaches (a reason the tests cannot
// cause, a long argument, lists of every shape).  The line must also be
// one that the pattern of its sentence matches, so that the documents
// check reads the facts as the renderer writes them.
struct messagecase {
    const char* name;
    problem facts;
    std::string line;
};

problem made(message kind, void (*set)(problem&))
{
    problem p;
    p.kind = kind;
    set(p);
    return p;
}

// A problem at a place, with a count and a set of entries.
problem placed(message kind, long long line, long long column, long long count, unsigned entryset)
{
    problem p;
    p.kind = kind;
    p.line = line;
    p.column = column;
    p.count = count;
    p.entryset = entryset;
    return p;
}

// Line 1, of three numbers, shifts the entries of the set.
problem shiftedentries(unsigned entryset)
{
    return placed(message::lineshiftsentries, 1, 0, 3, entryset);
}

// A folder's name with a backslash and an escape character: Windows
// names folders with backslashes, which stay as they are.
#ifdef _WIN32
const char strangefolder[] = "C:\\a\x1b";
const char strangeshown[] = R"(C:\a\x1b)";
#else
const char strangefolder[] = "/a\\b\x1b";
const char strangeshown[] = R"(/a\x5cb\x1b)";
#endif

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// The note on an argument.
problem argumentnote(const std::string& typed)
{
    problem p;
    p.kind = message::ignoredargument;
    p.typed = typed;
    p.command = "gradetable --help";
    return p;
}

const messagecase messagecases[] = {
    {"a reason from the system", made(message::cannotcreate, [](problem& p) { p.error = EPERM; }),
     "output.txt: cannot create: Operation not permitted; the table was not saved"},
    {"no errno is an unknown error", made(message::cannotcreate, [](problem&) {}),
     "output.txt: cannot create: unknown error; the table was not saved"},
    {"a long argument is shortened", argumentnote(std::string(30, 'a')),
     "note: ignoring the argument '" + std::string(24, 'a') +
         "...': gradetable takes none; see gradetable --help"},
    {"an argument of exactly the quoted length is whole", argumentnote(std::string(24, 'a')),
     "note: ignoring the argument '" + std::string(24, 'a') +
         "': gradetable takes none; see gradetable --help"},
    {"four numbers name three and count the last",
     made(message::notanumberafter,
          [](problem& p) {
              p.line = 2;
              p.column = 7;
              p.typed = "1.2.3.4x";
              p.count = 4;
              p.values[0] = 1.2;
              p.values[1] = 0.3;
              p.values[2] = 0.4;
              p.mark = "x";
          }),
     "input.txt:2:7: '1.2.3.4x' is not a number (1.2, 0.3, 0.4 and 1 more were read from its "
     "start); reading stopped there and the rest counts as 0; 'x' ends the number: write each "
     "number alone, with nothing stuck to it"},
    {"two entries", shiftedentries(0x3),
     "input.txt:1: this line holds 3 numbers, not 5, so entries 1 and 2 do not line up with "
     "the lines; entries are read five numbers at a time, whatever the lines"},
    {"three entries in a run", shiftedentries(0x7),
     "input.txt:1: this line holds 3 numbers, not 5, so entries 1 to 3 do not line up with "
     "the lines; entries are read five numbers at a time, whatever the lines"},
    {"four entries with a gap", shiftedentries(0x1b),
     "input.txt:1: this line holds 3 numbers, not 5, so entries 1, 2, 4 and 5 do not line up "
     "with the lines; entries are read five numbers at a time, whatever the lines"},
    {"the last entry alone", placed(message::endsinsideentry, 5, 3, 1, 0x10),
     "input.txt:5:3: the file ends inside entry 5, after 1 of its 5 numbers; the missing "
     "numbers count as 0"},
    {"the folder's name is escaped, its backslashes as the system takes them",
     made(message::cannotopenin,
          [](problem& p) {
              p.error = ENOENT;
              p.folder = strangefolder;
          }),
     "input.txt: cannot open: No such file or directory (in " + std::string(strangeshown) +
         "); every number counts as 0"},
    {"a near name whole, its blanks at either end made visible",
     made(message::nearname,
          [](problem& p) {
              p.error = ENOENT;
              p.folder = "/f";
              p.typed = std::string(25, ' ') + "input.txt ";
          }),
     "input.txt: cannot open: No such file or directory (in /f); the folder holds '" +
         repeated("\\x20", 25) +
         "input.txt\\x20', but the name must be input.txt exactly; every number counts as 0"},
    {"out of memory is the sentence as it stands", made(message::outofmemory, [](problem&) {}),
     catalogued(message::outofmemory)},
};

void PrintTo(const messagecase& c, std::ostream* out)
{
    *out << c.name;
}

class rendering : public testing::TestWithParam<messagecase> {};

TEST_P(rendering, fillsTheSentenceFromTheFacts)
{
    const messagecase& c = GetParam();
    std::string line = messagetext(c.facts);
    EXPECT_EQ(line, c.line);
    EXPECT_TRUE(std::regex_match(withoutfolder(line), pattern(listedtext(c.facts.kind))))
        << "pattern() does not take " << line;
}

INSTANTIATE_TEST_SUITE_P(cases, rendering, testing::ValuesIn(messagecases), rowname<messagecase>);

// The messages the tests expect, without the program's name.
std::set<std::string> printedmessages()
{
    std::set<std::string> printed;
    for (const readcase& c : readcases)
        for (const std::string& text : c.problems)
            printed.insert(withoutfolder(text));
    printed.insert(failedmidway);
    for (const messagecase& c : messagecases)
        printed.insert(withoutfolder(c.line));
    for (const auto& folder : std::filesystem::directory_iterator(source / "tests/cases"))
        for (const char* name : {"stderr", "stderr.windows"})
            for (const std::string& line : linesof(folder.path() / name))
                if (line.rfind("gradetable: ", 0) == 0)
                    printed.insert(withoutfolder(line.substr(12)));
    return printed;
}

std::vector<std::string> listedtexts()
{
    std::vector<std::string> listed(messagecount);
    for (int k = 0; k < messagecount; ++k)
        listed[static_cast<std::size_t>(k)] = listedtext(static_cast<message>(k));
    return listed;
}

std::string unroff(std::string text)
{
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\\e", "\\"}, {"\\-", "-"}, {"\\&", ""}})
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
    return text;
}

// Each ".It Sy" of the manual's list of messages.
std::vector<std::string> manualmessages()
{
    std::vector<std::string> messages;
    static const std::regex item(R"re(^\.It Sy "(.*)"$)re");
    std::smatch found;
    for (const std::string& line : linesof(source / "man/gradetable.1"))
        if (std::regex_match(line, found, item))
            messages.push_back(unroff(found[1]));
    return messages;
}

// Each row of the README's table of messages: its first cell, in backticks.
std::vector<std::string> readmemessages()
{
    std::vector<std::string> messages;
    static const std::regex row("^\\| `([^`]+)` \\|");
    std::smatch found;
    for (const std::string& line : linesof(source / "README.md"))
        if (std::regex_search(line, found, row))
            messages.push_back(found[1]);
    return messages;
}

TEST(documents, theManualListsTheCatalogueInOrder)
{
    const std::vector<std::string> manual = manualmessages();
    const std::vector<std::string> listed = listedtexts();
    EXPECT_EQ(manual.size(), listed.size()) << "the manual lists " << manual.size()
                                            << " messages, the catalogue holds " << listed.size();
    for (std::size_t i = 0; i < std::min(manual.size(), listed.size()); ++i)
        EXPECT_EQ(manual[i], listed[i]) << "message " << i << " of man/gradetable.1";
}

TEST(documents, theReadmeQuotesOnlySentencesOfTheCatalogue)
{
    const std::vector<std::string> listed = listedtexts();
    const std::vector<std::string> readme = readmemessages();
    EXPECT_GE(readme.size(), 5U) << "the README's table of messages was not found";
    for (const std::string& message : readme)
        EXPECT_NE(std::find(listed.begin(), listed.end(), message), listed.end())
            << "README.md quotes: " << message;
}

// The lines of each block of a Markdown file shown as text (```text).
std::vector<std::vector<std::string>> textblocks(const std::filesystem::path& document)
{
    std::vector<std::vector<std::string>> blocks;
    bool inside = false;
    for (const std::string& line : linesof(document)) {
        if (inside && line == "```")
            inside = false;
        else if (inside)
            blocks.back().push_back(line);
        else if (line == "```text") {
            blocks.emplace_back();
            inside = true;
        }
    }
    return blocks;
}

// The lines indented by four blanks that follow a line, in a text such as
// the Windows guide, without the blanks.
std::vector<std::string> indentedafter(const std::vector<std::string>& lines,
                                       const std::string& before)
{
    std::vector<std::string> shown;
    auto at = std::find(lines.begin(), lines.end(), before);
    if (at == lines.end())
        return shown;
    for (++at; at != lines.end() && (at->empty() || at->rfind("    ", 0) == 0); ++at) {
        if (!at->empty())
            shown.push_back(at->substr(4));
        else if (!shown.empty())
            break;
    }
    return shown;
}

// The README's example is examples/input.txt, which the case example runs,
// and the table it shows next is the one that run shows; the Windows
// guide's are the same, but for the blank that ends each row.
TEST(documents, theReadmesExampleIsTheExampleAndItsTable)
{
    const std::vector<std::string> input = linesof(source / "examples/input.txt");
    const std::vector<std::string> table = linesof(source / "tests/cases/example/stdout");
    EXPECT_EQ(linesof(source / "tests/cases/example/files/input.txt"), input)
        << "the case example does not run examples/input.txt";
    const auto blocks = textblocks(source / "README.md");
    auto shown = std::find(blocks.begin(), blocks.end(), input);
    ASSERT_NE(shown, blocks.end()) << "README.md shows no block that is examples/input.txt";
    ASSERT_NE(shown + 1, blocks.end()) << "README.md shows no table after its example";
    EXPECT_EQ(shown[1], table) << "README.md's table is not the example's";
    const std::vector<std::string> guide = linesof(source / "packaging/windows/USERGUIDE.txt.in");
    EXPECT_EQ(indentedafter(guide, "The folder examples holds an input.txt to try it with:"), input)
        << "the Windows guide's example is not examples/input.txt";
    std::vector<std::string> trimmed(table.size());
    std::transform(table.begin(), table.end(), trimmed.begin(), [](const std::string& row) {
        return row.substr(0, row.find_last_not_of(' ') + 1);
    });
    EXPECT_EQ(indentedafter(guide, "From it, gradetable.exe makes this table:"), trimmed)
        << "the Windows guide's table is not the example's";
}

// So that a sentence that no test shows, or a test's message that no
// sentence makes, cannot go unnoticed.
TEST(documents, everySentenceIsShownAndEveryMessageShownIsASentence)
{
    const std::set<std::string> shown = printedmessages();
    const std::vector<std::string> listed = listedtexts();
    std::vector<std::regex> patterns(listed.size());
    std::transform(listed.begin(), listed.end(), patterns.begin(), pattern);
    for (std::size_t k = 0; k < listed.size(); ++k)
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&patterns, k](const std::string& text) {
                                    return std::regex_match(text, patterns[k]);
                                }))
            << "no test shows: " << listed[k];
    for (const std::string& text : shown)
        EXPECT_TRUE(std::any_of(
            patterns.begin(), patterns.end(),
            [&text](const std::regex& wanted) { return std::regex_match(text, wanted); }))
            << "no sentence makes: " << text;
}

// Each option that --help lists ("  -h, --help  show this help") is named
// in the manual: "-h" as "Fl h", "--help" as "Fl \-help", "/?" as "Cm /?".
TEST(documents, theManualNamesEveryOptionOfTheHelp)
{
    std::string manual;
    for (const std::string& line : linesof(source / "man/gradetable.1"))
        manual += line + "\n";
    for (const char* help : {"tests/cases/help/stdout", "tests/cases/help/stdout.windows"}) {
        for (const std::string& line : linesof(source / help)) {
            if (line.size() < 3 || line.compare(0, 2, "  ") != 0 ||
                (line[2] != '-' && line[2] != '/'))
                continue;
            std::string names = line.substr(2, line.find("  ", 2) - 2);
            for (std::size_t at = 0; at < names.size();) {
                std::size_t end = names.find(", ", at);
                std::string name = names.substr(at, end == std::string::npos ? end : end - at);
                at = end == std::string::npos ? names.size() : end + 2;
                std::string roff = name[0] == '/'                  ? "Cm " + name
                                   : name.compare(0, 2, "--") == 0 ? "Fl \\-" + name.substr(2)
                                                                   : "Fl " + name.substr(1);
                EXPECT_NE(manual.find(roff), std::string::npos) << "the manual lacks " << name;
            }
        }
    }
}

// A message the Windows guide quotes starts a line with "gradetable: " and
// goes on in lines indented by two blanks; it must be one that is shown, as
// it stands.
std::vector<std::string> quotedmessages(const std::filesystem::path& document)
{
    std::vector<std::string> quoted;
    bool inside = false;
    for (const std::string& line : linesof(document)) {
        if (line.rfind("gradetable: ", 0) == 0) {
            quoted.push_back(line.substr(12));
            inside = true;
        } else if (inside && line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ') {
            quoted.back() += " " + line.substr(2);
        } else {
            inside = false;
        }
    }
    return quoted;
}

// The commands that the README gives for a command prompt, for the version
// in VERSION, are the guide's; a case (guide-command-from-another-drive)
// runs the guide's own, as the zip's USERGUIDE.txt gives them, under Wine
// from another drive.
TEST(documents, theReadmesWindowsCommandsAreTheGuides)
{
    const std::string version = linesof(source / "VERSION").at(0);
    std::set<std::string> guide;
    for (const std::string& line : linesof(source / "packaging/windows/USERGUIDE.txt.in"))
        if (line.rfind("    cd /d ", 0) == 0 || line.rfind("    \"%USERPROFILE%", 0) == 0)
            guide.insert(line.substr(4));
    EXPECT_EQ(guide.size(), 2U) << "the guide's commands were not found";
    std::size_t shown = 0;
    for (const std::string& line : linesof(source / "README.md"))
        if (line.rfind("  cd /d ", 0) == 0 || line.rfind("  \"%USERPROFILE%", 0) == 0) {
            ++shown;
            std::string command = line.substr(2);
            for (const auto& [from, to] :
                 {std::pair<std::string, std::string>{version, "@PROJECT_VERSION@"},
                  {"windows-x86_64", "windows-@CMAKE_SYSTEM_PROCESSOR@"}})
                if (auto at = command.find(from); at != std::string::npos)
                    command.replace(at, from.size(), to);
            EXPECT_EQ(guide.count(command), 1U) << line;
        }
    EXPECT_EQ(shown, 2U) << "the README's commands were not found";
}

TEST(documents, theWindowsGuideQuotesOnlyMessagesThatAreShown)
{
    const std::set<std::string> shown = printedmessages();
    std::vector<std::string> quoted = quotedmessages(source / "packaging/windows/USERGUIDE.txt.in");
    EXPECT_GE(quoted.size(), 20U) << "the guide quotes too few messages; was it found?";
    for (const std::string& message : quoted)
        EXPECT_EQ(shown.count(withoutfolder(message)), 1U) << message;
}

// ---- Escaping: every code point, on each path that shows text from
// outside the program (a word of input.txt, an argument, the folder's
// name).  Those in the ranges of src/hidden.inc, which tools/hiddenranges
// makes from the Unicode data (the test hidden.table checks it against the
// data), show as \xHH bytes; all others as they are.

struct coderange {
    char32_t first;
    char32_t last;
};

std::vector<coderange> hiddenranges()
{
    static const std::regex row(R"(^\{0x([0-9a-f]+), 0x([0-9a-f]+)\},$)");
    std::vector<coderange> ranges;
    std::smatch found;
    for (const std::string& line : linesof(source / "src/hidden.inc"))
        if (std::regex_match(line, found, row))
            ranges.push_back({static_cast<char32_t>(std::stoul(found[1], nullptr, 16)),
                              static_cast<char32_t>(std::stoul(found[2], nullptr, 16))});
    return ranges;
}

std::string utf8of(char32_t code)
{
    std::string text;
    auto byte = [&text](char32_t bits) { text += static_cast<char>(bits); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xc0 | code >> 6);
        byte(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        byte(0xe0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3f));
        byte(0x80 | (code & 0x3f));
    } else {
        byte(0xf0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3f));
        byte(0x80 | (code >> 6 & 0x3f));
        byte(0x80 | (code & 0x3f));
    }
    return text;
}

std::string hexbytes(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string shown;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xf];
    }
    return shown;
}

// The code points go in batches: as many as a quote shows whole (24
// bytes) in a word and an argument, some thousands in the folder's name.
struct batch {
    std::size_t most;  // bytes
    std::string text;
    std::string shown;
    char32_t first = 0;
};

// Each path's problem, with the batch in its field; what stands around the
// text in its message.
struct textpath {
    problem facts;
    std::string problem::*field;
    std::string before;
    std::string after;
};

void expectshown(batch& b, std::vector<textpath>& paths)
{
    for (textpath& path : paths) {
        path.facts.*path.field = b.text;
        std::string line = messagetext(path.facts);
        EXPECT_NE(line.find(path.before + b.shown + path.after), std::string::npos)
            << "from U+" << std::hex << static_cast<unsigned long>(b.first) << ": " << line;
    }
    b.text.clear();
    b.shown.clear();
}

TEST(escaping, everyCodePointOnEveryPath)
{
    const std::vector<coderange> hidden = hiddenranges();
    ASSERT_GE(hidden.size(), 30U) << "src/hidden.inc was not read";
    std::vector<textpath> quotes = {
        {made(message::wordforkey, [](problem& p) { p.entryset = 1; }), &problem::typed, "'",
         "' is not"},
        {made(message::ignoredargument, [](problem&) {}), &problem::typed, "'", "':"},
    };
    std::vector<textpath> folders = {
        {made(message::cannotopenin, [](problem&) {}), &problem::folder, "(in ", ")"},
    };
    batch quoted{24, {}, {}, 0};
    batch named{16384, {}, {}, 0};
    std::size_t next = 0;  // the first range that does not end before the code
    for (char32_t code = 0; code <= 0x10ffff; ++code) {
        if ((code >= 0xd800 && code <= 0xdfff) || code == '\'' || code == '\\')
            continue;  // no UTF-8; escaped by the quote, which rows show
        while (next < hidden.size() && hidden[next].last < code)
            ++next;
        bool escaped = next < hidden.size() && code >= hidden[next].first;
        std::string text = utf8of(code);
        if (quoted.text.size() + text.size() > quoted.most)
            expectshown(quoted, quotes);
        if (named.text.size() + text.size() > named.most)
            expectshown(named, folders);
        for (batch* b : {&quoted, &named}) {
            if (b->text.empty())
                b->first = code;
            b->text += text;
            b->shown += escaped ? hexbytes(text) : text;
        }
    }
    expectshown(quoted, quotes);
    expectshown(named, folders);
}

}  // namespace
