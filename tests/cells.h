// Helpers for the tests: tables described by the rows they care about, and
// what a stream received.
#ifndef CELLS_H
#define CELLS_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using cells = std::vector<std::vector<double>>;  // rows from row 0; missing cells are 0

inline double cellof(const cells& given, int r, int k)
{
    auto row = static_cast<std::size_t>(r);
    auto column = static_cast<std::size_t>(k);
    return row < given.size() && column < given[row].size() ? given[row][column] : 0.0;
}

// Bits, not values: -0 and +0 must not pass for each other.
inline bool samebits(double a, double b)
{
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Everything written to file, from its start.
inline std::string contents(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        text += static_cast<char>(c);
    return text;
}

#endif
