// Totals and averages.  The divisor is always the number of entries: those
// the input did not reach count as zeros.  Every sum starts from +0.0 and
// adds in a fixed order, so the results are the same on every platform.
#include "gradetable.h"

void calculate(table& grades)
{
    double sums[columns] = {};
    for (int r = 0; r < entries; ++r) {
        double total = 0.0;
        for (int k = 1; k < totalcolumn; ++k) {
            total += grades[r][k];
            sums[k] += grades[r][k];
        }
        grades[r][totalcolumn] = total;
    }
    grades[summaryrow][0] = 0.0;
    double averages = 0.0;
    for (int k = 1; k < totalcolumn; ++k) {
        grades[summaryrow][k] = sums[k] / static_cast<double>(entries);
        averages += grades[summaryrow][k];
    }
    grades[summaryrow][totalcolumn] = averages;
}
