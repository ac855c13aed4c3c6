// gradetable: completes a table of five entries (a key and four grades)
// with each entry's total and a summary row of column averages.
#ifndef GRADETABLE_H
#define GRADETABLE_H

#include <cstdio>
#include <string>
#include <vector>

constexpr int entries = 5;
constexpr int fields = 5;            // numbers read for each entry: the key and the grades
constexpr int summaryrow = entries;  // the averages and their sum
constexpr int totalcolumn = fields;  // the entry's total, or the sum of the averages
constexpr int rows = entries + 1;    // the entries, then the summary row
constexpr int columns = fields + 1;  // key, four grades (columns 1 to 4), total

// Row by row; main zero-fills it, and every step works on it in place.
using table = double[rows][columns];

// Exit statuses; the larger wins.
constexpr int cleanrun = 0;       // five entries, lined up with the lines, shown and saved
constexpr int inputproblem = 1;   // input.txt had a problem; the table was still shown and saved
constexpr int outputproblem = 2;  // the table could not be shown or saved

// Something a step saw or could not do, for main to report after the table.
struct problem {
    int status;        // the exit status it calls for; cleanrun for a note
    std::string text;  // "input.txt:2:7: ...", without the program's name
};
using problems = std::vector<problem>;

void readfile(table& grades, problems& found);
void calculate(table& grades);
void display(const table& grades, problems& found);
void displaytext(const char* text, const char* what, problems& found);  // --help, --version
void writefile(const table& grades, problems& found);

// Where the markers and the table text go: a descriptor written directly,
// so that every byte is known to have gone out or not.  A full non-blocking
// one is waited for; the first failure ends all writing to it.
struct output {
    int fd;
    int error = 0;  // errno of the first failed write
};
bool put(output& out, const char* text, std::size_t size);  // false once it has failed

// The pieces of readfile and of the two writers, on files the caller
// opened, so that tests can feed them without touching the working folder;
// and the texts that messages share with main.
void readentries(std::FILE* infile, output& markers, table& grades, problems& found);
int writetable(const table& grades, output& out);  // errno of the first failure, or 0
std::string numbertext(double value);
std::string quotedtext(const std::string& text);  // 'text', escaped and shortened as in messages

#endif
