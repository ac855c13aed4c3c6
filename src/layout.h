// How the numbers stored fall into lines (layout.cpp), from the lines
// where the pass saw each begin.  Below the diagnosis, which calls it.
#ifndef GRADETABLE_LAYOUT_H
#define GRADETABLE_LAYOUT_H

#include "gradetable.h"

// How the numbers stored fall into lines, for a file laid out one entry a
// line.  A line that begins inside an entry (the numbers before it are not
// whole entries) is read shifted against the lines: its entries take
// numbers from another line.  A line's count is known once a number turns
// up on a later line, or once the whole file is read.
struct layout {
    long long line = 0;      // the line being counted
    int numbers = 0;         // the numbers on it so far
    int before = 0;          // the numbers stored before it
    long long lines = 0;     // the lines already counted
    long long fives = 0;     // those that hold an entry's count of numbers
    long long lastline = 0;  // the last line counted, and its count
    int lastcount = 0;
    long long oddline = 0;         // the line that ends inside an entry, before the
    int oddcount = 0;              // first line that begins inside one
    unsigned misaligned = 0;       // bit e: entry e + 1 takes numbers from such a line
    bool entryinsideline = false;  // some entry begins after a number on its line
};

// The lines of the numbers stored, the last one counted only where the
// whole file was read.
layout layoutof(const reading& pass, bool readall);

// The layout is one entry a line when most lines that hold numbers hold
// one entry's count; entries and lines cross where a line begins inside
// an entry and an entry begins inside a line.
bool oneentryaline(const layout& l);
bool shifted(const layout& l);

#endif
