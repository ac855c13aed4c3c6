// What the reader must do, replayed with formatted extraction itself: the
// reading loop run over std::istringstream in the classic locale.  Kept
// deliberately naive; it shares no code with the reader.
#ifndef REPLAY_H
#define REPLAY_H

#include "gradetable.h"

#include <algorithm>
#include <istream>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct replayed {
    table grades;
    int passes;  // markers written after a pass
    bool clean;  // five entries of five numbers apart, then only white space, lined up with the
                 // lines
};

// Of the 25 numbers of a complete file, given the line of each: whether
// most lines hold five, yet entries and lines cross: some line begins
// inside an entry, and some entry begins inside a line.
inline bool shiftedlines(const std::vector<long long>& lineof)
{
    std::map<long long, int> count;
    for (long long line : lineof)
        ++count[line];
    auto fives = std::count_if(count.begin(), count.end(),
                               [](const auto& line) { return line.second == fields; });
    if (2 * fives <= static_cast<long long>(count.size()))
        return false;
    bool lineinside = false;
    bool entryinside = false;
    for (std::size_t i = 1; i < lineof.size(); ++i) {
        bool newline = lineof[i] != lineof[i - 1];
        bool newentry = i % fields == 0;
        lineinside = lineinside || (newline && !newentry);
        entryinside = entryinside || (newentry && !newline);
    }
    return lineinside && entryinside;
}

inline replayed replay(std::string bytes)
{
    replayed want{};
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);

    std::istringstream infile(bytes);
    infile.imbue(std::locale::classic());
    int row = 0;
    while (row < rows && infile.peek() != std::char_traits<char>::eof()) {
        for (int column = 0; column < fields; ++column)
            infile >> want.grades[row][column];
        ++row;
    }
    want.passes = row;

    std::istringstream again(bytes);
    again.imbue(std::locale::classic());
    int numbers = 0;
    double number = 0;
    std::vector<long long> lineof;
    // A file with no LF ends its lines with CR alone, as old Mac programs
    // save text.
    bool crlines = bytes.find('\n') == std::string::npos && bytes.find('\r') != std::string::npos;
    char lineend = crlines ? '\r' : '\n';
    bool joined = false;  // a number began where the one before it ended, as in 75-65
    while (numbers < entries * fields) {
        auto end = again.tellg();
        if (!(again >> std::ws).good())
            break;
        auto start = static_cast<std::ptrdiff_t>(again.tellg());
        if (!(again >> number))
            break;
        joined = joined || (numbers > 0 && start == end);
        lineof.push_back(1 + std::count(bytes.begin(), bytes.begin() + start, lineend));
        ++numbers;
    }
    want.clean =
        numbers == entries * fields && !joined && (again >> std::ws).eof() && !shiftedlines(lineof);
    return want;
}

#endif
