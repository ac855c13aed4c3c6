// Totals and averages.  The divisor is always five: entries the input did
// not reach count as zeros.  Every sum starts from +0.0 and adds in a fixed
// order, so the results are the same on every platform.
#include "gradetable.h"

void calculate(table& grades)
{
    double sums[columns] = {};
    for (int r = 0; r < entries; ++r) {
        double total = 0.0;
        for (int k = 1; k < fields; ++k) {
            total += grades[r][k];
            sums[k] += grades[r][k];
        }
        grades[r][columns - 1] = total;
    }
    grades[entries][0] = 0.0;
    double averages = 0.0;
    for (int k = 1; k < fields; ++k) {
        grades[entries][k] = sums[k] / static_cast<double>(entries);
        averages += grades[entries][k];
    }
    grades[entries][columns - 1] = averages;
}
