// gradetable: reads five entries of a key and four grades from "input.txt",
// shows the table completed with totals and a row of averages, and saves it
// as "output.txt".  Problems are reported after the table; the exit status
// is 0 for a clean run, 1 for a problem with the input, 2 when the table
// could not be shown or saved.
#include "gradetable.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

int main()
{
#ifdef SIGPIPE
    // A reader of standard output that has gone away must not end the run
    // before "output.txt" is saved; the failed write is reported instead.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    // Nor may a file-size limit: the write past it fails with EFBIG, which
    // is reported, and the other copy of the table is still written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    table grades{};
    problems found;
    readfile(grades, found);
    calculate(grades);
    display(grades, found);
    writefile(grades, found);
    int status = 0;
    for (const problem& p : found) {
        std::fputs("gradetable: ", stderr);
        std::fputs(p.text.c_str(), stderr);
        std::fputc('\n', stderr);
        status = std::max(status, p.status);
    }
    return status;
}
