/* The user-space instructions of a whole run, counted on the processor
 * itself: the command is single-stepped under ptrace from its first
 * instruction (the dynamic loader's, or its own when static) to its exit.
 * callgrind counts the same run on a processor it presents, and loads a
 * library of its own into a dynamic program; this count has neither.
 *
 *   steps CMD ARG...
 *
 * Prints the count on standard error, after anything the command writes
 * there, so that its output can be thrown away.
 */
#include <signal.h>
#include <stdio.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: steps CMD ARG...\n");
        return 2;
    }
    pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, NULL, NULL);
        execvp(argv[1], &argv[1]);
        _exit(127);
    }
    int status;
    /* The first stop is the exec's, before the first instruction. */
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        fprintf(stderr, "steps: %s did not start\n", argv[1]);
        return 1;
    }
    long long steps = 0;
    int pass = 0;  /* a signal the command was sent, delivered on the next step */
    for (;;) {
        if (ptrace(PTRACE_SINGLESTEP, child, NULL, (void*)(long)pass) != 0 ||
            waitpid(child, &status, 0) != child) {
            perror("steps");
            return 1;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        pass = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
        if (pass == 0)
            ++steps;
    }
    fprintf(stderr, "%lld\n", steps);
    return 0;
}
