// Files as the system knows them, whatever name reaches them: the
// identity of the file behind a descriptor or a name, where a symbolic
// link leads, and writing all of a text to a descriptor.  On Windows, the
// turning of the program's UTF-8 texts into the system's UTF-16 and back.
// What the reader, the guard and the diagnosis all use, and which calls
// none of them.
#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
int writesome(int fd, const char* text, std::size_t size)
{
    return _write(fd, text, static_cast<unsigned>(size));
}

bool waitforroom(int)
{
    return false;
}
#else
ssize_t writesome(int fd, const char* text, std::size_t size)
{
    return write(fd, text, size);
}

bool waitforroom(int fd)
{
    pollfd wanted{fd, POLLOUT, 0};
    return poll(&wanted, 1, -1) >= 0 || errno == EINTR;
}
#endif

}  // namespace

#ifdef __wasi__
// WASI's C library words these failures otherwise than the GNU C
// library does; Linux's words are the ones the manual and the guide show.
struct errorwords {
    int error;
    const char* text;
};

constexpr errorwords gnuwords[] = {
    {EADDRINUSE, "Address already in use"},
    {EADDRNOTAVAIL, "Cannot assign requested address"},
    {EBUSY, "Device or resource busy"},
    {ECHILD, "No child processes"},
    {ECONNABORTED, "Software caused connection abort"},
    {EDEADLK, "Resource deadlock avoided"},
    {EDOM, "Numerical argument out of domain"},
    {EDQUOT, "Disk quota exceeded"},
    {EHOSTUNREACH, "No route to host"},
    {EILSEQ, "Invalid or incomplete multibyte or wide character"},
    {EINPROGRESS, "Operation now in progress"},
    {EIO, "Input/output error"},
    {EISCONN, "Transport endpoint is already connected"},
    {ELOOP, "Too many levels of symbolic links"},
    {EMFILE, "Too many open files"},
    {EMSGSIZE, "Message too long"},
    {ENAMETOOLONG, "File name too long"},
    {ENETRESET, "Network dropped connection on reset"},
    {ENETUNREACH, "Network is unreachable"},
    {ENOMEM, "Cannot allocate memory"},
    {ENOTCONN, "Transport endpoint is not connected"},
    {ENOTSOCK, "Socket operation on non-socket"},
    {ENOTSUP, "Operation not supported"},
    {ENOTTY, "Inappropriate ioctl for device"},
    {EOVERFLOW, "Value too large for defined data type"},
    {EOWNERDEAD, "Owner died"},
    {ERANGE, "Numerical result out of range"},
    {ESPIPE, "Illegal seek"},
    {ETIMEDOUT, "Connection timed out"},
    {EXDEV, "Invalid cross-device link"},
};

const char* errortext(int error)
{
    const errorwords* found =
        std::find_if(std::begin(gnuwords), std::end(gnuwords),
                     [error](const errorwords& w) { return w.error == error; });
    return found != std::end(gnuwords) ? found->text : std::strerror(error);
}
#else
const char* errortext(int error)
{
    return std::strerror(error);
}
#endif

bool put(output& out, const char* text, std::size_t size)
{
    while (out.error == 0 && !out.withheld && size > 0) {
        errno = 0;
        auto written = writesome(out.fd, text, size);
        if (written > 0) {
            text += written;
            size -= static_cast<std::size_t>(written);
            continue;
        }
        bool full = errno == EAGAIN || errno == EWOULDBLOCK;
        bool again = written < 0 && (errno == EINTR || (full && waitforroom(out.fd)));
        if (!again)
            out.error = errno != 0 ? errno : EIO;
    }
    return out.error == 0;
}

int readfailure(std::FILE* file)
{
    int error = errno != 0 ? errno : EIO;
#ifdef __wasi__
    struct stat info {};
    if (error == ENOTCAPABLE && fstat(filenumber(file), &info) == 0 && S_ISDIR(info.st_mode))
        return EISDIR;
#else
    (void)file;
#endif
    return error;
}

#ifdef _WIN32
std::size_t textbytes(const unsigned char* data, std::size_t size)
{
    const void* mark = std::memchr(data, 0x1a, size);
    return mark != nullptr
               ? static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - data)
               : size;
}
#else
std::size_t textbytes(const unsigned char* /*data*/, std::size_t size)
{
    return size;
}
#endif

#ifdef _WIN32
int filenumber(std::FILE* file)
{
    return _fileno(file);
}
#else
int filenumber(std::FILE* file)
{
    return fileno(file);
}
#endif

namespace {

#ifdef _WIN32
// As the C library maps the system's errors for its own calls, so that a
// reason reads as the one that opening the same name gives; what it does
// not name is an invalid argument.
int errnoof(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
        return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EINVAL;
    }
}

fileid identity(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (file == INVALID_HANDLE_VALUE)
        return {};
    if (GetFileInformationByHandle(file, &info) == 0) {
        errno = errnoof(GetLastError());
        return {};
    }
    return {info.dwVolumeSerialNumber,
            static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow, true};
}

// A file or a folder, opened for its identity alone.
fileid identity(const wchar_t* name)
{
    HANDLE file = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = errnoof(GetLastError());
        return {};
    }
    fileid id = identity(file);
    CloseHandle(file);
    return id;
}

#else
fileid identity(const struct stat& info)
{
    return {static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino), true};
}
#endif

}  // namespace

#ifdef _WIN32
fileid identity(int fd)
{
    return identity(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));  // which sets EBADF
}
#else
fileid identity(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 ? identity(info) : fileid{};
}
#endif

#ifndef _WIN32
// The link's text is read into the string itself, not onto the stack.
std::string linktarget(int folder, const char* name)
{
    std::string to(4096, '\0');
    auto length = readlinkat(folder, name, to.data(), to.size());
    to.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return to;
}
#endif

#ifdef _WIN32
fileid identity(const char* name)
{
    return identity(wide(name).c_str());
}

std::string linktarget(const char*)
{
    return "";
}
#else
fileid identity(const char* name)
{
    struct stat info {};
    return stat(name, &info) == 0 ? identity(info) : fileid{};
}

std::string linktarget(const char* name)
{
    return linktarget(AT_FDCWD, name);
}
#endif

bool samefile(const fileid& a, const fileid& b)
{
    return a.known && b.known && a.device == b.device && a.index == b.index;
}

char32_t ansicharacter(unsigned char byte)
{
#ifdef _WIN32
    CPINFO info;
    if (GetCPInfo(CP_ACP, &info) == 0 || info.MaxCharSize != 1)
        return 0;
    char text = static_cast<char>(byte);
    wchar_t unit = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &text, 1, &unit, 1) != 1)
        return 0;
    return unit;
#else
    (void)byte;
    return 0;
#endif
}

#ifdef _WIN32
std::string utf8(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return "";
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], size, nullptr, nullptr);
    bytes.pop_back();  // the NUL
    return bytes;
}

std::wstring wide(const char* text)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (size <= 1)
        return L"";
    std::wstring units(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &units[0], size);
    units.pop_back();  // the NUL
    return units;
}
#endif
