// exchange A B: swaps the two names in one step, again and again, until it
// is killed, so that a program that opens A at any moment may meet either
// file under that name.
#include <cstdio>

#include <fcntl.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: exchange A B\n", stderr);
        return 2;
    }
    for (;;) {
        if (renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE) != 0) {
            std::perror("exchange");
            return 1;
        }
    }
}
