// Feeds arbitrary bytes to the reader as the content of "input.txt" and
// holds it to the replay of formatted extraction: the same cells, bit for
// bit, the same number of passes, and a report exactly when the input is
// not clean; and each value written as printf's %.6g writes it.  The
// sanitizers catch any stray store or undefined behaviour.
#include "cells.h"
#include "gradetable.h"
#include "number.h"
#include "replay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void fault(const std::string& what, const std::string& input)
{
    std::fprintf(stderr, "reader fault: %s\ninput (%zu bytes): %s\n", what.c_str(), input.size(),
                 input.c_str());
    std::abort();
}

// Whether a message is one line of printable, valid UTF-8: no control, no
// character that reorders or hides text, nothing that is not UTF-8.
// Written apart from the program's own escaping.
bool printableline(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80         ? 1
                             : (c >> 5) == 6  ? 2
                             : (c >> 4) == 14 ? 3
                             : (c >> 3) == 30 ? 4
                                              : 0;
        if (length == 0 || i + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? c : c & (0xffU >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3fU);
        }
        const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (length > 1 && code < shortest[length])
            return false;
        bool control = code < 0x20 || (code >= 0x7f && code < 0xa0);
        bool hiding = (code >= 0x200b && code <= 0x200f) || (code >= 0x2028 && code <= 0x202e) ||
                      (code >= 0x2066 && code <= 0x2069) || code == 0xfeff;
        if (control || hiding || (code >= 0xd800 && code < 0xe000) || code > 0x10ffff)
            return false;
        i += length;
    }
    return true;
}

// The markers go to a pipe, which holds the few a run writes; made once.
const int* markerpipe()
{
    static int ends[2] = {-1, -1};
    if (ends[0] < 0 && (pipe(ends) != 0 || fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0))
        std::abort();
    return ends;
}

std::string drain(int fd)
{
    std::string text;
    char buffer[64];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

}  // namespace

// libFuzzer's own mutation, and the two entry points it calls.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxsize);
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxsize, unsigned int seed);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Plain mutation seldom makes the runs of hundreds of digits that take a
// number past the digits the reader keeps; one mutation in four makes one,
// repeating a digit of the input or a random one, and half of those add an
// exponent about as long as the run, which brings the value back into range.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxsize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (size == 0 || size >= maxsize || random() % 4 != 0)
        return LLVMFuzzerMutate(data, size, maxsize);
    std::size_t at = random() % size;
    std::size_t count = 1 + random() % std::min<std::size_t>(2000, maxsize - size);
    auto digit = static_cast<std::uint8_t>(
        data[at] >= '0' && data[at] <= '9' ? data[at] : '0' + random() % 10);
    std::string run(count, static_cast<char>(digit));
    if (random() % 2 == 0) {
        run += random() % 2 == 0 ? "e-" : "e";
        run += std::to_string(count + random() % 40 - 20);
        run.resize(std::min(run.size(), maxsize - size));
    }
    std::memmove(data + at + run.size(), data + at, size - at);
    std::copy(run.begin(), run.end(), data + at);
    return size + run.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string content = input;  // fmemopen needs a writable buffer
    std::FILE* infile = fmemopen(content.data(), content.size(), "r");
    if (infile == nullptr)
        fault("cannot open a memory stream", input);

    table grades{};
    problems found;
    output markers{markerpipe()[1]};
    readentries(infile, markers, grades, found);
    std::fclose(infile);
    std::string marked = drain(markerpipe()[0]);

    const replayed want = replay(input);
    if (marked != std::string(static_cast<std::size_t>(want.passes), 'X'))
        fault("markers '" + marked + "', expected " + std::to_string(want.passes), input);
    if (want.passes > rows)
        fault("more than six passes", input);
    // Each cell as the replay stores it, and written as %g with six
    // significant digits writes it.
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            if (!samebits(grades[r][k], want.grades[r][k]))
                fault("cell " + std::to_string(r) + "," + std::to_string(k) + " holds " +
                          numbertext(grades[r][k]) + ", expected " + numbertext(want.grades[r][k]),
                      input);
            char text[32];
            std::snprintf(text, sizeof text, "%.6g", grades[r][k]);
            if (numbertext(grades[r][k]) != text)
                fault("the value " + std::string(text) + " written as " + numbertext(grades[r][k]),
                      input);
        }
    // A clean input may get a note, which calls for no exit status.
    bool reported = std::any_of(found.begin(), found.end(),
                                [](const problem& p) { return p.status == inputproblem; });
    if (reported == want.clean)
        fault(want.clean ? "a clean input was reported: " + messagetext(found.front())
                         : "a faulty input was not reported",
              input);
    for (const problem& p : found) {
        std::string text = messagetext(p);
        if (!printableline(text))
            fault("a message that is not one line of printable UTF-8: " + text, input);
        if ((p.status != inputproblem && p.status != cleanrun) ||
            text.compare(0, 9, "input.txt") != 0 || (want.clean && found.size() > 1))
            fault("unexpected report: " + text, input);
    }
    return 0;
}
