/* A peer: the same job in C with stdio, as a first program would do it.
 * Reads five entries of five numbers from input.txt with fscanf, and
 * writes the table with totals and a row of averages to standard output
 * and to output.txt with printf's %g.  No checks: only its cost counts.
 */
#include <stdio.h>

enum { entries = 5, fields = 5 };

static void put(FILE* out, double table[entries + 1][fields + 1])
{
    for (int r = 0; r <= entries; ++r) {
        for (int k = 0; k <= fields; ++k)
            fprintf(out, "%g ", table[r][k]);
        fputc('\n', out);
    }
}

int main(void)
{
    double table[entries + 1][fields + 1] = {{0}};
    FILE* in = fopen("input.txt", "r");
    for (int r = 0; in != NULL && r < entries; ++r)
        for (int k = 0; k < fields; ++k)
            if (fscanf(in, "%lf", &table[r][k]) != 1)
                r = entries;
    for (int r = 0; r < entries; ++r)
        for (int k = 1; k < fields; ++k) {
            table[r][fields] += table[r][k];
            table[entries][k] += table[r][k];
        }
    for (int k = 1; k < fields; ++k) {
        table[entries][k] /= entries;
        table[entries][fields] += table[entries][k];
    }
    put(stdout, table);
    FILE* out = fopen("output.txt", "w");
    if (out != NULL) {
        put(out, table);
        fclose(out);
    }
    return 0;
}
