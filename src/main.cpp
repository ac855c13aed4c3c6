// gradetable: reads the entries, each a key and its grades, from
// "input.txt", shows the table completed with totals and a row of averages,
// and saves it as "output.txt".  Problems are reported after the table, and
// the exit status is the largest that any of them calls for (gradetable.h).
#include "gradetable.h"
#include "guard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include <getopt.h>

// WASI has no signals: there a write to a reader gone away fails, and no
// file-size limit ends a run.
#ifndef __wasi__
#include <csignal>
#else
#include <unistd.h>
#endif

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
const char program[] = "gradetable.exe";
// The usual Windows spellings of the options, read as the long option up
// to the "--" that ends the options; the help and its usage line show the
// first of each.
struct windowsspelling {
    const char* spelling;
    const char* option;  // the long option it stands for
};
const windowsspelling windowsspellings[] = {
    {"/?", "help"}, {"-?", "help"}, {"/h", "help"}, {"/help", "help"}, {"/version", "version"},
};
#else
const char program[] = "gradetable";
#endif

// Each option once: getopt_long's table, the usage line and the help's
// list of options are made from it.
struct choice {
    const char* name;     // the long option
    char letter;          // its short one, or 0
    int code;             // what getopt_long gives for it
    const char* meaning;  // the help's words for it
};

constexpr int helpcode = 'h';
constexpr int versioncode = 'V';
const char helpname[] = "help";

constexpr choice choices[] = {
    {helpname, 'h', helpcode, "show this help"},
    {"version", 0, versioncode, "show the version and the licence"},
};
constexpr std::size_t choicecount = std::size(choices);

// getopt_long's table of the long options, ended by an empty one, and its
// string of short ones, both made from the choices when the program is
// built.  The string starts with "-": arguments are taken in the order
// given, none moved, so that the notes on them keep that order.
struct getopttables {
    option longs[choicecount + 1];
    char letters[choicecount + 2];
};

constexpr getopttables maketables()
{
    getopttables made{};
    std::size_t letters = 0;
    made.letters[letters++] = '-';
    for (std::size_t i = 0; i < choicecount; ++i) {
        made.longs[i] = {choices[i].name, no_argument, nullptr, choices[i].code};
        if (choices[i].letter != 0)
            made.letters[letters++] = choices[i].letter;
    }
    return made;
}

constexpr getopttables getopts = maketables();

// What the help shows between its usage line and its list of options: what
// the program does, where its messages go and what its exit status says, in
// the words of the system's own programs.
const char helpbody[] =
    "Reads {input} in the current folder: {entries-word} entries, each a key number and\n"
    "{grades-word} grades. Shows the table completed with each entry's total and a row of\n"
    "column averages, and saves the same table as {output} in that folder.\n"
    "Before the table, an {marker} is shown as reading starts, and one more each time the\n"
    "reader goes on to another group of {fields-word} numbers, even where none is left: so\n"
    "{entries-word} lines that end with a line break show {markers-word}.\n"
    "\n"
#ifdef _WIN32
    "A note on an ignored argument is shown before the table, and a message on\n"
    "each problem with the files after it, one line each. A message marked\n"
    "\"note:\" explains and changes nothing. The error level (%ERRORLEVEL%):\n"
#else
    "A note on an ignored argument comes on standard error before the table;\n"
    "problems with the files come there after it, one line each. A message\n"
    "marked \"note:\" explains and changes nothing. Exit status:\n"
#endif
    "  0  a clean run: {entries-word} entries, lined up with the lines if one a line,\n"
    "     and the table was shown and saved\n"
    "  1  {input} had a problem; the table was still shown and saved\n"
    "  2  the table could not be shown or saved, or standard output or standard\n"
    "     error is {input}, or may be, and was written nothing\n";

#ifdef _WIN32
const char helpclosing[] =
    "The user guide is USERGUIDE.txt, in the folder that the zip file unpacks to.\n";
#else
const char helpclosing[] = "The manual: man gradetable\n";
#endif

// The spellings of an option, as the usage line and the help list them.
std::vector<std::string> spellings(const choice& c)
{
    std::vector<std::string> names;
#ifdef _WIN32
    for (const windowsspelling& w : windowsspellings)
        if (std::strcmp(w.option, c.name) == 0) {
            names.emplace_back(w.spelling);
            break;
        }
#endif
    if (c.letter != 0)
        names.push_back(std::string("-") + c.letter);
    names.push_back(std::string("--") + c.name);
    return names;
}

std::string joined(const std::vector<std::string>& names, const char* between)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : between) + name;
    return text;
}

std::string helptext()
{
    std::vector<std::string> usage;
    std::vector<std::string> listed;
    std::size_t width = 0;
    for (const choice& c : choices) {
        std::vector<std::string> names = spellings(c);
        usage.insert(usage.end(), names.begin(), names.end());
        listed.push_back(joined(names, ", "));
        width = std::max(width, listed.back().size());
    }
    std::string text = std::string("Usage: ") + program + " [" + joined(usage, " | ") + "]\n";
    text += filledin(helpbody) + "\n";
    for (std::size_t i = 0; i < listed.size(); ++i)
        text += "  " + listed[i] + std::string(width + 2 - listed[i].size(), ' ') +
                choices[i].meaning + "\n";
    return text + "\n" + helpclosing;
}

// The command that shows the help, as a note names it.
std::string helpcommand()
{
#ifdef _WIN32
    return std::string(program) + " " + windowsspellings[0].spelling;
#else
    return std::string(program) + " --" + helpname;
#endif
}

const char versiontext[] =
    "gradetable " GRADETABLE_VERSION "\n" GRADETABLE_COPYRIGHT ". MIT licence: free to use, copy,\n"
    "change and share; there is no warranty.\n";

#ifdef _WIN32
// The ANSI arguments lose every character outside the code page: the
// program takes the wide ones, as wmain gets them, in UTF-8, as it writes.
// The command line holds at most 32,767 characters, so that is bounded.
char** utf8arguments(int argc, wchar_t** given)
{
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    for (int i = 0; i < argc; ++i)
        texts.push_back(utf8(given[i]));
    pointers.resize(texts.size() + 1);
    std::transform(texts.begin(), texts.end(), pointers.begin(),
                   [](std::string& text) { return &text[0]; });
    return pointers.data();
}

void readwindowsspellings(int argc, char** argv)
{
    static std::string longs[std::size(windowsspellings)];
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        for (std::size_t k = 0; k < std::size(windowsspellings); ++k)
            if (_stricmp(argv[i], windowsspellings[k].spelling) == 0) {
                longs[k] = std::string("--") + windowsspellings[k].option;
                argv[i] = &longs[k][0];
                break;
            }
}
#else
void readwindowsspellings(int /*argc*/, char** /*argv*/)
{
}
#endif

// The options as getopt_long reads them: unique abbreviations of the long
// ones, "--" ends them, and its own messages are silenced.  Anything else,
// an option it does not know or an argument, is to be noted and ignored.
// Whichever of --help and --version comes first is the answer; 0 for
// neither.
int readoptions(int argc, char** argv)
{
    readwindowsspellings(argc, argv);
    opterr = 0;
    int asked = 0;
    int c;
    while ((c = getopt_long(argc, argv, getopts.letters, getopts.longs, nullptr)) != -1)
        if ((c == helpcode || c == versioncode) && asked == 0)
            asked = c;
    return asked;
}

#ifdef _WIN32
// Text for standard error, in one write.  A Windows console takes it in
// UTF-16, so that every character shows whatever its code page; a file or
// a pipe takes the UTF-8 bytes.
void printtext(const std::string& text)
{
    HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode;
    if (GetConsoleMode(console, &mode) != 0) {
        std::wstring units = wide(text.c_str());
        if (!units.empty()) {
            DWORD written;
            WriteConsoleW(console, units.data(), static_cast<DWORD>(units.size()), &written,
                          nullptr);
            return;
        }
    }
    // Through at once, so that a note before the table stays before it
    // when both streams go to one file.
    puterror(text.data(), text.size());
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
        printtext("\nPress Enter to close this window.");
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

// A problem's line on standard error, in the GNU form: "gradetable: ", the
// message and a line break.
void report(const problem& p)
{
#ifdef _WIN32
    printtext("gradetable: " + messagetext(p) + "\n");
#else
    std::string line = "gradetable: " + messagetext(p) + "\n";
    puterror(line.data(), line.size());
#endif
}

// A note on each ignored argument, before the table, in the order given.
// With neither option asked for, every argument is ignored but the first
// "--", which ends the options; each is noted straight from argv, so a run
// with many arguments needs no more memory.
void noteignored(int argc, char** argv)
{
    std::string command = helpcommand();
    bool ended = false;
    for (int i = 1; i < argc; ++i) {
        if (!ended && std::strcmp(argv[i], "--") == 0) {
            ended = true;
            continue;
        }
        problem note = argumentnote(argv[i]);
        note.command = command;
        report(note);
    }
}

// Each problem on standard error, after the table or the answer; the exit
// status is the largest any of them calls for.
int printproblems(const problems& found)
{
    int status = errorwithheld() ? outputproblem : cleanrun;
    for (const problem& p : found) {
        report(p);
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

#ifdef __wasi__
// A WASI module starts in "/", whatever folder its host runs it in: the
// host names that folder in PWD, as a shell does, and the run starts
// there.
void startinhostfolder()
{
    const char* folder = std::getenv("PWD");
    if (folder != nullptr)
        chdir(folder);
}
#else
void startinhostfolder()
{
}
#endif

// The table's text, made once, on the console and in output.txt; then
// input.txt, held open until output.txt is written, is closed.  Out of
// line, so that the text's room is taken from the stack only here.
[[gnu::noinline]] void showandsave(const table& grades, inputfile& in, problems& found)
{
    tabletext text = textof(grades);
    display(text, found);
    writefile(text, in.read, found);
    closeinput(in);
}

// The whole run; main stands around it, so that a run that runs out of
// memory still ends with a message and a status.
int run(int argc, char** argv)
{
    ignorefatalsignals();
    startinhostfolder();
    problems found;
    // Before anything is written, the help and the version included.
    int asked = readoptions(argc, argv);
    inputfile in = openinput(asked == 0);
    if (asked == helpcode) {
        displaytext(helptext().c_str(), message::helpnotshown, found);
        return finish(printproblems(found));
    }
    if (asked == versioncode) {
        displaytext(versiontext, message::versionnotshown, found);
        return finish(printproblems(found));
    }
    noteignored(argc, argv);
    table grades{};
    readfile(in, grades, found);
    calculate(grades);
    checksums(grades, found);
    showandsave(grades, in, found);
    return finish(printproblems(found));
}

// The out-of-memory line, made without memory, and written as every other
// message line is, so that a standard error held back (it is, or may be,
// input.txt) gets it no more than the others.
void reportoutofmemory()
{
    char line[160];
    int size =
        std::snprintf(line, sizeof line, "gradetable: %s\n", catalogued(message::outofmemory));
    if (size > 0)
        puterror(line, std::min(static_cast<std::size_t>(size), sizeof line - 1));
}

[[noreturn]] void endoutofmemory()
{
    reportoutofmemory();
    std::_Exit(outputproblem);
}

}  // namespace

#ifdef __GLIBCXX__
// The C++ runtime ends the run here when an exception escapes where none
// may, or cannot even be made for want of memory.  Only running out of
// memory throws in this program, so the run ends as it does when main
// catches that.  The runtime's own handler names the exception's type, and
// links the demangler for that: code and relocations that a static program
// would pay for at every start.
namespace __gnu_cxx {
void __verbose_terminate_handler()  // NOLINT(bugprone-reserved-identifier)
{
    endoutofmemory();
}
}  // namespace __gnu_cxx
#endif

// On Windows the arguments come wide, through wmain (linked with
// -municode): the shell's parser of a command line would bring in
// user32, gdi32 and more, which every start would load.
#ifdef _WIN32
int wmain(int argc, wchar_t** wideargv)
#else
int main(int argc, char** argv)
#endif
{
#ifdef __cpp_exceptions
    try {
#ifdef _WIN32
        char** argv = utf8arguments(argc, wideargv);
#endif
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        reportoutofmemory();
        return outputproblem;
    }
#else
    // Built without exceptions (WebAssembly), a failed allocation cannot
    // unwind to a catch: the run ends where it fails, with the same line
    // and status, and what the diagnosis would have done without it is
    // lost.  The window keeps a run's memory to about 1 MiB.
    std::set_new_handler(endoutofmemory);
    return run(argc, argv);
#endif
}
