// gradetable: reads five entries of a key and four grades from "input.txt",
// shows the table completed with totals and a row of averages, and saves it
// as "output.txt".  Problems are reported after the table, and the exit
// status is the largest that any of them calls for (gradetable.h).
#include "gradetable.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <getopt.h>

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
    "The user guide is USERGUIDE.txt, in the folder that the zip file unpacks to.\n";
#else
    "  -h, --help  show this help\n"
    "  --version   show the version and the licence\n"
    "\n"
    "The manual: man gradetable\n";
#endif

const char versiontext[] =
    "gradetable " GRADETABLE_VERSION "\n" GRADETABLE_COPYRIGHT ". MIT licence: free to use, copy,\n"
    "change and share; there is no warranty.\n";

struct answer {
    const char* text;  // null when nothing was asked
    const char* name;  // what a message calls it
};

struct options {
    answer asked{nullptr, nullptr};  // the help or the version, whichever came first
    std::vector<const char*> ignored;
};

#ifdef _WIN32
const char helpcommand[] = "gradetable.exe /?";

// The usual ways to ask a Windows program for help, read as --help, up
// to the "--" that ends the options.
void windowshelp(std::vector<char*>& args)
{
    static char help[] = "--help";
    for (std::size_t i = 1; i < args.size() && std::strcmp(args[i], "--") != 0; ++i)
        for (const char* asking : {"/?", "-?", "/h", "/help"})
            if (_stricmp(args[i], asking) == 0)
                args[i] = help;
}
#else
const char helpcommand[] = "gradetable --help";

void windowshelp(std::vector<char*>& /*args*/)
{
}
#endif

// The options as getopt_long reads them: unique abbreviations of the long
// ones, "--" ends them, and its own messages are silenced.  Anything else,
// an option it does not know or an argument, is to be noted and ignored.
options readoptions(int argc, char** argv)
{
    static const option known[] = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
    std::vector<char*> args(argv, argv + argc);
    windowshelp(args);
    options given;
    opterr = 0;
    int c;
    int before = optind;
    while ((c = getopt_long(argc, args.data(), "h", known, nullptr)) != -1) {
        if (c == 'h' && given.asked.text == nullptr)
            given.asked = {helptext, "help"};
        else if (c == 'V' && given.asked.text == nullptr)
            given.asked = {versiontext, "version"};
        // An argument fully read has moved optind past it; one of several
        // short options in one argument has not yet.
        const char* arg = args[static_cast<std::size_t>(optind > before ? optind - 1 : optind)];
        if (c == '?' && (given.ignored.empty() || given.ignored.back() != arg))
            given.ignored.push_back(arg);
        before = optind;
    }
    for (int i = optind; i < argc; ++i)
        given.ignored.push_back(args[static_cast<std::size_t>(i)]);
    return given;
}

// One message line on standard error.  A Windows console takes it in
// UTF-16, so that every character shows whatever its code page; a file or
// a pipe takes the UTF-8 bytes.
#ifdef _WIN32
void printline(const std::string& text, bool newline = true)
{
    std::string line = newline ? text + "\n" : text;
    HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode;
    if (GetConsoleMode(console, &mode) != 0) {
        int length = static_cast<int>(line.size());
        int size = MultiByteToWideChar(CP_UTF8, 0, line.data(), length, nullptr, 0);
        if (size > 0) {
            std::wstring wide(static_cast<std::size_t>(size), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, line.data(), length, &wide[0], size);
            DWORD written;
            WriteConsoleW(console, wide.data(), static_cast<DWORD>(size), &written, nullptr);
            return;
        }
    }
    std::fputs(line.c_str(), stderr);
}
#else
void printline(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}
#endif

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
        printline("\nPress Enter to close this window.", false);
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
int printproblems(const problems& found)
{
    int status = cleanrun;
    for (const problem& p : found) {
        printline("gradetable: " + p.text);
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
    options given = readoptions(argc, argv);
    if (given.asked.text != nullptr) {
        displaytext(given.asked.text, given.asked.name, found);
        return finish(printproblems(found));
    }
    for (const char* arg : given.ignored)
        printline("gradetable: note: ignoring the argument " + quotedtext(arg) +
                  ": gradetable takes none; see " + helpcommand);
    table grades{};
    readfile(grades, found);
    calculate(grades);
    display(grades, found);
    writefile(grades, found);
    return finish(printproblems(found));
}
