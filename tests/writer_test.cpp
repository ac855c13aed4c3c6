// The table text: the number notation, and the layout shared by the console
// and "output.txt".
#include "cells.h"
#include "gradetable.h"
#include "number.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

namespace {

struct numbercase {
    const char* name;
    double value;
    const char* text;
    bool whole = true;  // the text reads back as the value
};

const numbercase numbercases[] = {
    {"zero", 0.0, "0"},
    {"negative zero", -0.0, "-0"},
    {"integer", 300, "300"},
    {"fraction", 85.5, "85.5"},
    {"two fraction digits", 175.75, "175.75"},
    {"six significant digits", 250.0 / 3, "83.3333", false},
    {"smallest plain", 0.0001, "0.0001"},
    {"below it takes the exponent", 0.00001, "1e-05"},
    {"largest plain", 123456, "123456"},
    {"rounding up to a million takes the exponent", 999999.5, "1e+06", false},
    {"million and a half", 1500000, "1.5e+06"},
    {"largest double", std::numeric_limits<double>::max(), "1.79769e+308", false},
    {"negative", -273.15, "-273.15"},
    {"least denormal", 4.9e-324, "4.94066e-324"},
    {"infinity", std::numeric_limits<double>::infinity(), "inf"},
    {"NaN as x86-64 makes it", -std::numeric_limits<double>::quiet_NaN(), "-nan", false},
    {"NaN as ARM makes it", std::numeric_limits<double>::quiet_NaN(), "-nan", false},
    {"a half that rounds to even", 123456.5, "123456", false},
    {"a million", 1e6, "1e+06"},
    {"largest denormal", 2.2250738585072009e-308, "2.22507e-308", false},
    {"least normal", 2.2250738585072014e-308, "2.22507e-308", false},
    {"negative with the exponent", -1e-5, "-1e-05"},
    {"a tenth", 0.1, "0.1"},
    {"one digit before the point", 9.5, "9.5"},
    {"more digits than shown", 0.00012345678, "0.000123457", false},
};

void PrintTo(const numbercase& c, std::ostream* out)
{
    *out << c.name;
}

class notation : public testing::TestWithParam<numbercase> {};

TEST_P(notation, defaultNotationWithSixDigits)
{
    const numbercase& c = GetParam();
    EXPECT_EQ(numbertext(c.value), c.text);
}

// Whether a key or a grade gets a note that the table rounds it.
TEST_P(notation, writtenWholeWhereTheTextReadsBack)
{
    const numbercase& c = GetParam();
    EXPECT_EQ(writtenwhole(c.value), c.whole);
}

INSTANTIATE_TEST_SUITE_P(cases, notation, testing::ValuesIn(numbercases), rowname<numbercase>);

// The notation as the library's rounding to six significant digits makes
// it, which the table's own shorter ways must match for every value; a NaN
// as the table writes every NaN, whatever its sign.
std::string rounded(double value)
{
    if (std::isnan(value))
        return "-nan";
    return librarywrite(value, 6);
}

// How many of the values next() gives differ from the rounding, and the
// first of them.
template <typename Next> void expectrounded(long count, Next next)
{
    long wrong = 0;
    double first = 0;
    for (long i = 0; i < count; ++i) {
        double value = next(i);
        if (numbertext(value) != rounded(value) && wrong++ == 0)
            first = value;
    }
    EXPECT_EQ(wrong, 0) << "the first: " << rounded(first) << " written as " << numbertext(first);
}

TEST(notation, everyQuarterBelowAMillionIsWrittenAsRounded)
{
    constexpr long quarters = 4 * 999999L;
    expectrounded(2 * quarters + 1, [](long i) { return static_cast<double>(i - quarters) / 4; });
}

// Bits drawn at random fall in every exponent, subnormals too; a few
// decimals on a random scale are what the shortest text serves.
TEST(notation, randomValuesAreWrittenAsRounded)
{
    std::mt19937_64 random(29);
    expectrounded(2000000, [&random](long) {
        std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    });
    expectrounded(1000000, [&random](long) {
        auto digits = static_cast<double>(random() % 10000000);
        return digits / std::pow(10.0, static_cast<int>(random() % 60) - 30);
    });
}

std::string written(const table& grades)
{
    std::FILE* file = std::tmpfile();
    output out{fileno(file)};
    EXPECT_EQ(writetable(textof(grades), out), 0);
    std::string text = contents(file);
    std::fclose(file);
    return text;
}

TEST(writetable, everyValueFollowedByABlank)
{
    table grades{};
    grades[0][0] = 1;
    grades[0][5] = 175.75;
    grades[5][1] = 250.0 / 3;
    grades[5][5] = -0.0;
    EXPECT_EQ(written(grades), "1 0 0 0 0 175.75 \n"
                               "0 0 0 0 0 0 \n"
                               "0 0 0 0 0 0 \n"
                               "0 0 0 0 0 0 \n"
                               "0 0 0 0 0 0 \n"
                               "0 83.3333 0 0 0 -0 \n");
}

TEST(writetable, widestValuesFit)
{
    table grades{};
    for (auto& row : grades)
        std::fill(std::begin(row), std::end(row), -std::numeric_limits<double>::max());
    std::string line;
    for (int j = 0; j < columns; ++j)
        line += "-1.79769e+308 ";
    std::string all;
    for (int i = 0; i < rows; ++i)
        all += line + "\n";
    EXPECT_EQ(written(grades), all);
}

// A stream that has failed once (a marker that could not be written) takes
// no row after it, so that what was shown has no hole.
TEST(writetable, writesNothingAfterAFailure)
{
    std::FILE* file = std::tmpfile();
    output out{fileno(file), EIO};
    table grades{};
    EXPECT_EQ(writetable(textof(grades), out), EIO);
    EXPECT_EQ(contents(file), "");
    std::fclose(file);
}

#ifdef __linux__
TEST(writetable, reportsAFullDevice)
{
    std::FILE* file = std::fopen("/dev/full", "w");
    ASSERT_NE(file, nullptr);
    output out{fileno(file)};
    table grades{};
    EXPECT_EQ(writetable(textof(grades), out), ENOSPC);
    std::fclose(file);
}
#endif

}  // namespace
