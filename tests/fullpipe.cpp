// fullpipe [-2] PROGRAM: runs PROGRAM with its standard output (with -2,
// standard error too, as 2>&1 puts it) on a non-blocking pipe that is
// already full, and only starts to empty it a moment later,
// so that PROGRAM's writes first fail with EAGAIN.  Copies what PROGRAM
// wrote to its own standard output and exits with PROGRAM's exit status
// (128 + the signal if a signal ended it).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    bool both = argc > 1 && std::string(argv[1]) == "-2";
    if (both) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fputs("usage: fullpipe [-2] program [argument ...]\n", stderr);
        return 125;
    }
    int ends[2];
    if (pipe(ends) != 0 || fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) {
        std::perror("fullpipe: pipe");
        return 125;
    }
    static const char filler[4096] = {};
    std::size_t filled = 0;
    for (ssize_t n; (n = write(ends[1], filler, sizeof filler)) > 0 || errno == EINTR;)
        filled += n > 0 ? static_cast<std::size_t>(n) : 0;
    for (ssize_t n; (n = write(ends[1], filler, 1)) > 0 || errno == EINTR;)
        filled += n > 0 ? static_cast<std::size_t>(n) : 0;
    pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        if (both)
            dup2(ends[1], STDERR_FILENO);
        close(ends[0]);
        close(ends[1]);
        execvp(argv[1], argv + 1);
        std::perror("fullpipe: exec");
        _exit(126);
    }
    close(ends[1]);
    timespec pause{0, 200L * 1000 * 1000};
    nanosleep(&pause, nullptr);
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            got.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    std::fwrite(got.data() + std::min(filled, got.size()), 1,
                got.size() - std::min(filled, got.size()), stdout);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        std::perror("fullpipe");
        return 125;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
