// Helpers for the tests: tables described by the rows they care about, and
// what a stream received.
#ifndef CELLS_H
#define CELLS_H

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The library's own conversions of a double, which the program's are held
// to: the C++ library's where it has them for floating point, else the C
// library's in the C locale.  A text read has no sign.
inline double libraryread(const std::string& text)
{
    double value = 0;
#ifdef __cpp_lib_to_chars
    std::from_chars(text.data(), text.data() + text.size(), value);
#else
    value = std::strtod(text.c_str(), nullptr);
#endif
    return value;
}

inline std::string librarywrite(double value, int digits)
{
    char text[32];
#ifdef __cpp_lib_to_chars
    return {text,
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr};
#else
    int size = std::snprintf(text, sizeof text, "%.*g", digits, value);
    return {text, static_cast<std::size_t>(size)};
#endif
}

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
