// gradetable: reads five entries of a key and four grades from "input.txt",
// shows the table completed with totals and a row of averages, and saves it
// as "output.txt".  Problems are reported after the table; the exit status
// is 0 for a clean run, 1 for a problem with the input, 2 when the table
// could not be shown or saved.
#include "gradetable.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

const char helptext[] =
    "Usage: gradetable [--help | --version]\n"
    "Reads input.txt in the current folder: five entries, each a key number and\n"
    "four grades. Shows the table completed with each entry's total and a row of\n"
    "column averages, and saves the same table as output.txt in that folder.\n"
    "\n"
    "Problems are reported on standard error, after the table. Exit status:\n"
    "  0  a clean run: five entries, and the table was shown and saved\n"
    "  1  input.txt had a problem; the table was still shown and saved\n"
    "  2  the table could not be shown or saved\n"
    "\n"
#ifdef _WIN32
    "The user guide, USERGUIDE.txt, is in the folder that holds gradetable.exe.\n";
#else
    "The manual: man gradetable\n";
#endif

const char versiontext[] =
    "gradetable " GRADETABLE_VERSION "\n"
    "Copyright (c) 2026 The gradetable developers. MIT licence: free to use, copy,\n"
    "change and share; there is no warranty.\n";

// The text of --help or --version, whichever comes first, or none: either
// answers and ends the run before any file is touched.
const char* optiontext(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return helptext;
        if (std::strcmp(argv[i], "--version") == 0)
            return versiontext;
    }
    return nullptr;
}

// Any other argument changes nothing, but is named, in case it was meant.
void noteignored(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::fprintf(stderr,
                     "gradetable: ignoring the argument %s: gradetable takes none; "
                     "see gradetable --help\n",
                     quotedtext(argv[i]).c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (const char* text = optiontext(argc, argv)) {
        bool shown = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
        return shown ? cleanrun : outputproblem;
    }
    noteignored(argc, argv);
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
    int status = cleanrun;
    for (const problem& p : found) {
        std::fputs("gradetable: ", stderr);
        std::fputs(p.text.c_str(), stderr);
        std::fputc('\n', stderr);
        status = std::max(status, p.status);
    }
    return status;
}
