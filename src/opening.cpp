// Opening input.txt, and the arguments: where input.txt was looked for,
// the name that was likely meant, and the file an argument names.  Only
// names are read, and whether a folder holds input.txt, never a file.
#include "gradetable.h"

#include "files.h"
#include "messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// The folder's name as Explorer shows it: from the wide-character call,
// since the ANSI one loses what its code page cannot hold.
std::string workingfolder()
{
    wchar_t* path = _wgetcwd(nullptr, 0);
    std::string name = path != nullptr ? utf8(path) : "";
    std::free(path);
    return name;
}
#else
std::string workingfolder()
{
    char* path = getcwd(nullptr, 0);
    std::string name = path != nullptr ? path : "";
    std::free(path);
    return name;
}
#endif

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), lowercasebyte);
    return text;
}

// Whether text ends in end.
bool endsin(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether a name was likely meant to be input.txt: it differs only in
// letter case, blanks around it, or a doubled or missing extension.
bool meansinput(const std::string& name)
{
    auto first = name.find_first_not_of(' ');
    auto last = name.find_last_not_of(' ');
    if (first == std::string::npos || name == inputname)
        return false;
    std::string core = lowercase(name.substr(first, last - first + 1));
    std::string input = inputname;
    std::string extension = inputextension();
    return core == input || core == input + extension ||
           core == input.substr(0, input.size() - extension.size());
}

// Whether the name ends in the extension twice, in any letter case and
// whatever blanks stand around it.
bool endstypedtwice(const std::string& name)
{
    std::string twice = inputextension() + inputextension();
    auto last = name.find_last_not_of(' ');
    std::string core = lowercase(name.substr(0, last == std::string::npos ? 0 : last + 1));
    return endsin(core, twice);
}

// A name in the folder that may be the input.txt meant, how near it comes
// (0 not at all), and the message that names it.
struct candidate {
    std::string name;
    int rank = 0;
    message kind = message::cannotopenin;
};

// How near a name comes to input.txt: 1 it differs only in letter case,
// blanks or the extension; 2 it starts as input.txt does and is text of
// another name ("input (1).txt", "inputs.txt"); 3 a spreadsheet or CSV
// text of such a name ("input.csv", "input.txt.xlsx").  The nearer wins,
// and of names as near, the first in byte order, so that the message does
// not depend on the order of the listing.
candidate nearness(const std::string& name)
{
    if (meansinput(name))
        return {name, 1, endstypedtwice(name) ? message::nearnametyped : message::nearname};
    std::string core = lowercase(name);
    // An extension with a name before it.
    auto ends = [&core](std::string_view extension) {
        return core.size() > extension.size() && endsin(core, extension);
    };
    if (core.compare(0, 5, "input") != 0 || name == inputname)
        return {};
    if (ends(".txt"))
        return {name, 2, message::nearname};
    if (ends(".csv"))
        return {name, 3, message::nearcsv};
    if (ends(".xlsx") || ends(".xls") || ends(".ods"))
        return {name, 3, message::nearsheet};
    return {};
}

// A folder in the working folder that holds input.txt, ranked last.
candidate subfolder(const std::string& name)
{
    return {name, 4, message::insubfolder};
}

void consider(candidate& best, const candidate& c)
{
    if (c.rank != 0 &&
        (best.rank == 0 || c.rank < best.rank || (c.rank == best.rank && c.name < best.name)))
        best = c;
}

// Whether a name is a file's: an argument that names one was given, or
// dropped on the program, and is not what it reads; a folder that holds
// input.txt is where it was likely meant.
#ifdef _WIN32
const char folderseparator[] = "\\";

bool namesfile(const char* name)
{
    DWORD attributes = GetFileAttributesW(wide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
#else
const char folderseparator[] = "/";

bool namesfile(const char* name)
{
    struct stat info {};
    return stat(name, &info) == 0 && S_ISREG(info.st_mode);
}
#endif

bool holdsinput(const std::string& folder)
{
    return namesfile((folder + folderseparator + inputname).c_str());
}

// The nearest name in the folder, and else a folder in it that holds
// input.txt, ranked last.  Only names are read, and whether
// a folder's input.txt is there, never a file.
#ifdef _WIN32

candidate nearname()
{
    candidate best;
    WIN32_FIND_DATAW found;
    HANDLE listing = FindFirstFileW(L"*", &found);
    if (listing == INVALID_HANDLE_VALUE)
        return best;
    do {
        std::string name = utf8(found.cFileName);
        bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!folder)
            consider(best, nearness(name));
        else if (name != "." && name != ".." && holdsinput(name))
            consider(best, subfolder(name));
    } while (FindNextFileW(listing, &found) != 0);
    FindClose(listing);
    return best;
}
#else
candidate nearname()
{
    candidate best;
    DIR* dir = opendir(".");
    if (dir == nullptr)
        return best;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        candidate near = nearness(name);
        if (near.rank == 0 && name != "." && name != ".." && holdsinput(name))
            near = subfolder(name);
        consider(best, near);
    }
    closedir(dir);
    return best;
}
#endif

// Whether the program runs in the folder that holds it, as it does when a
// double-click starts it where the zip was unpacked: Windows only, where
// the program is not installed on a path.
#ifdef _WIN32
bool inprogramfolder()
{
    wchar_t path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return false;
    wchar_t* slash = std::wcsrchr(path, L'\\');
    if (slash == nullptr)
        return false;
    slash[1] = L'\0';
    return samefile(identity(utf8(path).c_str()), identity("."));
}
#else
bool inprogramfolder()
{
    return false;
}
#endif

// Where input.txt was looked for, and the name that was likely meant.  A
// folder whose name cannot be had was removed, and lists no name.
// Whether input.txt is a folder, which Windows refuses to open as a file.
bool inputisfolder()
{
    struct stat info {};
    return stat(inputname, &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR;
}

// Why input.txt could not be opened, and in a line of its own, what the
// folder suggests doing: the name likely meant, or where to run.
void openproblem(int error, problems& found)
{
    problem p = aboutinput(message::cannotopen);
    p.error = error;
    if (error != ENOENT && inputisfolder()) {
        p.kind = message::inputisfolder;
        found.push_back(p);
        return;
    }
    p.typed = error == ENOENT ? linktarget(inputname) : "";
    if (!p.typed.empty()) {
        p.kind = message::inputdanglinglink;
        found.push_back(p);
        return;
    }
    p.folder = workingfolder();
    if (!p.folder.empty())
        p.kind = message::cannotopenin;
    found.push_back(p);
    if (p.folder.empty())
        return;
    candidate likely = error == ENOENT ? nearname() : candidate{};
    if (likely.rank != 0) {
        problem advice = aboutinput(likely.kind);
        advice.typed = likely.name;
        found.push_back(advice);
    } else if (inprogramfolder()) {
        found.push_back(aboutinput(message::inprogramfolder));
    }
}

}  // namespace

void notread(const problem& cause, problems& found)
{
    found.push_back(cause);
    found.push_back(aboutinput(message::nothingread));
}

void cannotopen(int error, problems& found)
{
    openproblem(error, found);
    found.push_back(aboutinput(message::nothingread));
}

problem argumentnote(const char* arg)
{
    problem p;
    p.status = cleanrun;
    p.kind = message::ignoredargument;
    settyped(p, arg);  // its start, which is all a note shows
    if (namesfile(arg))
        p.folder = workingfolder();
    if (!p.folder.empty())
        p.kind = message::ignoredfileargument;
    return p;
}
