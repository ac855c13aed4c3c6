// The messages: each row of the renderer's table is a problem's facts and
// the line they make, and every code point that text from outside the
// program can hold is shown escaped or as it is.  A newcomer's sentence is
// a row of messagecases.
#include "rowname.h"
#include "rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

// input.txt not found in the folder /g, and the name there that was
// likely meant.
problem nearin(message kind, const char* name)
{
    problem p;
    p.kind = kind;
    // Neither the error nor the folder shows in the lines that the rows built here expect, so a
    // renderer that began to print either of them would fail those rows.
    p.error = ENOENT;
    p.folder = "/g";
    p.typed = name;
    return p;
}

// Gives a problem its kind and place and leaves its other facts at their defaults. counted and
// word start from it, and shifted, marked and fixed from those two, so a change here reaches the
// rows of all five.
problem placedat(message kind, long long line, long long column)
{
    problem p;
    p.kind = kind;
    p.line = line;
    p.column = column;
    return p;
}

// A line, or the whole file, and a count.
problem counted(message kind, long long line, long long count)
{
    problem p = placedat(kind, line, 0);
    p.count = count;
    return p;
}

// Line 2, of count numbers, shifts the entries of the set.
problem shifted(long long count, unsigned entryset)
{
    problem p = counted(message::lineshifts, 2, count);
    // A set of entries in bits, the lowest for entry 1. 0x10 is entry 5 alone, 0x6 is entries 2
    // and 3, 0x7 is 1 to 3, and 0x1b, binary 11011, is 1, 2, 4 and 5.
    p.entryset = entryset;
    return p;
}

// A word of the input at its place, as the message quotes it. The bytes are given as they stand in
// the file; escaping them is the renderer's part, which the expected line checks.
problem word(message kind, long long line, long long column, const char* typed)
{
    problem p = placedat(kind, line, column);
    p.typed = typed;
    return p;
}

// A word at 1:3 with the character that ends its numbers, and count
// numbers read from its start: 8, or 1, or 1.2, 0.3, 0.4 and more.
problem marked(message kind, const char* typed, const char* mark, int count)
{
    problem p = word(kind, 1, 3, typed);
    p.mark = mark;
    p.count = count;
    // Looks only at the first character, so "80" with a zero-width space behind it gives 8, not
    // 80. That is enough because that row's line shows no value, while the row whose text starts
    // with 1 does show it: "follows 1".
    double first = typed[0] == '8' ? 8 : 1;
    // Only count tells how many of these the sentence shows. With a count of 2 the line reads "1.2
    // and 0.3" and the 0.4 must not appear; with a count of 0 no value appears. The initializer
    // needs listedvalues to be at least 3, and values beyond the third are 0.
    double values[listedvalues] = {count == 1 ? first : 1.2, 0.3, 0.4};
    std::copy(std::begin(values), std::end(values), p.values);
    return p;
}

// A word at 1:3, the text a message names of it, and the edit it tells.
problem fixed(message kind, const char* typed, const char* mark, const char* fix)
{
    // The edit is handed over ready made, so these rows check where the sentence puts it, not how
    // the reader works it out. An empty mark is for sentences that name no part of the word, such
    // as the one for "1,001".
    problem p = word(kind, 1, 3, typed);
    p.mark = mark;
    p.fix = fix;
    return p;
}

// A folder's name with a backslash and an escape character: Windows
// names folders with backslashes, which stay as they are.
#ifdef _WIN32
const char strangefolder[] = "C:\\a\x1b";
// In a raw string the \x1b is four visible characters, the text that the message must show, while
// in the name above it is the one escape byte. The backslash after C: is the same single character
// in both.
const char strangeshown[] = R"(C:\a\x1b)";
#else
// Here a backslash is an ordinary character of a name, so it is shown as \x5c. Left as it is, a
// folder whose name really holds the characters \x1b would look the same as one that holds the
// escape byte.
const char strangefolder[] = "/a\\b\x1b";
const char strangeshown[] = R"(/a\x5cb\x1b)";
#endif

// The note on an argument.
problem argumentnote(const std::string& typed)
{
    problem p;
    p.kind = message::ignoredargument;
    // A note is no failure, so it carries the status of a clean run. The other builders above
    // leave the status alone, and the expected lines do not depend on it.
    p.status = cleanrun;
    p.typed = typed;
    // The sentence ends with this command, after "see". A problem without it shows a mark in its
    // place, as the last entry of the missing facts below checks.
    p.command = "gradetable --help";
    return p;
}

}  // namespace

// Each row is a name for the test, the facts of one problem, and the whole line they must make,
// with no line end. A row is all a new sentence needs here, as the suite below runs over the whole
// vector. The system's reasons are spelled out in the lines, so those rows also rest on the
// wording the system gives each errno.
const std::vector<messagecase> messagecases = {
    {"cannot open, in a folder",
     made(message::cannotopenin,
          [](problem& p) {
              // The reason in the line, "No such file or directory", comes from this number; the
              // folder follows in brackets at the end.
              p.error = ENOENT;
              p.folder = "/home/anna/grades";
          }),
     "input.txt: cannot open: No such file or directory (in /home/anna/grades)"},
    {"the program's own folder", made(message::inprogramfolder, [](problem&) {}),
     "input.txt: run gradetable.exe in the folder of input.txt, not in its own"},
    {"cannot open, in no folder", made(message::cannotopen, [](problem& p) { p.error = EACCES; }),
     "input.txt: cannot open: Permission denied"},
    {"input.txt a dangling link",
     made(message::inputdanglinglink,
          [](problem& p) {
              p.error = ENOENT;
              // The target of the link, not the name input.txt, which the line already begins
              // with.
              p.typed = "grades/input.txt";
          }),
     "input.txt: cannot open: No such file or directory (a symbolic link to 'grades/input.txt', "
     "which does not exist)"},
    {"a near name", nearin(message::nearname, "Input.txt"),
     "input.txt: the folder holds 'Input.txt': rename it to input.txt"},
    {"a near name typed with the extension", nearin(message::nearnametyped, "input.txt.txt"),
     "input.txt: rename 'input.txt.txt' to input.txt (Windows hides the .txt at its end)"},
    {"a near name of csv text", nearin(message::nearcsv, "input.csv"),
     "input.txt: save 'input.csv' as text separated by tabs or blanks, named input.txt"},
    {"a near name of a spreadsheet", nearin(message::nearsheet, "input.xlsx"),
     "input.txt: save the sheet 'input.xlsx' as Text (Tab delimited), named input.txt"},
    {"input.txt one folder down", nearin(message::insubfolder, "grades"),
     "input.txt: the folder 'grades' in it holds input.txt: run gradetable there"},
    {"input.txt a folder", made(message::inputisfolder, [](problem& p) { p.error = EISDIR; }),
     "input.txt: is a folder, not a file: rename or remove it, and save the grades as input.txt"},
    {"a read error", made(message::readfailed, [](problem& p) { p.error = EIO; }),
     "input.txt: read error: Input/output error"},
    {"utf-16", made(message::utf16, [](problem&) {}),
     "input.txt: saved as Unicode (UTF-16), which holds no number to read: save it as UTF-8 or "
     "ANSI text"},
    {"utf-16 without a mark", placedat(message::utf16unmarked, 1, 2),
     "input.txt:1:2: saved as Unicode (UTF-16), where no number can be read whole: save it as "
     "UTF-8 or ANSI text"},
    {"a zip file", made(message::zipfile, [](problem&) {}),
     "input.txt: a zip file, as .xlsx, .ods and .docx are, not text: save the sheet as Text (Tab "
     "delimited)"},
    {"a compound file", made(message::compoundfile, [](problem&) {}),
     "input.txt: an Excel (.xls) or Word (.doc) document, not text: save the sheet as Text (Tab "
     "delimited)"},
    {"a pdf", made(message::pdffile, [](problem&) {}),
     "input.txt: a PDF document, not text: copy the numbers into Notepad and save them as "
     "input.txt"},
    {"rtf", made(message::rtffile, [](problem&) {}),
     "input.txt: a WordPad or Word document (RTF), not text: in WordPad, save it as a Text "
     "Document"},
    {"a web page", made(message::htmlfile, [](problem&) {}),
     "input.txt: a web page (HTML), not text: copy the numbers into Notepad and save them as "
     "input.txt"},
    {"the table gradetable saves", made(message::owntable, [](problem&) {}),
     "input.txt: looks like the table gradetable saves (output.txt), not the grades: put the "
     "grades in it"},
    {"the table as shown", made(message::ownscreen, [](problem&) {}),
     "input.txt: looks like the table gradetable shows, its X markers first, not the grades: put "
     "the grades in it"},
    {"a total on every line", made(message::totalsgiven, [](problem&) {}),
     "input.txt: every line holds 6 numbers, the last a total: delete it, since gradetable adds "
     "the totals"},
    {"no keys on any line", counted(message::keysmissing, 0, 4),
     "input.txt: every line holds 4 numbers, not 5: the keys are missing; start each line with "
     "its key"},
    {"the same count on every line", counted(message::eachline, 0, 6),
     "input.txt: every line holds 6 numbers, not 5: a line is a key and four grades"},
    {"a line that shifts one entry", shifted(1, 0x10),
     "input.txt:2: this line holds 1 number, not 5, so the numbers of entry 5 come from other "
     "lines"},
    {"a line of one number that shifts two entries, listed with and", shifted(1, 0x6),
     "input.txt:2: this line holds 1 number, not 5, so the numbers of entries 2 and 3 come from "
     "other lines"},
    {"three entries in a run", shifted(3, 0x7),
     "input.txt:2: this line holds 3 numbers, not 5, so the numbers of entries 1 to 3 come from "
     "other lines"},
    {"four entries with a gap", shifted(3, 0x1b),
     "input.txt:2: this line holds 3 numbers, not 5, so the numbers of entries 1, 2, 4 and 5 come "
     "from other lines"},
    {"numbers joined in one word", marked(message::joined, "1.2.3", "", 2),
     "input.txt:1:3: '1.2.3' is 2 numbers, 1.2 and 0.3: put blanks between them, or write "
     "one"},
    {"a comment after the grades", word(message::commentafter, 1, 15, "#"),
     "input.txt:1:15: '#' starts a comment: delete it and what follows it on the line"},
    {"a formula", word(message::formula, 1, 3, "=B2+1"),
     "input.txt:1:3: '=B2+1' is a formula, which a text file does not work out: write its "
     "number"},
    {"a heading line", word(message::headingline, 1, 1, "Nr"),
     "input.txt:1:1: 'Nr' is not a number: this line looks like a title or column headings; "
     "delete it"},
    {"numbers in quotes", word(message::quotedfields, 1, 1, R"("1","90")"),
     R"(input.txt:1:1: '"1","90"' is CSV text, numbers in quotes: save as Text (Tab delimited))"},
    {"a grade left out", fixed(message::missinggrade, "\xe2\x80\x94", "", "0"),
     "input.txt:1:3: '—' leaves the grade out: write a number, 0 where the student has none"},
    {"a special space that starts a word",
     marked(message::spaceword,
            "\xc2\xa0"
            "90",
            "\xc2\xa0", 0),
     R"(input.txt:1:3: '\xc2\xa090' is not a number: it starts with a no-break space; type an ordinary space)"},
    {"a full-width character", marked(message::fullwidthword, "\xef\xbc\x91", "\xef\xbc\x91", 0),
     "input.txt:1:3: '１' is not a number: '１' is full width; type digits and signs in half "
     "width"},
    {"digits of another script",
     fixed(message::scriptdigits, "\xe0\xb9\x98\xe0\xb9\x95", "\xe0\xb9\x98", "85"),
     "input.txt:1:3: '๘๕' is written in Thai digits: write 85"},
    {"a minus sign from a word processor",
     marked(message::dashword,
            "\xe2\x88\x92"
            "5",
            "\xe2\x88\x92", 0),
     "input.txt:1:3: '−5' is not a number: '−' is a minus sign from a word processor; type the '-' "
     "key instead"},
    {"a character that does not show",
     marked(message::hiddenword, "80\xe2\x80\x8b", "\xe2\x80\x8b", 1),
     R"(input.txt:1:3: '80\xe2\x80\x8b' holds a zero-width space, which does not show; delete it)"},
    {"curly quotes around a number",
     word(message::quotepair, 1, 3,
          "\xe2\x80\x9c"
          "90\xe2\x80\x9d"),
     "input.txt:1:3: '“90”' is not a number: delete the curly quotes in it"},
    {"a curly quote",
     marked(message::quoteword,
            "\xe2\x80\x9c"
            "90",
            "\xe2\x80\x9c", 0),
     "input.txt:1:3: '“90' is not a number: '“' is a curly quote; delete it"},
    {"a spreadsheet's error", word(message::sheeterror, 1, 3, "#VALUE!"),
     "input.txt:1:3: '#VALUE!' is a spreadsheet's error, not a number: mend its formula, then save "
     "again"},
    {"a column too narrow", word(message::narrowcolumn, 1, 3, "####"),
     "input.txt:1:3: '####' is a column too narrow for its number: widen it in the sheet, then "
     "save it again"},
    {"a comment line", word(message::commentline, 1, 1, "#"),
     "input.txt:1:1: '#' starts a comment or a formula, not a number: delete the line"},
    {"commas between numbers", word(message::commas, 1, 1, "1,90,80"),
     "input.txt:1:1: '1,90,80' is numbers separated by commas: save the sheet as Text (Tab "
     "delimited)"},
    {"semicolons between numbers", word(message::semicolons, 1, 1, "1;90;80"),
     "input.txt:1:1: '1;90;80' is numbers separated by semicolons: save the sheet as Text (Tab "
     "delimited)"},
    {"a key with a thousands separator", fixed(message::thousandskey, "1,001", "", "1001"),
     "input.txt:1:3: '1,001' is a key written with a thousands separator: write 1001"},
    {"a decimal comma is written with a point",
     made(message::decimalcomma,
          [](problem& p) {
              p.line = 2;
              p.column = 3;
              p.typed = "85,5";
              // Set apart from the typed text: the row checks that "85,5" is quoted and "85.5"
              // offered, not that the one is turned into the other.
              p.fix = "85.5";
          }),
     "input.txt:2:3: '85,5' is not a number: write 85.5, with a point"},
    {"a fraction's sign", fixed(message::fractionsign, "85\xc2\xbd", "\xc2\xbd", "85.5"),
     "input.txt:1:3: '85½' is not a number: '½' is a fraction's sign; write 85.5"},
    {"points out of a total", fixed(message::pointsoutof, "17/20", "/20", "17"),
     "input.txt:1:3: '17/20' is not a number: write the points alone, 17, without '/20'"},
    {"a special space after a number",
     marked(message::spaceafter,
            "1\xc2\xa0"
            "90",
            "\xc2\xa0", 1),
     R"(input.txt:1:3: '1\xc2\xa090' is not a number: a no-break space follows 1; type an ordinary space)"},
    {"an exponent with no digits", word(message::emptyexponent, 1, 3, "90e"),
     "input.txt:1:3: '90e' is not a number: an 'e' starts a power of ten, as in 9e1, and none "
     "follows"},
    {"a letter for a digit", fixed(message::letterdigit, "9O", "O", "90"),
     "input.txt:1:3: '9O': the letter O stands where a 0 belongs: write 90"},
    {"a letter alone for a digit", fixed(message::letteralone, "l", "l", "1"),
     "input.txt:1:3: 'l' is a letter, not a grade: where it stands for 1, write 1"},
    {"text stuck to a number", fixed(message::notanumberafter, "85pts", "pts", "85"),
     "input.txt:1:3: '85pts' is not a number: delete the 'pts' after 85"},
    {"a word where a key belongs", word(message::wordforkey, 2, 1, "Anna"),
     "input.txt:2:1: 'Anna' is not a number: a key is a number, such as a student number, not a "
     "name"},
    {"a word where a grade belongs", word(message::wordforgrade, 2, 6, "B"),
     "input.txt:2:6: 'B' is not a number: a grade is a number of points, not a letter"},
    {"no number, and no rule for it", word(message::notanumber, 2, 6, "8:30"),
     "input.txt:2:6: '8:30' is not a number: a key or a grade is a number, such as 85 or 85.5"},
    {"out of range",
     made(message::outofrange,
          [](problem& p) {
              p.line = 1;
              p.column = 3;
              p.typed = "-1e999";
              // The lowest finite double, which is what formatted extraction stores for a number
              // too far below zero. Rounded to six significant digits it shows as -1.79769e+308.
              p.value = -1.7976931348623157e308;
          }),
     "input.txt:1:3: '-1e999' is out of range: it counts as -1.79769e+308"},
    {"too large after the stop", word(message::toolargeword, 3, 3, "1e999"),
     "input.txt:3:3: '1e999' is out of range, too large for any number"},
    {"a line of one number", counted(message::linecount, 4, 1),
     "input.txt:4: this line holds 1 number, not 5"},
    {"a line of four numbers", counted(message::linecount, 4, 4),
     "input.txt:4: this line holds 4 numbers, not 5"},
    {"more lines", counted(message::morelines, 0, 3), "input.txt: and 3 more lines with problems"},
    {"lines not looked at", counted(message::notlooked, 6992, 0),
     "input.txt:6992: the lines after this one were not looked at for mistakes"},
    {"looking stopped", counted(message::lookingstopped, 353, 0),
     "input.txt:353: looking for mistakes stopped in this line, as it took too long; the rest was "
     "not looked at"},
    {"cut short", counted(message::cutshort, 0, 0),
     "input.txt: out of memory while looking for mistakes, so not every one may be named"},
    {"changed", counted(message::changed, 0, 0),
     "input.txt: was changed while gradetable read it: save it, then run gradetable again"},
    {"text after the entries", placedat(message::textafter, 6, 1),
     "input.txt:6:1: what follows the fifth entry here is no number; it is ignored"},
    {"a pipe of its own output", counted(message::inputisownpipe, 0, 0),
     "input.txt: is the pipe that gradetable's output goes into, so it was not read"},
    {"the file ends inside an entry",
     made(message::endsinsideentry,
          [](problem& p) {
              p.line = 5;
              p.column = 3;
              p.count = 1;
              // The fifth bit, so entry 5. The count above is of the numbers that this entry did
              // get, which gives "after 1 of its 5 numbers".
              p.entryset = 0x10;
          }),
     "input.txt:5:3: the file ends inside entry 5, after 1 of its 5 numbers; the rest count as 0"},
    {"few entries", counted(message::fewentries, 0, 2),
     "input.txt: only 2 of 5 entries; the missing entries count as 0 in the averages"},
    {"no entries", made(message::noentries, [](problem&) {}),
     "input.txt: no entries; every number counts as 0"},
    {"more than five entries", placedat(message::surplusentries, 6, 1),
     "input.txt:6:1: more than five entries; everything after the fifth is ignored"},
    {"numbers too many on the last line",
     made(message::extranumbers,
          [](problem& p) {
              p.line = 5;
              p.column = 15;
              // All the numbers on the line, not just the surplus: the sentence says 6, not 5,
              // while the column points at where the surplus begins.
              p.count = 6;
          }),
     "input.txt:5:15: this line holds 6 numbers, not 5; what follows the fifth entry is ignored"},
    {"text after the fifth entry", word(message::surplustext, 7, 3, "end"),
     "input.txt:7:3: 'end' follows the fifth entry; everything after it is ignored"},
    {"a ctrl-z", placedat(message::ctrlz, 1, 6),
     "input.txt:1:6: a Ctrl-Z ends the file here, as Windows takes it; delete it to read the "
     "numbers after it"},
    {"a key that does not show whole",
     made(message::keynote,
          [](problem& p) {
              p.line = 3;
              p.column = 1;
              p.typed = "20231234";
              // The key as a number, next to the key as typed, because the sentence shows both.
              // Six significant digits of 20231234 are 2.02312e+07, so the last digits are lost in
              // the table.
              p.value = 20231234;
          }),
     "input.txt:3:1: note: the key '20231234' shows as 2.02312e+07, rounded to six digits"},
    {"reading stopped at a word", placedat(message::stopped, 2, 5),
     "input.txt:2:5: reading stopped here, so every number from here on counts as 0"},
    {"reading stopped after a number too large", placedat(message::stoppedafter, 1, 5),
     "input.txt:1:5: reading stopped after this number, so every number after it counts as 0"},
    {"nothing read", made(message::nothingread, [](problem&) {}),
     "input.txt: nothing was read, so every number counts as 0"},
    {"sums too large", made(message::overflow, [](problem&) {}),
     "input.txt: the numbers are too large to add up, so the table shows inf or nan: write smaller "
     "ones"},
    {"a reason from the system", made(message::cannotcreate, [](problem& p) { p.error = EPERM; }),
     "output.txt: cannot create: Operation not permitted; the table was not saved"},
    {"no errno is an unknown error", made(message::cannotcreate, [](problem&) {}),
     "output.txt: cannot create: unknown error; the table was not saved"},
    {"a folder that may not be written",
     made(message::foldernotwritable, [](problem& p) { p.error = EACCES; }),
     "output.txt: cannot create: Permission denied; the table was not saved: run gradetable in a "
     "folder of your own"},
    {"output.txt refused", made(message::cannotopenoutput, [](problem& p) { p.error = EISDIR; }),
     "output.txt: cannot open for writing: Is a directory; the table was not saved"},
    {"output.txt locked", made(message::outputlocked, [](problem& p) { p.error = EACCES; }),
     "output.txt: cannot open for writing: Permission denied; the table was not saved: close it or "
     "make it writable"},
    {"output.txt a folder", made(message::outputisfolder, [](problem& p) { p.error = EISDIR; }),
     "output.txt: is a folder, not a file: rename or remove it; the table was not saved"},
    {"output.txt a dangling link",
     made(message::danglinglink,
          [](problem& p) {
              p.error = ENOENT;
              p.typed = "gone/output.txt";
          }),
     "output.txt: cannot save the table: No such file or directory (a symbolic link to "
     "'gone/output.txt', which does not exist)"},
    {"output.txt a chain that ends nowhere",
     made(message::danglingchain,
          [](problem& p) {
              p.error = ENOENT;
              // The link in the chain that leads nowhere. The line names this one, so that the
              // user need not follow the chain from output.txt.
              p.typed = "saved/next";
          }),
     "output.txt: cannot save the table: No such file or directory (a chain of symbolic links, and "
     "'saved/next' in it leads to nothing)"},
    // ELOOP has no text of its own on Windows, where no such link is made.
    {"output.txt a link loop", made(message::linkloop, [](problem& p) { p.error = EIO; }),
     "output.txt: cannot save the table: Input/output error (a symbolic link through too many "
     "links, or a loop)"},
    {"output.txt is input.txt", made(message::outputisinput, [](problem&) {}),
     "output.txt: is input.txt itself (a link); the table was not saved, so that input.txt is "
     "kept"},
    {"output.txt is input.txt's file", made(message::outputsameasinput, [](problem&) {}),
     "output.txt: is input.txt itself (the same file); the table was not saved, so that input.txt "
     "is kept"},
    {"output.txt leads to a new input.txt",
     made(message::linktoinput, [](problem& p) { p.typed = "input.txt"; }),
     "output.txt: is a symbolic link to 'input.txt', which would make a new input.txt; the table "
     "was not saved"},
    {"output.txt cannot be told from input.txt",
     made(message::outputindoubt, [](problem& p) { p.error = EIO; }),
     "output.txt: may be input.txt, which cannot be told: Input/output error; the table was not "
     "saved"},
    {"a write error", made(message::writefailed, [](problem& p) { p.error = ENOSPC; }),
     "output.txt: write error: No space left on device; the table was not saved: output.txt is now "
     "empty or incomplete"},
    {"a close error", made(message::closefailed, [](problem& p) { p.error = EIO; }),
     "output.txt: cannot close: Input/output error; the table may not be saved in full: output.txt "
     "may be empty or incomplete"},
    {"the table not shown", made(message::tablenotshown, [](problem& p) { p.error = ENOSPC; }),
     "standard output: write error: No space left on device; the table could not be shown"},
    {"standard output is input.txt", made(message::stdoutisinput, [](problem&) {}),
     "standard output: is input.txt itself; the table was not shown, so that input.txt is kept"},
    {"standard output cannot be told from input.txt",
     made(message::stdoutindoubt, [](problem& p) { p.error = EIO; }),
     "standard output: may be input.txt, which cannot be told: Input/output error; the table "
     "was not shown"},
    {"the help on input.txt", made(message::answerisinput, [](problem&) {}),
     "standard output: is input.txt itself; nothing was shown, so that input.txt is kept"},
    {"the help where standard output cannot be told from input.txt",
     made(message::answerindoubt, [](problem& p) { p.error = EACCES; }),
     "standard output: may be input.txt, which cannot be told: Permission denied; nothing was "
     "shown"},
    {"the help not shown", made(message::helpnotshown, [](problem& p) { p.error = ENOSPC; }),
     "standard output: write error: No space left on device; the help could not be shown"},
    {"the version not shown", made(message::versionnotshown, [](problem& p) { p.error = ENOSPC; }),
     "standard output: write error: No space left on device; the version could not be shown"},
    {"an ignored argument", argumentnote(std::string("extra")),
     "note: ignoring the argument 'extra': gradetable takes none; see gradetable --help"},
    {"a path shows its backslashes", argumentnote(std::string("C:\\Ann\\in.txt")),
     R"(note: ignoring the argument 'C:\Ann\in.txt': gradetable takes none; see gradetable --help)"},
    {"a long argument is shortened", argumentnote(std::string(30, 'a')),
     "note: ignoring the argument 'aaaaaaaaaaaaaaaaaaaaaaaa...': gradetable takes none; see "
     "gradetable --help"},
    {"an argument of exactly the quoted length is whole", argumentnote(std::string(24, 'a')),
     "note: ignoring the argument 'aaaaaaaaaaaaaaaaaaaaaaaa': gradetable takes none; see "
     "gradetable --help"},
    {"an argument that names a file",
     made(message::ignoredfileargument,
          [](problem& p) {
              p.typed = "grades.txt";
              // Shown in brackets after "the current folder", unlike in the note on an argument
              // that names no file, which tells no folder.
              p.folder = "/g";
              p.command = "gradetable --help";
          }),
     "note: ignoring 'grades.txt': gradetable reads input.txt in the current folder (in /g); see "
     "gradetable --help"},
    {"the folder's name is escaped, its backslashes as the system takes them",
     made(message::cannotopenin,
          [](problem& p) {
              p.error = ENOENT;
              // The expected line is put together with strangeshown, so this one row holds on each
              // system although the two escape a backslash differently.
              p.folder = strangefolder;
          }),
     "input.txt: cannot open: No such file or directory (in " + std::string(strangeshown) + ")"},
    {"a near name whole, its blanks at either end made visible",
     made(message::nearname,
          [](problem& p) {
              p.error = ENOENT;
              p.folder = "/f";
              // 35 bytes, more than the 24 at which an argument is cut short: a name that the user
              // must find and rename has to be shown whole. Each of the 25 leading blanks and the
              // one at the end becomes \x20, since plain blanks next to the quotes would be easy
              // to miss.
              p.typed = std::string(25, ' ') + "input.txt ";
          }),
     "input.txt: the folder holds '" + repeated("\\x20", 25) +
         "input.txt\\x20': rename it to input.txt"},
    {"out of memory is the sentence as it stands", made(message::outofmemory, [](problem&) {}),
     catalogued(message::outofmemory)},
};

namespace {

// Holds nothing of its own; it only ties the tests to a row as their parameter. GoogleTest runs
// them as the suite cases/rendering, so the plain TEST that also says rendering forms a suite
// apart and does not use this class.
class rendering : public testing::TestWithParam<messagecase> {};

// Renders the facts of one row and holds the line to two checks: it must equal the expected text,
// and it must fit the pattern made from the sentence listed for its kind. Both are EXPECT, so a
// row that fails the first still reports on the second.
TEST_P(rendering, fillsTheSentenceFromTheFacts)
{
    const messagecase& c = GetParam();
    std::string line = messagetext(c.facts);
    EXPECT_EQ(line, c.line);
    // regex_match takes only a match of the whole line, so text before or after the sentence fails
    // too. The folder is taken off first. The equality above says nothing about pattern(); this is
    // what shows that it accepts each line the renderer really makes.
    EXPECT_TRUE(std::regex_match(withoutfolder(line), pattern(listedtext(c.facts.kind))))
        << "pattern() does not take " << line;
}

// rowname makes the test names from the rows. GoogleTest takes only letters, digits and
// underscores there and refuses two equal names within a suite, so rows need names that stay
// distinct.
INSTANTIATE_TEST_SUITE_P(cases, rendering, testing::ValuesIn(messagecases), rowname<messagecase>);

// A fact that the problem does not hold shows as a mark, which no
// sentence's pattern takes: a place that forgets a fact fails its row.
TEST(rendering, aMissingFactShowsAMarkThatFailsThePattern)
{
    // Each of these lacks one fact that its sentence needs. The first two have an entry set of 0;
    // the last three lack the line, the column and the command. Everything else is filled in, so
    // the mark can only come from the fact left out.
    const problem missing[] = {
        counted(message::endsinsideentry, 5, 1),         // no entry
        counted(message::lineshifts, 2, 4),              // no entries
        fixed(message::notanumberafter, "8O", "O", ""),  // no edit
        fixed(message::letterdigit, "9O", "", "90"),     // no letter
        placedat(message::stopped, 0, 3),
        placedat(message::stopped, 2, 0),
        made(message::ignoredargument, [](problem& p) { p.typed = "x"; }),
    };
    for (const problem& p : missing) {
        std::string text = messagetext(p);
        // The mark is a question mark. The check has force only while neither the sentences of
        // these kinds nor the words quoted here hold a question mark themselves.
        EXPECT_NE(text.find('?'), std::string::npos) << text;
        // The other half of the guard: a mark in the line must make the pattern fail, or a test
        // that relies on the pattern alone would let a forgotten fact pass.
        EXPECT_FALSE(std::regex_match(text, pattern(listedtext(p.kind)))) << text;
    }
}

// ---- Escaping: every code point, on each path that shows text from
// outside the program (a word of input.txt, an argument, the folder's
// name).  Those in the ranges of src/hidden.inc, which tools/hiddenranges
// makes from the Unicode data (the test hidden.table checks it against the
// data), show as \xHH bytes; all others as they are.

struct coderange {
    char32_t first;
    // Belongs to the range itself, as the walk over the code points below takes it; a range of one
    // code point has first and last equal.
    char32_t last;
};

// Reads the ranges out of the source text, line by line, in the order of the file. A line of
// another form is passed over without a word, so a change in how the table is written would leave
// the result short or empty; the caller therefore checks the number of ranges first.
std::vector<coderange> hiddenranges()
{
    // Takes a line that is exactly one range, such as "{0x200b, 0x200f},", with lower-case digits,
    // one blank after the comma and no indentation. It is static because building a regex is slow;
    // the matching does not change it.
    static const std::regex row(R"(^\{0x([0-9a-f]+), 0x([0-9a-f]+)\},$)");
    std::vector<coderange> ranges;
    std::smatch found;
    for (const std::string& line : linesof(source / "src/hidden.inc"))
        if (std::regex_match(line, found, row))
            ranges.push_back({static_cast<char32_t>(std::stoul(found[1], nullptr, 16)),
                              static_cast<char32_t>(std::stoul(found[2], nullptr, 16))});
    // The order is kept and not checked here, but the walk below needs the ranges ascending and
    // apart from each other.
    return ranges;
}

// Encodes one code point as UTF-8. It does not look for surrogates or for values above 0x10ffff
// and would make bytes that are not UTF-8 of them, so the caller has to leave these out.
std::string utf8of(char32_t code)
{
    std::string text;
    auto byte = [&text](char32_t bits) { text += static_cast<char>(bits); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        // The shift binds tighter than the bar, so this is 0xc0 with the upper bits. U+00E9 gives
        // 0xc0 | 3 and 0x80 | 0x29, the bytes c3 a9.
        byte(0xc0 | code >> 6);
        byte(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        // The dash U+2014 gives 0xe0 | 2, then 0x80 | 0, then 0x80 | 0x14: e2 80 94, the bytes
        // that the row on a grade left out spells by hand.
        byte(0xe0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3f));
        byte(0x80 | (code & 0x3f));
    } else {
        // The last code point, U+10FFFF, gives f4 8f bf bf.
        byte(0xf0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3f));
        byte(0x80 | (code >> 6 & 0x3f));
        byte(0x80 | (code & 0x3f));
    }
    return text;
}

// The escaped form that the messages must show: four characters for each byte, with lower-case
// digits. A no-break space, the bytes c2 a0, becomes \xc2\xa0.
std::string hexbytes(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string shown;
    for (char c : text) {
        // char may be signed, and the bytes of all but ASCII characters would then be negative;
        // shifted and used as an index they would reach outside hex.
        auto byte = static_cast<unsigned char>(c);
        shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xf];
    }
    return shown;
}

// The code points go in batches: as many as a quote shows whole (24
// bytes, in 24 columns, an escaped byte four) in a word and an argument,
// some thousands in the folder's name.
struct batch {
    // The folder's batch is held to the bytes alone; only the quoted one counts columns against
    // this as well.
    std::size_t most;  // bytes, and columns
    std::string text;
    // What the message must show for the text, built up next to it character by character, so the
    // two must be extended and cleared together.
    std::string shown;
    // Only for the report of a failure, which then tells where in the code points the batch began.
    char32_t first = 0;
    std::size_t columns = 0;
};

// Each path's problem, with the batch in its field; what stands around the
// text in its message.
struct textpath {
    problem facts;
    // Which string of the problem takes the text: typed for a word or an argument, folder for the
    // folder's name. One function can so fill either.
    std::string problem::*field;
    // This and what follows tie the search to the right spot: with both ends fixed, a text that
    // was cut short or had dots added is not found.
    std::string before;
    std::string after;
};

// Checks a batch on each of its paths, then empties it for the next code points. The paths are not
// const because their facts are reused: every batch overwrites the one before it.
void expectshown(batch& b, std::vector<textpath>& paths)
{
    for (textpath& path : paths) {
        path.facts.*path.field = b.text;
        std::string line = messagetext(path.facts);
        EXPECT_NE(line.find(path.before + b.shown + path.after), std::string::npos)
            << "from U+" << std::hex << static_cast<unsigned long>(b.first) << ": " << line;
    }
    // The first code point is left standing, as the walk sets it anew when it adds to an empty
    // text.
    b.text.clear();
    b.shown.clear();
    b.columns = 0;
}

// Walks through all of Unicode once and puts each code point into two batches, one for the quotes
// and one for the folder's name, with the form it must show in. A batch is checked when the next
// character no longer fits. Rendering a message for every single code point would mean over a
// million of them on each path.
TEST(escaping, everyCodePointOnEveryPath)
{
    const std::vector<coderange> hidden = hiddenranges();
    // An ASSERT, because with no ranges every character would be expected as it is and the
    // failures that follow would say nothing about the renderer.
    ASSERT_GE(hidden.size(), 30U) << "src/hidden.inc was not read";
    // A word of the input and an argument are quoted and cut by the same rule, so they can share a
    // batch. The texts after the quote differ, as each path has its own sentence.
    std::vector<textpath> quotes = {
        {made(message::wordforkey, [](problem& p) { p.entryset = 1; }), &problem::typed, "'",
         "' is not"},
        {made(message::ignoredargument, [](problem&) {}), &problem::typed, "'", "':"},
    };
    std::vector<textpath> folders = {
        {made(message::cannotopenin, [](problem&) {}), &problem::folder, "(in ", ")"},
    };
    // 24 is the longest text that a quote shows whole, as the rows on long arguments have it. A
    // larger number would make the quotes end in dots and the search fail.
    batch quoted{24, {}, {}, 0};
    batch named{16384, {}, {}, 0};
    std::size_t next = 0;  // the first range that does not end before the code
    // Starts at U+0000, which becomes one NUL byte; the strings carry their length, so the text
    // goes on after it.
    for (char32_t code = 0; code <= 0x10ffff; ++code) {
        if ((code >= 0xd800 && code <= 0xdfff) || code == '\'' || code == '\\')
            continue;  // no UTF-8; escaped by the quote, which rows show
        // Both the codes and the ranges ascend, so next only ever moves forward and the table is
        // gone through once for the whole walk. With ranges out of order it would step past some
        // of them or stop too early.
        while (next < hidden.size() && hidden[next].last < code)
            ++next;
        // The loop above has made sure that the range does not end before the code, so only its
        // beginning is left to test. With a range from 0x200b to 0x200f next in turn, 0x200a is
        // shown as it is and 0x200b is escaped.
        bool escaped = next < hidden.size() && code >= hidden[next].first;
        std::string text = utf8of(code);
        // An escaped zero-width space, three bytes, takes 12 columns, so two fill a quote. A
        // character shown as it is counts as one; the bytes limit those, since eight characters of
        // three bytes already make 24.
        std::size_t width = escaped ? 4 * text.size() : 1;
        // Tested before the character is added, so that no batch goes over the limit. Both counts
        // are needed: six escaped control characters are only 6 bytes but fill the 24 columns. No
        // character alone is wider than 16 columns, so the batch checked here is never empty.
        if (quoted.text.size() + text.size() > quoted.most || quoted.columns + width > quoted.most)
            expectshown(quoted, quotes);
        if (named.text.size() + text.size() > named.most)
            expectshown(named, folders);
        // Both batches take the same character, but each is emptied at its own time, so their
        // first code points differ.
        for (batch* b : {&quoted, &named}) {
            if (b->text.empty())
                b->first = code;
            b->text += text;
            b->shown += escaped ? hexbytes(text) : text;
            b->columns += width;
        }
    }
    // The loop checks a batch only when a further character does not fit, so the last ones are
    // still waiting here. Each holds at least U+10FFFF; without these two calls the end of the
    // range would go untested.
    expectshown(quoted, quotes);
    expectshown(named, folders);
}

}  // namespace
