// The renderer: each row is a problem's facts and the line they make, for
// what no reader row or case folder reaches (a reason the tests cannot
// cause, a long argument, lists of every shape).
#include "gradetable.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// The name labels the row in the test's output, facts go to messagetext as they stand, and line is
// compared whole, so one changed word or comma fails the row.
struct messagecase {
    const char* name;
    problem facts;
    std::string line;
};

// Takes a plain function pointer, so the lambdas in the table may capture nothing. They run on a
// fresh problem, so a field that a row does not set keeps its default; the row with no errno rests
// on that.
problem made(message kind, void (*set)(problem&))
{
    problem p;
    p.kind = kind;
    set(p);
    return p;
}

const messagecase messagecases[] = {
    {"a reason from the system", made(message::cannotcreate, [](problem& p) { p.error = EPERM; }),
     "output.txt: cannot create: Operation not permitted; the table was not saved"},
    {"no errno is an unknown error", made(message::cannotcreate, [](problem&) {}),
     "output.txt: cannot create: unknown error; the table was not saved"},
    {"a long argument is shortened",
     made(message::ignoredargument,
          [](problem& p) {
              p.typed = std::string(30, 'a');
              p.command = "gradetable --help";
          }),
     "note: ignoring the argument '" + std::string(24, 'a') +
         "...': gradetable takes none; see gradetable --help"},
    {"an argument of exactly the quoted length is whole",
     made(message::ignoredargument,
          [](problem& p) {
              // 24 characters are still quoted whole, while the 30 of the row above are cut to 24
              // and three points.
              p.typed = std::string(24, 'a');
              p.command = "gradetable --help";
          }),
     "note: ignoring the argument '" + std::string(24, 'a') +
         "': gradetable takes none; see gradetable --help"},
    {"four numbers name three and count the last",
     made(message::notanumberafter,
          [](problem& p) {
              p.line = 2;
              p.column = 7;
              p.typed = "1.2.3.4x";
              // Three of the numbers have values and the count says four, so the line must end its
              // list with 4 - 3 = 1 more.
              p.count = 4;
              p.values[0] = 1.2;
              p.values[1] = 0.3;
              p.values[2] = 0.4;
          }),
     "input.txt:2:7: '1.2.3.4x' is not a number (1.2, 0.3, 0.4 and 1 more were read from its "
     "start); reading stopped there and the rest counts as 0"},
    {"two entries",
     made(message::lineshiftsentries,
          [](problem& p) {
              p.line = 1;
              p.count = 3;
              // Bit k of entryset stands for entry k + 1: 0x3 is bits 0 and 1, so entries 1 and 2.
              p.entryset = 0x3;
          }),
     "input.txt:1: this line holds 3 numbers, not 5, so entries 1 and 2 do not line up with "
     "the lines; entries are read five numbers at a time, whatever the lines"},
    {"three entries in a run",
     made(message::lineshiftsentries,
          [](problem& p) {
              p.line = 1;
              p.count = 3;
              // Three bits in a row, 0 to 2, are shortened to 1 to 3; two in a row are joined with
              // and.
              p.entryset = 0x7;
          }),
     "input.txt:1: this line holds 3 numbers, not 5, so entries 1 to 3 do not line up with "
     "the lines; entries are read five numbers at a time, whatever the lines"},
    {"four entries with a gap",
     made(message::lineshiftsentries,
          [](problem& p) {
              p.line = 1;
              p.count = 3;
              // 0x1b is 11011 in binary, bits 0, 1, 3 and 4. The clear bit 2 breaks the run, so
              // the entries are listed one by one and not as 1 to 5.
              p.entryset = 0x1b;
          }),
     "input.txt:1: this line holds 3 numbers, not 5, so entries 1, 2, 4 and 5 do not line up "
     "with the lines; entries are read five numbers at a time, whatever the lines"},
    {"the last entry alone",
     made(message::endsinsideentry,
          [](problem& p) {
              p.line = 5;
              p.column = 3;
              p.count = 1;
              // 0x10 is bit 4 alone, so entry 5.
              p.entryset = 0x10;
          }),
     "input.txt:5:3: the file ends inside entry 5, after 1 of its 5 numbers; the missing "
     "numbers count as 0"},
#ifndef _WIN32
    {"the folder's backslashes and controls are escaped",
     made(message::cannotopenin,
          [](problem& p) {
              p.error = ENOENT;
              p.folder = "/a\\b\x1b";
          }),
     R"(input.txt: cannot open: No such file or directory (in /a\x5cb\x1b); every number )"
     "counts as 0"},
#else
    {"the folder's backslashes stay and its controls are escaped",
     made(message::cannotopenin,
          [](problem& p) {
              p.error = ENOENT;
              p.folder = "C:\\a\x1b";
          }),
     R"(input.txt: cannot open: No such file or directory (in C:\a\x1b); every number )"
     "counts as 0"},
#endif
};

// GoogleTest finds this by the argument's type and prints the name in place of the struct's bytes.
void PrintTo(const messagecase& c, std::ostream* out)
{
    *out << c.name;
}

class rendering : public testing::TestWithParam<messagecase> {};

TEST_P(rendering, fillsTheSentenceFromTheFacts)
{
    const messagecase& c = GetParam();
    EXPECT_EQ(messagetext(c.facts), c.line);
}

INSTANTIATE_TEST_SUITE_P(cases, rendering, testing::ValuesIn(messagecases), rowname<messagecase>);

}  // namespace
