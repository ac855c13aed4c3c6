// What the unit tests share: the tables of rows that more than one test
// reads (the reader's rows, in reader_test.cpp, and the renderer's, in
// messages_test.cpp), and the helpers that read a text as input.txt and
// hold a message to its sentence (rows.cpp).
#ifndef ROWS_H
#define ROWS_H

#include "cells.h"
#include "gradetable.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

// A problem the reader finds: its kind and place, and, where a fact is the
// point of the row (what is quoted, a list of numbers), the whole line.
// The rendering rows spell out every sentence whole.
struct finding {
    finding(message k, long long l, long long c, std::string s = "")
        : kind(k), line(l), column(c), shown(std::move(s))
    {
    }
    message kind;
    long long line;
    long long column;
    std::string shown;
};

struct readcase {
    const char* name;
    std::string input;
    int passes;
    cells stored;
    std::vector<finding> problems;
    int status = inputproblem;  // the exit status each problem calls for
};

extern const std::vector<readcase> readcases;
void PrintTo(const readcase& c, std::ostream* out);

// The renderer: each row is a problem's facts and the line they make.
// Every sentence of the catalogue is rendered whole in a row here, so that
// a rewording touches the catalogue, the manual, its row and the documents
// that quote it; the reader's rows name only the kind and the place.  The
// line must also be one that the pattern of its sentence matches, so that
// the documents check reads the facts as the renderer writes them.
struct messagecase {
    const char* name;
    problem facts;
    std::string line;
};

extern const std::vector<messagecase> messagecases;
void PrintTo(const messagecase& c, std::ostream* out);

// A problem of a kind, its facts set by set.
problem made(message kind, void (*set)(problem&));

// The example of the README, five entries a line each: inline, so that
// it is made before the tables that are made from it in other files.  And
// text made of a text times times.
inline const std::string example =
    "1 90 80 70 60\n2 85 75 65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n";
std::string repeated(const std::string& text, int times);

// What readentries makes of input as the content of input.txt, or of a
// file made otherwise, which it closes.
struct readback {
    std::string markers;
    problems found;
};

readback readtext(const std::string& input, table& grades);
readback readopened(std::FILE* infile, table& grades);

// A problem as a row names it: its place and its sentence as the manual
// lists it.
std::string placed(message kind, long long line, long long column);

// A sentence as listedtext writes it, as a pattern of the messages made
// from it; and a message with the folder it names made "(in FOLDER)".
std::regex pattern(const std::string& listed);
std::string withoutfolder(const std::string& text);

// The project's own files, and the lines of one, without their CR.
extern const std::filesystem::path source;
std::vector<std::string> linesof(const std::filesystem::path& file);

#endif
