// How the numbers stored fall into lines (layout.h).
#include "layout.h"

#include <limits>

static_assert(entries <= std::numeric_limits<unsigned>::digits,
              "an entry set holds a bit for each entry");

namespace {

void countline(layout& l)
{
    if (l.numbers == 0)
        return;
    ++l.lines;
    if (l.numbers == fields)
        ++l.fives;
    l.lastline = l.line;
    l.lastcount = l.numbers;
}

void countnumber(layout& l, long long line)
{
    if (line != l.line) {
        countline(l);
        l.before += l.numbers;
        l.line = line;
        l.numbers = 0;
    }
    int index = l.before + l.numbers;  // of this number among all stored
    if (index % fields == 0 && l.numbers > 0)
        l.entryinsideline = true;
    bool inside = l.before % fields != 0;
    if (inside && l.oddline == 0) {
        l.oddline = l.lastline;
        l.oddcount = l.lastcount;
    }
    if (inside && index < entries * fields)
        l.misaligned |= 1U << (index / fields);
    ++l.numbers;
}

}  // namespace

// The lines of the numbers stored, the last one counted only where the
// whole file was read.
layout layoutof(const reading& pass, bool readall)
{
    layout l;
    for (int i = 0; i < pass.stored; ++i)
        countnumber(l, pass.numbers[i].line);
    if (readall)
        countline(l);
    return l;
}

// The layout is one entry a line when most lines that hold numbers hold
// one entry's count.  Entries and lines cross where a line begins inside
// an entry and an entry begins inside a line: an entry split over two
// lines, or whole entries on one, shift nothing.
bool oneentryaline(const layout& l)
{
    return 2 * l.fives > l.lines;
}

bool shifted(const layout& l)
{
    return l.misaligned != 0 && l.entryinsideline && oneentryaline(l);
}
