// Keeping input.txt from being written.  Opening it, the guard compares
// standard output and standard error with it, before either is written:
// one that is input.txt, or may be, is written nothing.  output.txt is
// opened and emptied only once it is known not to be input.txt: neither
// the file read nor the one that the name input.txt leads to now, through
// whatever link, second name or mount.  In doubt, nothing that was there
// before the run is written.
#include "guard.h"

#include "files.h"
#include "gradetable.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Why standard output is held back: it is input.txt, or it is a file that
// cannot be told apart from it (and the errno of what failed).
bool stdoutisinput = false;
int stdoutdoubt = 0;

// The errno of what kept input.txt's file from being told, where a name
// input.txt stands: nothing that could be it is then written.
int inputdoubt = 0;

}  // namespace

output standardoutput{1};
output standarderror{2};

namespace {

#ifdef _WIN32
bool isopen(int fd)
{
    return _get_osfhandle(fd) != -1;
}

bool namestands(const char* name)
{
    if (GetFileAttributesW(wide(name).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}
#else
bool isopen(int fd)
{
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

bool namestands(const char* name)
{
    struct stat link {};
    return lstat(name, &link) == 0 || (errno != ENOENT && errno != ENOTDIR);
}
#endif

bool ondisk(int fd);

#ifdef _WIN32
bool ispipe(int fd)
{
    return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_PIPE;
}
#else
bool ispipe(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}
#endif

// The file that the name input.txt leads to now.  Where the name stands
// but its file cannot be told, doubt is the errno of that; else 0.
fileid namedinput(int& doubt)
{
    errno = 0;
    fileid named = identity(inputname);
    int error = errno != 0 ? errno : EIO;
    doubt =
        !named.known && error != ENOENT && error != ENOTDIR && namestands(inputname) ? error : 0;
    return named;
}

// A descriptor that is input.txt, as read or as named now, is held back;
// so is a file where input.txt's cannot be told, or which the system will
// not describe.  The errno of the doubt, or 0.
int guard(output& out, const fileid& read, const fileid& named, bool& isinput)
{
    errno = 0;
    fileid id = identity(out.fd);
    int error = errno != 0 ? errno : EIO;
    isinput = samefile(id, read) || samefile(id, named);
#ifdef _WIN32
    // Wine cannot describe every redirected handle: there, only a doubt
    // about input.txt holds a file back.
    id.known = true;
#endif
    int doubt = !isinput && ondisk(out.fd) ? (!id.known ? error : inputdoubt) : 0;
    out.withheld = isinput || doubt != 0;
    return doubt;
}

}  // namespace

inputfile openinput(bool toread)
{
    // A closed descriptor would be the one that input.txt is opened on.
    bool outopen = isopen(standardoutput.fd);
    bool erropen = isopen(standarderror.fd);
    inputfile in;
    int readerror = 0;
    if (toread) {
        errno = 0;
        in.file = std::fopen(inputname, "rb");
        in.error = errno;
        errno = 0;
        in.read = in.file != nullptr ? identity(filenumber(in.file)) : fileid{};
        readerror = errno != 0 ? errno : EIO;
    }
    int nameddoubt = 0;
    fileid named = namedinput(nameddoubt);
    inputdoubt = in.file != nullptr && !in.read.known ? readerror : nameddoubt;
    if (!outopen)
        standardoutput.error = EBADF;
    else
        stdoutdoubt = guard(standardoutput, in.read, named, stdoutisinput);
    bool errisinput = false;  // withheld all the same; no message can say so
    if (!erropen)
        standarderror.error = EBADF;
    else
        guard(standarderror, in.read, named, errisinput);
    // A pipe that a stream held back as input.txt would write into has no
    // other writer, so reading it would wait for ever: it is not read.
    if (in.file != nullptr && (stdoutisinput || errisinput) && ispipe(filenumber(in.file))) {
        std::fclose(in.file);
        in.file = nullptr;
        in.ownpipe = true;
    }
    return in;
}

bool errorwithheld()
{
    return standarderror.withheld;
}

void puterror(const char* text, std::size_t size)
{
    put(standarderror, text, size);
}

// A problem with the table's text on standard output or in output.txt.
problem outputfailure(message kind, int error)
{
    problem p;
    p.status = outputproblem;
    p.kind = kind;
    p.error = error;
    return p;
}

#ifdef _WIN32
int closefile(int fd)
{
    return _close(fd);
}
#else
int closefile(int fd)
{
    return close(fd);
}
#endif

namespace {

// An output.txt that is there but refused: the refusals of a file that is
// read-only or held by another program get the hint.
bool refusedright(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

message refusedkind(int error)
{
    return refusedright(error) ? message::outputlocked : message::cannotopenoutput;
}

// An output.txt that could not be made: in a folder that may not be
// written, the user's own is the place to run in.
problem notcreated(int error)
{
    return outputfailure(refusedright(error) ? message::foldernotwritable : message::cannotcreate,
                         error);
}

#ifdef _WIN32
// An existing output.txt is opened as it is, and a new one is made only
// where nothing stands: never through a link, since no link may lead to a
// new input.txt.  Text mode: the table's line breaks become CR LF.
int openexisting()
{
    return _open(outputname, _O_WRONLY | _O_TEXT);
}

int createoutput(bool& leadstoinput)
{
    leadstoinput = false;
    return _open(outputname, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
}

// A file on a disk, which input.txt could be; a device or a pipe cannot
// be, and has nothing to empty.
bool ondisk(int fd)
{
    return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK;
}

int emptyfile(int fd)
{
    return ondisk(fd) ? _chsize(fd, 0) : 0;
}

// Whether output.txt, found to be input.txt, is it through a link: Wine
// shows a symbolic link of the file system under it as the file itself,
// so any could be.
bool linked(int)
{
    return true;
}

// Why output.txt could not be opened: it is not there, or it refused.  A
// file that another program holds open (a spreadsheet) refuses as a file
// marked read-only does.
[[gnu::noinline]] problem cannotwrite(int error)
{
    struct stat existing {};
    if (stat(outputname, &existing) != 0)
        return notcreated(error);
    if ((existing.st_mode & S_IFMT) == S_IFDIR)  // which Windows refuses as Permission denied
        return outputfailure(message::outputisfolder, error);
    return outputfailure(refusedkind(error), error);
}
#else
int openexisting()
{
    return open(outputname, O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

constexpr int maxlinks = 40;  // as many as the system follows in one name

// A folder held only to look up names in: a drop box, which may be
// written and searched but not read, opens so, as the shell passes
// through it.
#ifdef O_PATH
constexpr int folderflags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int folderflags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// O_EXCL alone keeps a link from being followed; O_NOFOLLOW says so again
// to a WASI host, which otherwise follows it and creates the file at its
// end.
int createin(int folder, const char* name)
{
    return openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                  0666);
}

// A link that leads nowhere, followed one link at a time: the file at its
// end is made, in the folder its text names, unless that file is input.txt
// in the working folder, or turns out to be it under another spelling (on
// a file system that ignores letter case), and is then removed again.
// Each step holds the folder it looks in, so that no rename in between can
// send it elsewhere.
int createatend(int folder, std::string name, bool& leadstoinput)
{
    fileid here = identity(".");
    int fd = -1;
    for (int links = 0; links < maxlinks && folder >= 0; ++links) {
        std::string target = linktarget(folder, name.c_str());
        if (target.empty()) {  // not a link now: something was made there meanwhile
            fd = openat(folder, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            break;
        }
        auto slash = target.rfind('/');
        std::string inside = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        name = target.substr(slash == std::string::npos ? 0 : slash + 1);
        int next = openat(folder, inside.c_str(), folderflags);
        close(folder);
        folder = next;
        leadstoinput = folder >= 0 && samefile(identity(folder), here) && name == inputname;
        if (folder < 0 || leadstoinput)
            break;
        fd = createin(folder, name.c_str());
        if (fd >= 0 && samefile(identity(fd), identity(inputname))) {
            unlinkat(folder, name.c_str(), 0);
            close(fd);
            fd = -1;
            leadstoinput = true;
        }
        if (fd >= 0 || leadstoinput || errno != EEXIST)
            break;
    }
    if (fd < 0 && errno == EEXIST)  // links to the end of the allowance
        errno = ELOOP;
    if (folder >= 0) {
        int error = errno;
        close(folder);
        errno = error;
    }
    return fd;
}

// A new output.txt where nothing stands; where a link stands that leads
// nowhere, the file at its end.
int createoutput(bool& leadstoinput)
{
    leadstoinput = false;
    int fd = createin(AT_FDCWD, outputname);
    if (fd >= 0 || errno != EEXIST)
        return fd;
    int folder = open(".", folderflags);
    return folder < 0 ? -1 : createatend(folder, outputname, leadstoinput);
}

// A regular file, or one the system will not describe: either could be
// input.txt.
bool ondisk(int fd)
{
    struct stat info {};
    return fstat(fd, &info) != 0 || S_ISREG(info.st_mode);
}

int emptyfile(int fd)
{
    return ondisk(fd) ? ftruncate(fd, 0) : 0;
}

// Whether output.txt, found to be input.txt, is it through a link: a
// symbolic link, one of several names of the file, or a name that cannot
// be described; else it is the same file by a mount.
bool linked(int fd)
{
    struct stat link {};
    struct stat info {};
    return lstat(outputname, &link) != 0 || S_ISLNK(link.st_mode) || fstat(fd, &info) != 0 ||
           info.st_nlink > 1;
}

// In a chain of links that leads nowhere, the link whose own target is not
// there, as a name from the working folder; empty if none is found.
std::string lastlink()
{
    std::string name = outputname;
    struct stat info {};
    for (int links = 0; links < maxlinks; ++links) {
        std::string target = linktarget(name.c_str());
        if (target.empty())
            return "";
        auto slash = name.rfind('/');
        std::string next = target[0] == '/' || slash == std::string::npos
                               ? target
                               : name.substr(0, slash + 1) + target;
        if (lstat(next.c_str(), &info) != 0)
            return name;
        name = next;
    }
    return "";
}

// Why output.txt could not be opened, as what is there: nothing, a link
// that leads nowhere, or a file or directory that refused.  A link is
// called a link to nothing only when what it names is not there.
[[gnu::noinline]] problem cannotwrite(int error)
{
    struct stat link {};
    struct stat target {};
    if (lstat(outputname, &link) != 0)
        return notcreated(error);
    if (!S_ISLNK(link.st_mode) || stat(outputname, &target) == 0) {
        bool folder = S_ISDIR(S_ISLNK(link.st_mode) ? target.st_mode : link.st_mode);
        return outputfailure(folder ? message::outputisfolder : refusedkind(error), error);
    }
    if (errno == ELOOP)
        return outputfailure(message::linkloop, error);
    if (errno != ENOENT)
        return outputfailure(message::cannotopenoutput, error);
    std::string last = lastlink();
    problem p = outputfailure(message::danglinglink, error);
    p.typed = linktarget(outputname);
    if (!last.empty() && last != outputname) {
        p.kind = message::danglingchain;
        p.typed = last;
    }
    return p;
}
#endif

// An output.txt that was opened but is not to be written: closed as it is.
int refuse(int fd, const problem& why, problems& found)
{
    found.push_back(why);
    closefile(fd);
    return -1;
}

}  // namespace

// output.txt opened for writing and emptied, once it is known not to be
// input.txt: neither the file read as input.txt nor the one that stands
// under that name now.  Nothing is emptied before that is known, so that
// no link swapped in at any moment can lead the table into input.txt.
int openoutput(const fileid& input, problems& found)
{
    errno = 0;
    int fd = openexisting();
    bool leadstoinput = false;
    bool made = false;  // new: it cannot be input.txt
    if (fd < 0 && errno == ENOENT) {
        fd = createoutput(leadstoinput);
        made = fd >= 0;
    }
    if (leadstoinput) {
        problem p = outputfailure(message::linktoinput, 0);
        p.typed = linktarget(outputname);
        found.push_back(p);
        return -1;
    }
    if (fd < 0) {
        found.push_back(cannotwrite(errno));
        return -1;
    }
    // A file that cannot be told apart from input.txt is not written.
    errno = 0;
    fileid opened = identity(fd);
    int error = errno != 0 ? errno : EIO;
    if (!opened.known && ondisk(fd))
        return refuse(fd, outputfailure(message::cannotopenoutput, error), found);
    int nameddoubt = 0;
    fileid named = namedinput(nameddoubt);
    // A file this run made is not the one it read, which it holds open so
    // that no new file takes its number; but input.txt may name it now.
    if ((!made && samefile(opened, input)) || samefile(opened, named))
        return refuse(
            fd, outputfailure(linked(fd) ? message::outputisinput : message::outputsameasinput, 0),
            found);
    // In doubt, any file that was there could be input.txt under another
    // name: a link, a second name, a mount, a chain longer than the system
    // follows, a path through /proc.  Only a new one is surely not.
    int doubt = inputdoubt != 0 ? inputdoubt : nameddoubt;
    if (doubt != 0 && !made && ondisk(fd))
        return refuse(fd, outputfailure(message::outputindoubt, doubt), found);
    errno = 0;
    if (emptyfile(fd) != 0)
        return refuse(fd, outputfailure(message::cannotopenoutput, errno != 0 ? errno : EIO),
                      found);
    return fd;
}

// Whether standard output is held back, as input.txt or in doubt; the
// problem that says so is then found.
bool heldback(message isinput, message indoubt, problems& found)
{
    if (stdoutisinput)
        found.push_back(outputfailure(isinput, 0));
    else if (stdoutdoubt != 0)
        found.push_back(outputfailure(indoubt, stdoutdoubt));
    return standardoutput.withheld;
}
