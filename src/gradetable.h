// gradetable: completes a table of entries (a key and its grades) with each
// entry's total and a summary row of column averages.
#ifndef GRADETABLE_H
#define GRADETABLE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"

constexpr int entries = 5;
constexpr int fields = 5;            // numbers read for each entry: the key, then the grades
constexpr int summaryrow = entries;  // the averages and their sum
constexpr int totalcolumn = fields;  // the entry's total, or the sum of the averages
constexpr int rows = entries + 1;    // the entries, then the summary row
constexpr int columns = fields + 1;  // the key, the grades (columns 1 to fields - 1), the total

// Row by row; main zero-fills it, and every step works on it in place.
using table = double[rows][columns];

// Exit statuses; the larger wins.
constexpr int cleanrun = 0;       // every entry read, lined up with the lines, shown and saved
constexpr int inputproblem = 1;   // input.txt had a problem; the table was still shown and saved
constexpr int outputproblem = 2;  // the table not shown or saved, or a stream kept off input.txt

// The two files, in the working folder, and the marker written to standard
// output before reading and after each pass.
constexpr char inputname[] = "input.txt";
constexpr char outputname[] = "output.txt";
constexpr char marker[] = "X";
constexpr int precision = 6;  // significant digits of a value in the table

// UTF-8's byte order mark, which Notepad writes before the text: not
// content, and passed over where it starts the file.
constexpr std::string_view utf8mark = "\xEF\xBB\xBF";

// The bytes the mark takes at the start of text: all of it, or none.
constexpr std::size_t markbytes(std::string_view text)
{
    return text.substr(0, utf8mark.size()) == utf8mark ? utf8mark.size() : 0;
}

// Digits and white space as formatted input in the classic locale reads
// them, whatever the C library's locale says; the reader and the
// diagnosis both read by these.
constexpr bool isdigitbyte(int c)
{
    return c >= '0' && c <= '9';
}

constexpr bool spacebyte(int c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// An ASCII letter in lower case, and every other byte as it is: names and
// signatures are compared so, whatever the locale.
constexpr char lowercasebyte(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// One for each message the program can give: a row of catalogue.inc
// each, which holds its sentence too.
enum class message {
#define MESSAGE(kind, sentence) kind,
#include "catalogue.inc"
#undef MESSAGE
};
// The kinds, counted: a byte for each row.
constexpr char kindrows[] = {
#define MESSAGE(kind, sentence) 'k',
#include "catalogue.inc"
#undef MESSAGE
};
constexpr int messagecount = static_cast<int>(sizeof kindrows);

constexpr int listedvalues = 3;  // numbers a message names; it counts the rest

// Something a step saw or could not do, for main to report: the facts
// that its sentence names, each in the field its placeholder reads.
// A fact that is not set shows as "?".
struct problem {
    int status = inputproblem;  // the exit status it calls for; cleanrun for a note
    message kind = message::noentries;
    long long line = 0;             // L, from 1
    long long column = 0;           // C, from 1
    long long count = 0;            // N, and how many numbers NUMBERS stands for
    unsigned entryset = 0;          // E and ENTRIES: bit e for entry e + 1
    double values[listedvalues]{};  // NUMBERS: the first numbers read
    double value = 0;               // LARGEST and SHOWN
    std::string typed;              // WORD, NAME, TARGET, KEY, ARG: as typed, quoted when shown
    bool cut = false;               // typed is only the start of the text
    std::string mark;               // MARK: the character that ended a number, or the text after it
    std::string fix;                // FIX: the text to write in the word's place
    int error = 0;                  // REASON: an errno
    std::string folder;             // FOLDER: the working folder's name
    std::string command;            // HELP: the command that shows the help
};
using problems = std::vector<problem>;

// Where a number or a word of input.txt begins: its line and column, which
// count from 1 (columns count bytes), and its offset in the file.
struct spot {
    long long line = 0;
    long long column = 0;
    long long offset = 0;
};

// Why the pass stopped: the file ended (or a Ctrl-Z ended it), the table's
// rows were full, a word that is not a number, a number too large for a
// double (stored as the largest), or a failed read.
enum class stop { end, full, word, toolarge, readerror };

// The pass's places with their lines counted by CR, for a file that ends
// its lines with CR alone, as old Mac programs save text; which count
// holds is known only once the pass is over.
struct crplaces {
    spot at;
    spot numbers[rows * fields];
    spot after;
    spot ctrlz;
};

// What the pass over input.txt kept for the diagnosis: only what reading
// the file again cannot give.  The numbers it stored are in the table.
struct reading {
    stop why = stop::end;
    spot at;                      // where the extraction that stopped began
    int error = 0;                // errno of the failed read
    int stored = 0;               // numbers stored, those in the summary row too
    spot numbers[rows * fields];  // where each of them began
    spot after;                   // just after the last one stored in an entry row
    int joined = -1;              // the first stored in an entry row where the one before it ended
    spot ctrlz;                   // the Ctrl-Z that ended the file, on Windows; line 0 if none
    crplaces bycr;                // the same places, counted by CR
    bool lf = false;              // the pass met an LF
    bool cr = false;              // and a CR
};

// The table as it is shown and saved, made once for both: a row a line,
// each value followed by a blank.
constexpr int numberwidth = 16;  // room for "-1.79769e+308", the longest value text
struct tabletext {
    char bytes[rows * (columns * (numberwidth + 1) + 1)];
    std::size_t size;
};

// input.txt opened for reading, with the errno of a failed open, and the
// file it is.  Opening it, the program compares descriptors 1 and 2 with
// it, before either is written: one that is input.txt, or may be, is
// written nothing.  Not to read (the help, the version), only the name is
// looked at, so that a FIFO's open does not wait.
struct inputfile {
    std::FILE* file = nullptr;
    int error = 0;
    fileid read;
    bool ownpipe = false;  // a pipe that a stream held back writes into: not read
};

// readfile reads the file that openinput opened, whose identity (in.read)
// writefile is given, so that nothing is ever written to that file: not
// output.txt, whatever link or name stands in its place by then.  It stays
// open until then, so that no file made meanwhile can take its identity.
void readfile(const inputfile& in, table& grades, problems& found);
void closeinput(inputfile& in);  // once output.txt is written
void calculate(table& grades);
tabletext textof(const table& grades);
void display(const tabletext& text, problems& found);
void displaytext(const char* text, message failure, problems& found);  // --help, --version
void writefile(const tabletext& text, const fileid& input, problems& found);

// The diagnosis: what went wrong and what to do, told after the pass from
// what it kept and from input.txt read again.  Where infile cannot be read
// again (a pipe), only what the pass kept.  Nothing when the pass was clean.
// It takes at most 32 looks at a byte for each byte of its window of
// 1 MiB, however the file is made or changes meanwhile, or as many as
// steps says; past them it says where it stopped, and the run goes on to
// the table.
void diagnose(std::FILE* infile, const reading& kept, const table& grades, problems& found);
void diagnosewithin(std::FILE* infile, const reading& kept, const table& grades, problems& found,
                    long long steps);
// Sums that overflow, from numbers too large to add up: inf or nan in the
// table.
void checksums(const table& grades, problems& found);
// Why input.txt could not be opened, and the name likely meant; or another
// cause of its not being read.  Each is followed by the line that nothing
// was read.
void cannotopen(int error, problems& found);
void notread(const problem& cause, problems& found);
// The note on an argument that is ignored; one that names a file says
// which file is read instead, and in which folder.  HELP is left to fill.
problem argumentnote(const char* arg);

// The texts: a problem's line, without the program's name; a message as
// the manual lists it, each fact as the name of its placeholder; and a text
// with the build's words filled in (the file names, the table's shape).
// The last is the catalogue's sentence itself, unfilled, for a message
// that has no placeholder and must go out when nothing more can be made.
std::string messagetext(const problem& p);
std::string listedtext(message kind);
std::string filledin(const char* text);
const char* catalogued(message kind);

// The pieces of readfile and of the two writers, on files the caller
// opened, so that tests can feed them without touching the working folder.
void readentries(std::FILE* infile, output& markers, table& grades, problems& found);
int writetable(const tabletext& text, output& out);  // errno of the first failure, or 0

#endif
