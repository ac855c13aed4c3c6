// closedpipe [-2] PROGRAM: runs PROGRAM with its standard output (with -2,
// its standard error) on a pipe whose read end is already closed, with
// SIGPIPE at its default, and exits with PROGRAM's exit status (128 + the
// signal if a signal ended it).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    int stream = STDOUT_FILENO;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "-2") == 0) {
        stream = STDERR_FILENO;
        first = 2;
    }
    if (argc <= first) {
        std::fputs("usage: closedpipe [-2] program [argument ...]\n", stderr);
        return 125;
    }
    int ends[2];
    if (pipe(ends) != 0) {
        std::perror("closedpipe: pipe");
        return 125;
    }
    close(ends[0]);
    pid_t child = fork();
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        dup2(ends[1], stream);
        close(ends[1]);
        execvp(argv[first], argv + first);
        std::perror("closedpipe: exec");
        _exit(126);
    }
    close(ends[1]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        std::perror("closedpipe");
        return 125;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
