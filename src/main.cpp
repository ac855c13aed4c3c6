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

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const char helptext[] =
#ifdef _WIN32
    "Usage: gradetable.exe [/? | -h | --help | --version]\n"
#else
    "Usage: gradetable [-h | --help | --version]\n"
#endif
    "Reads input.txt in the current folder: five entries, each a key number and\n"
    "four grades. Shows the table completed with each entry's total and a row of\n"
    "column averages, and saves the same table as output.txt in that folder.\n"
    "Before the table, an X is shown as reading starts and after each group of\n"
    "five numbers read.\n"
    "\n"
    "A note on an ignored argument comes on standard error before the table;\n"
    "problems with the files come there after it, one line each. A message\n"
    "marked \"note:\" explains and changes nothing. Exit status:\n"
    "  0  a clean run: five entries, lined up with the lines if one a line,\n"
    "     and the table was shown and saved\n"
    "  1  input.txt had a problem; the table was still shown and saved\n"
    "  2  the table could not be shown or saved\n"
    "\n"
#ifdef _WIN32
    "  /?, -h, --help  show this help\n"
    "  --version       show the version and the licence\n"
    "\n"
    "The user guide, USERGUIDE.txt, is in the folder that holds gradetable.exe.\n";
#else
    "  -h, --help  show this help\n"
    "  --version   show the version and the licence\n"
    "\n"
    "The manual: man gradetable\n";
#endif

const char versiontext[] =
    "gradetable " GRADETABLE_VERSION "\n"
    "Copyright (c) 2026 The gradetable developers. MIT licence: free to use, copy,\n"
    "change and share; there is no warranty.\n";

bool ishelp(const char* arg)
{
#ifdef _WIN32
    // The usual way to ask a Windows program for help.
    if (std::strcmp(arg, "/?") == 0)
        return true;
#endif
    return std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0;
}

struct answer {
    const char* text;  // none when nothing was asked
    const char* name;  // what a message calls it
};

// The help or the version, whichever is asked for first: either answers
// and ends the run before any file is touched.
answer optionasked(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (ishelp(argv[i]))
            return {helptext, "help"};
        if (std::strcmp(argv[i], "--version") == 0)
            return {versiontext, "version"};
    }
    return {nullptr, nullptr};
}

// Any other argument changes nothing, but is named, in case it was meant.
void noteignored(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::fprintf(stderr,
                     "gradetable: note: ignoring the argument %s: gradetable takes none; "
                     "see gradetable --help\n",
                     quotedtext(argv[i]).c_str());
}

// Started from Explorer, the program has a console window of its own,
// which closes as soon as it ends: it waits for Enter, so that the table
// and the messages can be read.  Never when another program shares the
// console (a command prompt, a script) or a stream is redirected.
#ifdef _WIN32
bool ownswindow()
{
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1)
        return false;
    DWORD mode;
    for (DWORD stream : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        if (GetConsoleMode(GetStdHandle(stream), &mode) == 0)
            return false;
    return true;
}

int finish(int status)
{
    if (ownswindow()) {
        std::fputs("\nPress Enter to close this window.", stderr);
        int c;
        while ((c = std::getchar()) != '\n' && c != EOF) {
        }
    }
    return status;
}
#else
int finish(int status)
{
    return status;
}
#endif

// Each problem on standard error, after the table or the answer; the exit
// status is the largest any of them calls for.
int report(const problems& found)
{
    int status = cleanrun;
    for (const problem& p : found) {
        std::fputs("gradetable: ", stderr);
        std::fputs(p.text.c_str(), stderr);
        std::fputc('\n', stderr);
        status = std::max(status, p.status);
    }
    return status;
}

// Set before the first byte is written, on every path: a reader of
// standard output or standard error that has gone away, or a file-size
// limit, must not end the run before "output.txt" is saved.  The failed
// write is reported instead (EPIPE, EFBIG), and the other copy of the
// table is still written.
void ignorefatalsignals()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    ignorefatalsignals();
    problems found;
    answer asked = optionasked(argc, argv);
    if (asked.text != nullptr) {
        displaytext(asked.text, asked.name, found);
        return finish(report(found));
    }
    noteignored(argc, argv);
    table grades{};
    readfile(grades, found);
    calculate(grades);
    display(grades, found);
    writefile(grades, found);
    return finish(report(found));
}
