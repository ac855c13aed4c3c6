// Every table of cases is a parameterized test named by its rows, so that
// a failure names the row: "cases/reader.storesMarksAndReports/decimal_comma".
#ifndef ROWNAME_H
#define ROWNAME_H

#include <gtest/gtest.h>

#include <cctype>
#include <string>

template <typename Case> std::string rowname(const testing::TestParamInfo<Case>& row)
{
    std::string name;
    for (char ch : std::string(row.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

#endif
