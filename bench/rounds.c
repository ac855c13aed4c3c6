/* Wall time of whole runs, in interleaved rounds: each round runs every
 * command once, one after another, so that a change in the machine's load
 * falls on all of them alike, and a ratio taken within a round compares
 * runs made side by side.  The order turns round from one round to the
 * next, so that no command always runs first.
 *
 *   rounds WARMUP ROUNDS DIR STDIN CMD ARG... [-- STDIN CMD ARG...]...
 *
 * Each command runs in DIR with its standard input from STDIN and its
 * output thrown away.  After WARMUP rounds that are not shown, prints one
 * line a round: the microseconds of each command, in the order given.
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { most = 16 };

struct command {
    const char* input;
    char** argv;
};

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static double timed(const struct command* c)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, c->input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double start = now();
    pid_t child;
    int status;
    if (posix_spawnp(&child, c->argv[0], &actions, NULL, c->argv, environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        fprintf(stderr, "rounds: %s did not run\n", c->argv[0]);
        exit(1);
    }
    double took = now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return took;
}

int main(int argc, char** argv)
{
    if (argc < 6) {
        fprintf(stderr, "usage: rounds WARMUP ROUNDS DIR STDIN CMD ARG... [-- STDIN CMD ARG...]...\n");
        return 2;
    }
    int warmup = atoi(argv[1]);
    int rounds = atoi(argv[2]);
    if (chdir(argv[3]) != 0) {
        perror(argv[3]);
        return 1;
    }
    struct command commands[most];
    int count = 0;
    for (int i = 4; i < argc && count < most; ++i) {
        commands[count].input = argv[i++];
        commands[count++].argv = &argv[i];
        while (i < argc && strcmp(argv[i], "--") != 0)
            ++i;
        argv[i] = NULL;  /* argv[argc] is NULL already */
    }
    double took[most];
    for (int round = 0; round < warmup + rounds; ++round) {
        for (int k = 0; k < count; ++k) {
            int which = round % 2 == 0 ? k : count - 1 - k;
            took[which] = timed(&commands[which]);
        }
        if (round < warmup)
            continue;
        for (int k = 0; k < count; ++k)
            printf(k == 0 ? "%.1f" : " %.1f", took[k]);
        putchar('\n');
    }
    return 0;
}
