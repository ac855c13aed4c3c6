// What the reader must do, replayed with formatted extraction itself: the
// reading loop run over std::istringstream in the classic locale.  Kept
// deliberately naive; it shares no code with the reader.
#ifndef REPLAY_H
#define REPLAY_H

#include "gradetable.h"

#include <istream>
#include <locale>
#include <sstream>
#include <string>

struct replayed {
    table grades;
    int passes;  // markers written after a pass
    bool clean;  // five entries of five numbers, then only white space
};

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
    while (numbers < entries * fields && again >> number)
        ++numbers;
    want.clean = numbers == entries * fields && (again >> std::ws).eof();
    return want;
}

#endif
