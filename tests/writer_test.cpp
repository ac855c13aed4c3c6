// The table text: the number notation, and the layout shared by the console
// and "output.txt".
#include "cells.h"
#include "gradetable.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <limits>
#include <string>

namespace {

struct numbercase {
    const char* name;
    double value;
    const char* text;
};

const numbercase numbercases[] = {
    {"zero", 0.0, "0"},
    {"negative zero", -0.0, "-0"},
    {"integer", 300, "300"},
    {"fraction", 85.5, "85.5"},
    {"two fraction digits", 175.75, "175.75"},
    {"six significant digits", 250.0 / 3, "83.3333"},
    {"smallest plain", 0.0001, "0.0001"},
    {"below it takes the exponent", 0.00001, "1e-05"},
    {"largest plain", 123456, "123456"},
    {"rounding up to a million takes the exponent", 999999.5, "1e+06"},
    {"million and a half", 1500000, "1.5e+06"},
    {"largest double", std::numeric_limits<double>::max(), "1.79769e+308"},
    {"negative", -273.15, "-273.15"},
    {"least denormal", 4.9e-324, "4.94066e-324"},
    {"infinity", std::numeric_limits<double>::infinity(), "inf"},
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

INSTANTIATE_TEST_SUITE_P(cases, notation, testing::ValuesIn(numbercases), rowname<numbercase>);

std::string written(const table& grades)
{
    std::FILE* file = std::tmpfile();
    output out{fileno(file)};
    EXPECT_EQ(writetable(grades, out), 0);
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
    EXPECT_EQ(writetable(grades, out), EIO);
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
    EXPECT_EQ(writetable(grades, out), ENOSPC);
    std::fclose(file);
}
#endif

}  // namespace
