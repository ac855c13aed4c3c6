// The calculation: entry rows in, totals and the summary row out.
#include "cells.h"
#include "gradetable.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct calccase {
    const char* name;
    cells given;                  // rows as read
    std::vector<double> totals;   // column 5 of the five entry rows
    std::vector<double> summary;  // row 5
};

const calccase calccases[] = {
    {"all zero", {}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    {"five entries",
     {{1, 90, 80, 70, 60},
      {2, 85, 75, 65, 55},
      {3, 100, 90, 80, 70},
      {4, 70, 60, 50, 40},
      {5, 95, 85, 75, 65}},
     {300, 280, 340, 220, 320},
     {0, 88, 78, 68, 58, 292}},
    {"missing entries count as zeros",
     {{1, 90, 90, 90, 90}, {2, 80, 80, 80, 80}},
     {360, 320, 0, 0, 0},
     {0, 34, 34, 34, 34, 136}},
    // The sum of the averages is of the rounded averages, a little above 35.15.
    {"fractions are summed as doubles",
     {{7, 85.5, 90.25}},
     {175.75, 0, 0, 0, 0},
     {0, 17.1, 18.05, 0, 0, 17.1 + 18.05}},
    {"key is in no sum", {{1e9}, {-5}}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    {"a sixth entry is overwritten",
     {{1, 4, 4, 4, 4}, {}, {}, {}, {}, {6, 1, 2, 3, 4}},
     {16, 0, 0, 0, 0},
     {0, 0.8, 0.8, 0.8, 0.8, 3.2}},
    {"sums of negative zeros are positive",
     {{-0.0, -0.0, -0.0, -0.0, -0.0}},
     {0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0}},
    // Left to right, 1e16 + 1 rounds back to 1e16, so both ones are lost;
    // adding the ones first would keep them.  The sum of the averages
    // rounds the same way: 2e15 + 0.2 + 0.2 is 2e15 + 0.5.
    {"sums add left to right",
     {{0, 1e16, 1, 1, -1e16}},
     {0, 0, 0, 0, 0},
     {0, 2e15, 0.2, 0.2, -2e15, 0.5}},
};

void PrintTo(const calccase& c, std::ostream* out)
{
    *out << c.name;
}

class calculation : public testing::TestWithParam<calccase> {};

// The entry rows keep what was read, column 5 gets the totals, row 5 the
// summary; nothing else changes.
TEST_P(calculation, totalsAndSummaryRow)
{
    const calccase& c = GetParam();
    table grades{};
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
            grades[r][k] = cellof(c.given, r, k);
    calculate(grades);
    // Bit for bit: the same sums in the same order give the same bits on
    // every platform, and -0 must not pass for +0.
    for (int r = 0; r < entries; ++r) {
        for (int k = 0; k < totalcolumn; ++k)
            EXPECT_TRUE(samebits(grades[r][k], cellof(c.given, r, k))) << "cell " << r << "," << k;
        double total = c.totals[static_cast<std::size_t>(r)];
        EXPECT_TRUE(samebits(grades[r][totalcolumn], total))
            << "total of row " << r << " is " << grades[r][totalcolumn] << ", not " << total;
    }
    for (int k = 0; k < columns; ++k) {
        double want = c.summary[static_cast<std::size_t>(k)];
        EXPECT_TRUE(samebits(grades[summaryrow][k], want))
            << "summary column " << k << " is " << grades[summaryrow][k] << ", not " << want;
    }
}

INSTANTIATE_TEST_SUITE_P(cases, calculation, testing::ValuesIn(calccases), rowname<calccase>);

}  // namespace
