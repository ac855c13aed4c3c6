/* The floor: the least a program that prints one line can cost. */
#include <stdio.h>

int main(void)
{
    puts("floor");
    return 0;
}
