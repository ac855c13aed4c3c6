// The file read again (window.cpp): from a given offset, as far as the
// rules ask, but never more than lookedat bytes or lookedlines lines, so
// that the memory and the time it takes stay bounded however long the file
// is; and the words in it as formatted extraction reads them, with the
// pass's own scanner.  Below the diagnosis, which calls it.
#ifndef GRADETABLE_WINDOW_H
#define GRADETABLE_WINDOW_H

#include "gradetable.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

constexpr std::size_t lookedat = GRADETABLE_WINDOW;  // 1 MiB but in the fuzz build
constexpr long long lookedlines = 10000;
constexpr std::size_t chunk = 4096;

// The diagnosis's budget: so many looks at a byte for each byte of the
// window, several times what any file takes.  Where the steps run out,
// every window ends where it is, as a full one does, so that nothing read
// in part is judged, and the line it was at is kept.
constexpr long long stepsabyte = 32;
long long stepsranout();  // the line where they ran out, or 0

// What ends a line: LF, or CR alone in a file that has no LF, as old Mac
// programs save text; the same as the pass's places count by.  Set by
// the diagnosis once it knows.
extern char linebreak;

// A new diagnosis: so many steps, LF for the line end, and room not yet
// found lacking.  Whether the window's room could not be had, so that the
// file was not read again and the explanation is cut short.
void startlooking(long long steps);
bool roomlacked();

// One window's room is there, made the first time it is needed: a window
// read on makes any earlier one stale.
struct window {
    std::FILE* file;          // null once nothing more is to be had
    long long from = 0;       // the file's offset of data[0]
    long long line = 1;       // the line of data[0], as the rules walk on: of the byte they are at
    long long linestart = 0;  // the offset of that line's first byte
    unsigned char* data = nullptr;
    std::size_t size = 0;  // bytes read into data
    bool full = false;     // it holds lookedat bytes, and the file goes on
};

// The file from offset on; an empty window where it cannot be read again.
window readagain(std::FILE* file, long long offset, long long line, long long linestart);
// Whether byte i of the window is there, reading on for it.  Windows
// programs end a text file at a Ctrl-Z, and so does the reader there.
bool has(window& w, std::size_t i);
int byteat(const window& w, std::size_t i);
std::string_view bytes(const window& w, std::size_t first, std::size_t last);
// Skips white space from i, and the line breaks in it where acrosslines,
// counting the lines it passes; returns where the next word starts, or
// the line break that ends the line.
std::size_t skipspace(window& w, std::size_t i, bool acrosslines);
std::size_t wordend(window& w, std::size_t i);
spot spotof(const window& w, std::size_t i);  // where byte i of the window stands

// The file from a spot on.
window readfrom(std::FILE* file, spot at);
// The window from the start of a spot's line, or from a little before the
// spot where the line is long.
window lineof(std::FILE* file, spot at);
// The file's first size bytes, or as many as the window holds, in the
// window until the file is read again.
std::string_view readhead(std::FILE* file, std::size_t size);
// The bytes of the mark at the window's start, if it is there.
std::size_t markbytes(window& w);

// ---- A word as formatted extraction reads it: one number after another
// from its start, each ending at the first byte that cannot go on with it,
// so that "8O" is 8 and then "O", and "1.2.3" is 1.2 and 0.3.

// What extraction takes as a number at p, by the pass's own scanner and
// conversion: where its text ends, whether it is a number, and its value.
// "-", "." and "1e" are taken but are no number.  The word's end is a
// blank or the NUL after the window, as the scanner needs.
struct piece {
    std::size_t end;
    bool number;
    bool power;             // an 'e' was taken after digits
    bool digits;            // it holds a digit: it starts a number, if not one whole
    double value = 0;       // the number's
    bool toolarge = false;  // too large for a double
};

piece numberat(std::string_view w, std::size_t p);

struct wordread {
    int numbers = 0;                // read from its start
    double values[listedvalues]{};  // the first of them
    std::size_t rest = 0;           // where what is no number begins; the size if nothing
    bool toolarge = false;          // what begins there is a number too large
    std::size_t toolargeend = 0;
};

wordread readword(std::string_view w);
// The same without the values: what a word holds, for a line that is only
// counted.
wordread countword(std::string_view w);
// Whether a word of size bytes is numbers joined in one: two or more, and
// nothing else.
bool joinedword(const wordread& r, std::size_t size);
bool startsnumber(std::string_view w);  // whether a word starts as a number does

// The number that stands at a spot, as typed.
std::string_view numbertextat(window& w);

#endif
