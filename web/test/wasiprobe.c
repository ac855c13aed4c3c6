/* The file calls that gradetable makes, and the POSIX rules it relies on,
 * tried in the current folder, which holds input.txt and output.txt: each
 * line says what one call gave.  Run under Node's WASI and under the page's
 * own (web/wasi.js), the two must give the same lines. */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wasi/api.h>

/* The message is appended only for a negative result, and errno must still be the one the probed
   call left. So each failing call is reported before another call can overwrite it. */
static void say(const char *what, long result)
{
    fprintf(stderr, "%s: %ld%s%s\n", what, result, result < 0 ? " " : "",
            result < 0 ? strerror(errno) : "");
}

/* Asks through the descriptor, not a name, so it still answers once the file has been unlinked. A
   failed fstat gives -1 and leaves errno for say. */
static long sizeof_fd(int fd)
{
    struct stat info;
    return fstat(fd, &info) == 0 ? (long)info.st_size : -1;
}

/* qsort hands over pointers to the array's elements, which are themselves char pointers, hence the
   extra dereference. */
static int byname(const void *a, const void *b)
{
    return strcmp(*(char *const *)a, *(char *const *)b);
}

int main(void)
{
    /* A WASI module starts in "/"; its host names the folder in PWD. */
    if (getenv("PWD") != NULL && chdir(getenv("PWD")) != 0)
        return 1;
    char byte[4];
    int in = open("input.txt", O_RDONLY);
    say("open input.txt to read", in >= 0 ? 0 : -1);
    say("read 4 bytes of it", read(in, byte, 4));
    say("write to it, opened to read", write(in, "ZZ", 2));
    /* The offset is reduced to 0 or -1, so the line does not vary with the length of input.txt. */
    say("seek to its end", lseek(in, 0, SEEK_END) > 0 ? 0 : -1);
    say("read at its end", read(in, byte, 4));
    say("seek before its start", lseek(in, -1, SEEK_SET));
    say("create output.txt, which is there", open("output.txt", O_WRONLY | O_CREAT | O_EXCL, 0666));
    say("create input.txt/ as a folder's name", open("input.txt/", O_WRONLY | O_CREAT, 0666));
    struct stat info;
    say("stat input.txt/", stat("input.txt/", &info));
    say("stat a name that is not there", stat("absent.txt", &info));
    say("open .. to write", open("..", O_WRONLY | O_CREAT, 0666));
    say("open . to write", open(".", O_WRONLY));
    say("stat ..", stat("..", &info));
    say("remove ..", unlink(".."));
    say("remove input.txt/", unlink("input.txt/"));
    say("remove a folder that is not there", rmdir("absent"));
    say("remove input.txt as a folder", rmdir("input.txt"));
    say("read-only input.txt's access mode", fcntl(in, F_GETFL) & O_ACCMODE);
    int dot = open(".", O_RDONLY | O_DIRECTORY);
    say("seek in the folder", lseek(dot, 0, SEEK_SET));
    close(dot);

    /* This descriptor stays open past the unlink below, to show that a removed file lives on until
       it is closed. */
    int made = open("made.txt", O_WRONLY | O_CREAT | O_EXCL, 0666);
    say("create made.txt", made >= 0 ? 0 : -1);
    say("write 3 bytes to it", write(made, "abc", 3));
    say("read from it, opened to write", read(made, byte, 1));
    say("its size", sizeof_fd(made));
    say("remove made.txt", unlink("made.txt"));
    say("its size, removed and open", sizeof_fd(made));
    say("its links, removed and open", fstat(made, &info) == 0 ? (long)info.st_nlink : -1);
    say("write-only made.txt's access mode", fcntl(made, F_GETFL) & O_ACCMODE);
    say("make it a size no file has", ftruncate(made, -1));
    say("write to it, removed", write(made, "de", 2));
    /* O_EXCL can succeed here only if the unlink freed the name, though the old file is still
       open. The two must stay separate: the removed one grows from 3 to 5 to 6 bytes while the new
       one stays at 0. */
    int again = open("made.txt", O_WRONLY | O_CREAT | O_EXCL, 0666);
    say("create made.txt again", again >= 0 ? 0 : -1);
    say("write to the removed one", write(made, "f", 1));
    say("the new one's size", sizeof_fd(again));
    say("empty the new one", ftruncate(again, 0));
    close(made);
    /* POSIX hands out the lowest free number. made took the lowest one when it was opened and
       nothing below it has been closed since, so the comparison gives 1. */
    int lowest = open("input.txt", O_RDONLY);
    say("a descriptor opened after closing one is the one closed", lowest == made);
    close(lowest);
    close(again);
    say("remove made.txt", unlink("made.txt"));

    int listed = open(".", O_RDONLY | O_DIRECTORY);
    __wasi_size_t used = 0;
    char entries[256];
    say("list the folder from past its end",
        __wasi_fd_readdir(listed, (uint8_t *)entries, sizeof entries, (__wasi_dircookie_t)1 << 63, &used) == 0
            ? (long)used : -1);
    close(listed);

    DIR *folder = opendir(".");
    char *names[16];
    int count = 0;
    /* The count is tested before readdir, so names never overflows. Each name is copied because a
       later readdir or closedir may reuse the entry's storage. */
    for (struct dirent *entry; folder != NULL && count < 16 && (entry = readdir(folder)) != NULL;)
        names[count++] = strdup(entry->d_name);
    if (folder != NULL)
        closedir(folder);
    /* Directory order is up to the host, so the names are sorted to make the lines comparable. */
    qsort(names, (size_t)count, sizeof names[0], byname);
    for (int i = 0; i < count; ++i)
        fprintf(stderr, "in the folder: %s\n", names[i]);

    int out = open("output.txt", O_WRONLY | O_TRUNC);
    say("open output.txt to write and empty it", out >= 0 ? 0 : -1);
    say("its size", sizeof_fd(out));
    say("write to it", write(out, "table\n", 6));
    say("close it", close(out));
    say("close it again", close(out));
    /* Reports go to stderr, so they still appear after descriptor 1 is closed. */
    say("close standard output", close(1));
    say("write to standard output, closed", write(1, "x", 1));
    return 0;
}
