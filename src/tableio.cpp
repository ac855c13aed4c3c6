// The table as text: reading the entries from "input.txt" with the rules of
// formatted extraction of a double (operator>> in the classic locale), and
// writing the finished table in the default floating-point notation.
#include "gradetable.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int none = -1;         // what peekbyte gives when no byte is left
constexpr int numberwidth = 16;  // room for "-1.79769e+308", the longest value text

// Lines and columns count from 1; columns count bytes.
struct place {
    long long line;
    long long column;
};

enum class outcome { stored, atend, skipped, nonumber, toolarge, unreadable };

// The reader keeps its own buffer so that it can look one byte ahead and
// knows the line and column of every byte it takes.
struct reader {
    std::FILE* file;
    unsigned char buffer[4096];
    std::size_t next;
    std::size_t end;
    bool ended;         // the end of the file, or a read error, was met
    bool failed;        // an extraction failed, so every later one fails at once
    int readerror;      // errno of a failed read, or 0
    place at;           // of the next byte
    place tokenat;      // where the text of the last extraction starts
    std::string token;  // that text, as far as the extraction took it
};

// What readentries saw, for the report.
struct findings {
    int numbers = 0;  // stored in the entry rows before reading stopped
    outcome stop = outcome::atend;
    place stopat{};  // the text that stopped reading, and what it stored
    std::string stoptext;
    double stopvalue = 0;
    place endat{};         // just after the last number stored
    bool surplus = false;  // something follows the fifth entry
    place surplusat{};
};

int peekbyte(reader& in)
{
    if (in.next == in.end && !in.ended) {
        errno = 0;
        in.end = std::fread(in.buffer, 1, sizeof in.buffer, in.file);
        in.next = 0;
        if (in.end == 0) {
            in.ended = true;
            if (std::ferror(in.file) != 0)
                in.readerror = errno != 0 ? errno : EIO;
        }
    }
    return in.next < in.end ? in.buffer[in.next] : none;
}

// Only after peekbyte has shown that there is a byte.
void takebyte(reader& in)
{
    if (in.buffer[in.next++] == '\n') {
        ++in.at.line;
        in.at.column = 1;
    } else {
        ++in.at.column;
    }
}

void keepbyte(reader& in, std::string& text)
{
    text += static_cast<char>(in.buffer[in.next]);
    takebyte(in);
}

// White space of the classic locale, whatever the C library's locale says.
bool isspacebyte(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Editors on Windows begin a UTF-8 file with a byte order mark; it is not
// content.  The first fread fills the buffer unless the file is shorter.
void skipbyteordermark(reader& in)
{
    static const unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    if (peekbyte(in) != none && in.end >= sizeof mark &&
        std::memcmp(in.buffer, mark, sizeof mark) == 0)
        in.next = sizeof mark;
}

// Takes what formatted extraction takes as a number: a sign, digits with at
// most one point, then an exponent once a digit has been seen.  The text may
// still not be a number ("-", ".", "1e"); strtod decides.
void scannumber(reader& in, std::string& text)
{
    int c = peekbyte(in);
    if (c == '+' || c == '-') {
        keepbyte(in, text);
        c = peekbyte(in);
    }
    bool digits = false;
    bool point = false;
    bool exponent = false;
    while (c != none) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && digits && !exponent) {
            exponent = true;
            keepbyte(in, text);
            c = peekbyte(in);
            if (c != '+' && c != '-')
                continue;
        } else {
            break;
        }
        keepbyte(in, text);
        c = peekbyte(in);
    }
}

// The rest of a word that is not a number, for the message: enough to
// quote it, never the rest of the file.
void scanword(reader& in, std::string& text, std::size_t longest)
{
    int c;
    while (text.size() <= longest && (c = peekbyte(in)) != none && !isspacebyte(c))
        keepbyte(in, text);
}

constexpr std::size_t longestquote = 24;

// One formatted extraction into cell, which holds 0: on failure the cell
// keeps 0, except that a number too large keeps the largest double, and
// the reader fails.  strtod runs in the "C" locale: the program never
// changes it.
outcome extract(reader& in, double& cell)
{
    if (in.failed || in.ended) {
        in.failed = true;
        return outcome::skipped;
    }
    int c;
    while ((c = peekbyte(in)) != none && isspacebyte(c))
        takebyte(in);
    in.tokenat = in.at;
    in.token.clear();
    if (c == none) {
        in.failed = true;
        return in.readerror != 0 ? outcome::unreadable : outcome::atend;
    }
    scannumber(in, in.token);
    if (in.readerror != 0) {
        in.failed = true;
        return outcome::unreadable;
    }
    const char* text = in.token.c_str();
    char* last = nullptr;
    double value = std::strtod(text, &last);
    if (last == text || *last != '\0') {
        in.failed = true;
        scanword(in, in.token, longestquote);
        return outcome::nonumber;
    }
    if (std::isinf(value)) {
        cell = std::copysign(std::numeric_limits<double>::max(), value);
        in.failed = true;
        return outcome::toolarge;
    }
    cell = value;
    return outcome::stored;
}

// Nothing can be read once an extraction has failed or met the end: this is
// the look-ahead that decides whether another pass runs.
bool morebytes(reader& in)
{
    return !in.failed && !in.ended && peekbyte(in) != none;
}

void note(findings& seen, const reader& in, int row, outcome got, double cell)
{
    if (row == summaryrow) {
        if (!seen.surplus &&
            (got == outcome::stored || got == outcome::nonumber || got == outcome::toolarge)) {
            seen.surplus = true;
            seen.surplusat = in.tokenat;
        }
        return;
    }
    if (got == outcome::stored) {
        ++seen.numbers;
        seen.endat = in.at;
    } else if (got != outcome::skipped) {
        seen.stop = got;
        seen.stopat = in.tokenat;
        seen.stoptext = in.token;
        seen.stopvalue = cell;
    }
}

// The default floating-point notation of formatted output: %g with six
// significant digits, "." for the decimal point in every locale.
char* putnumber(char* first, char* last, double value)
{
    return std::to_chars(first, last, value, std::chars_format::general, 6).ptr;
}

std::string position(place at)
{
    return "input.txt:" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": ";
}

std::string quoted(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < longestquote; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    if (text.size() > longestquote)
        out += "...";
    return out + "'";
}

std::string reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

void report(const findings& seen, const reader& in, problems& found)
{
    auto add = [&found](std::string text) { found.push_back({1, std::move(text)}); };
    if (in.readerror != 0) {
        add("input.txt: read error: " + reason(in.readerror) +
            "; reading stopped there and the rest counts as 0");
        return;
    }
    switch (seen.stop) {
    case outcome::nonumber:
        add(position(seen.stopat) + quoted(seen.stoptext) +
            " is not a number; reading stopped there and the rest counts as 0");
        return;
    case outcome::toolarge:
        add(position(seen.stopat) + quoted(seen.stoptext) + " is out of range; it counts as " +
            numbertext(seen.stopvalue) + ", reading stopped there and the rest counts as 0");
        return;
    default:
        break;
    }
    int begun = (seen.numbers + fields - 1) / fields;
    if (seen.numbers % fields != 0)
        add(position(seen.endat) + "the file ends inside entry " + std::to_string(begun) +
            ", after " + std::to_string(seen.numbers % fields) + " of its " +
            std::to_string(fields) + " numbers; the missing numbers count as 0");
    if (begun == 0)
        add("input.txt: no entries; every number counts as 0");
    else if (begun < entries)
        add("input.txt: only " + std::to_string(begun) + " of " + std::to_string(entries) +
            " entries; the missing entries count as 0 in the averages");
    if (seen.surplus)
        add(position(seen.surplusat) +
            "more than five entries; everything after the fifth is ignored");
}

}  // namespace

void readentries(std::FILE* infile, std::FILE* markers, table& grades, problems& found)
{
    reader in{};
    in.file = infile;
    in.at = {1, 1};
    findings seen;
    skipbyteordermark(in);
    // A pass starts whenever any byte is left, even only white space, as
    // the look-ahead of formatted input does; the summary row takes a sixth
    // entry, which the calculation overwrites, and there reading ends.
    for (int row = 0; row < rows && morebytes(in); ++row) {
        for (int column = 0; column < fields; ++column) {
            outcome got = extract(in, grades[row][column]);
            note(seen, in, row, got, grades[row][column]);
        }
        std::fputc('X', markers);
    }
    report(seen, in, found);
}

void readfile(table& grades, problems& found)
{
    std::fputc('X', stdout);
    errno = 0;
    std::FILE* infile = std::fopen("input.txt", "r");
    if (infile == nullptr) {
        found.push_back(
            {1, "input.txt: cannot open: " + reason(errno) + "; every number counts as 0"});
        return;
    }
    readentries(infile, stdout, grades, found);
    std::fclose(infile);
}

std::string numbertext(double value)
{
    char text[numberwidth];
    return {text, putnumber(text, text + sizeof text, value)};
}

// Six values, each followed by a blank, then a line break and a flush.
int writetable(const table& grades, std::FILE* out)
{
    int error = 0;
    for (const auto& row : grades) {
        char line[columns * (numberwidth + 1) + 1];
        char* end = line;
        for (double value : row) {
            end = putnumber(end, end + numberwidth, value);
            *end++ = ' ';
        }
        *end++ = '\n';
        auto length = static_cast<std::size_t>(end - line);
        errno = 0;
        bool written = std::fwrite(line, 1, length, out) == length && std::fflush(out) == 0;
        if (!written && error == 0)
            error = errno != 0 ? errno : EIO;
    }
    if (error == 0 && std::ferror(out) != 0)
        error = EIO;
    return error;
}

void display(const table& grades, problems& found)
{
    int error = writetable(grades, stdout);
    if (error != 0)
        found.push_back({2, "standard output: write error: " + reason(error) +
                                "; the table could not be shown"});
}

void writefile(const table& grades, problems& found)
{
    errno = 0;
    std::FILE* outfile = std::fopen("output.txt", "w");
    if (outfile == nullptr) {
        found.push_back(
            {2, "output.txt: cannot create: " + reason(errno) + "; the table was not saved"});
        return;
    }
    int error = writetable(grades, outfile);
    errno = 0;
    if (std::fclose(outfile) != 0 && error == 0)
        found.push_back({2, "output.txt: cannot close: " + reason(errno != 0 ? errno : EIO) +
                                "; the table may not be saved in full"});
    else if (error != 0)
        found.push_back(
            {2, "output.txt: write error: " + reason(error) + "; the table was not saved"});
}
