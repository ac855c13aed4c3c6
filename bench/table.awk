# The whole job in awk: totals, the summary row of averages, the table on
# standard output and in output.txt.
{ for (k = 1; k <= 5; k++) g[NR, k] = $k }
END {
    for (r = 1; r <= 5; r++) {
        total = 0
        for (k = 2; k <= 5; k++) { total += g[r, k]; sum[k] += g[r, k] }
        g[r, 6] = total
    }
    g[6, 1] = 0
    for (k = 2; k <= 5; k++) { g[6, k] = sum[k] / 5; g[6, 6] += g[6, k] }
    for (r = 1; r <= 6; r++) {
        line = ""
        for (k = 1; k <= 6; k++) line = line (g[r, k] + 0) " "
        print line
        print line > "output.txt"
    }
}
