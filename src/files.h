// Files as the system knows them (files.cpp): below the reader, the guard
// and the diagnosis, and calling none of them.
#ifndef GRADETABLE_FILES_H
#define GRADETABLE_FILES_H

#include <cstddef>
#include <cstdio>
#include <string>

// A file as the system knows it, whatever name reached it: the device and
// the inode, or on Windows the volume and the file index.
struct fileid {
    unsigned long long device = 0;
    unsigned long long index = 0;
    bool known = false;
};

// The file behind a descriptor, or behind a name through every link; not
// known when the system will not say, and then errno says why.  Whether
// two are the same file; and where a symbolic link leads, as it was
// written (empty for anything else, and on Windows), from the working
// folder or from a folder held open.
fileid identity(int fd);
fileid identity(const char* name);
bool samefile(const fileid& a, const fileid& b);
std::string linktarget(const char* name);
#ifndef _WIN32
std::string linktarget(int folder, const char* name);
#endif
int filenumber(std::FILE* file);

// The errno of a read from file that failed.  A WASI host refuses to read
// a folder as it refuses what the module may not touch (ENOTCAPABLE): a
// folder is EISDIR there too, as on Linux.
int readfailure(std::FILE* file);

// How many of the size bytes at data are text: Windows programs take a
// Ctrl-Z as the end of a text file, and so do the reader and the diagnosis
// there, whatever the C library.  Elsewhere every byte is.
std::size_t textbytes(const unsigned char* data, std::size_t size);

// The character a byte that is no UTF-8 stands for in the system's ANSI
// code page, as Notepad shows text saved as ANSI: on Windows, where that
// code page has a character a byte.  0 where there is none, and elsewhere.
char32_t ansicharacter(unsigned char byte);

// What a failure's errno says, in the system's words: on WASI, in those
// of the GNU C library, so that a message reads the same there as on Linux.
const char* errortext(int error);

// Where the markers, the table and the messages go: a descriptor written
// directly, so that every byte is known to have gone out or not.  A full
// non-blocking one is waited for; the first failure ends all writing to
// it.
struct output {
    int fd;
    int error = 0;          // errno of the first failed write
    bool withheld = false;  // it is input.txt: nothing is written to it
    int marks = 0;          // markers made and not yet written
};

// Writes all of text, or notes the first failure in out; false once it has
// failed.  A withheld output takes nothing, and fails nothing.
bool put(output& out, const char* text, std::size_t size);

#ifdef _WIN32
// Windows names files, gives arguments and writes to a console in UTF-16;
// the program's texts are UTF-8.  An empty text, or one that cannot be
// turned, gives an empty one.
std::string utf8(const wchar_t* text);
std::wstring wide(const char* text);
#endif

#endif
