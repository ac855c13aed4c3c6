// input.txt as the reader and the diagnosis meet it on a disk: reads that
// fail, markers written between reads, a file saved again between the
// pass and the diagnosis, a file that cannot be read again, and the
// diagnosis's steps running out.
#include "rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

#ifdef __GLIBC__
// Bytes, then one failed read, then the end: the first fread gets the
// bytes and the error, the next one only the end.  The error must be
// reported with its own reason.
struct failingfile {
    std::string left;
    bool failed;
};

ssize_t readthenfail(void* cookie, char* buffer, std::size_t size)
{
    auto* file = static_cast<failingfile*>(cookie);
    if (file->left.empty() && !file->failed) {
        file->failed = true;
        errno = ENOSPC;
        return -1;
    }
    std::size_t length = file->left.copy(buffer, size);
    file->left.erase(0, length);
    return static_cast<ssize_t>(length);
}

TEST(readerror, keepsTheReasonOfAReadThatReturnedBytes)
{
    failingfile file{"1 90 80 70 60\n2 85", false};
    std::FILE* infile = fopencookie(&file, "r", {readthenfail, nullptr, nullptr, nullptr});
    ASSERT_NE(infile, nullptr);
    table grades{};
    readback got = readopened(infile, grades);
    EXPECT_EQ(got.markers, "XX");
    EXPECT_TRUE(samebits(grades[1][0], 2.0) && samebits(grades[1][1], 0.0));
    ASSERT_EQ(got.found.size(), 2U);
    EXPECT_EQ(messagetext(got.found[0]), "input.txt: read error: No space left on device");
    EXPECT_EQ(placed(got.found[1].kind, got.found[1].line, got.found[1].column),
              placed(message::stopped, 2, 3));
}

// A file that another program saves again after the pass has read it:
// the pass reads before, and each seek, as the diagnosis makes to read
// the file again, finds after.
struct savedfile {
    std::string before;
    std::string after;
    const std::string* now;
    long long offset = 0;
};

ssize_t readsaved(void* cookie, char* buffer, std::size_t size)
{
    auto* file = static_cast<savedfile*>(cookie);
    auto at = static_cast<std::size_t>(file->offset);
    std::size_t length = at < file->now->size() ? file->now->copy(buffer, size, at) : 0;
    file->offset += static_cast<long long>(length);
    return static_cast<ssize_t>(length);
}

int seeksaved(void* cookie, off64_t* position, int whence)
{
    auto* file = static_cast<savedfile*>(cookie);
    file->now = &file->after;
    auto size = static_cast<long long>(file->now->size());
    file->offset = whence == SEEK_SET   ? *position
                   : whence == SEEK_CUR ? file->offset + *position
                                        : size + *position;
    *position = file->offset;
    return 0;
}

// Whatever the pass read that the file no longer holds, the diagnosis says
// that it changed, and quotes nothing of what stands there now.
TEST(readagain, aFileSavedAgainDuringTheRunIsSaidToHaveChanged)
{
    // The example with two of its numbers joined on line 2: 75-65.
    const std::string joinedexample =
        "1 90 80 70 60\n2 85 75-65 55\n3 100 90 80 70\n4 70 60 50 40\n5 95 85 75 65\n";
    const std::string lastentry = example.substr(0, example.size() - 1);  // no final LF
    const struct {
        const char* name;
        std::string before;
        std::string after;
        std::vector<std::string> wanted;
    } changes[] = {
        {"a number where the word was",
         "1 90 x 70 60\n",
         "1 90 80 70 60\n",
         {placed(message::changed, 0, 0), placed(message::stopped, 1, 6)}},
        {"another number stuck to the word",
         "1 8O 80 70 60\n",
         "1 9O 80 70 60\n",
         {placed(message::changed, 0, 0), placed(message::stopped, 1, 4)}},
        {"a number after the entries where a word was",
         example + "zz\n",
         example + "6 1 2 3 4\n",
         {placed(message::changed, 0, 0)}},
        {"nothing stuck to the last number now",
         lastentry + "%\n",
         lastentry + " \n",
         {placed(message::changed, 0, 0)}},
        {"another key that the table rounds",
         "20231234" + example.substr(1),
         "99999999" + example.substr(1),
         {placed(message::changed, 0, 0)}},
        {"numbers no longer joined", joinedexample, example, {placed(message::changed, 0, 0)}},
        {"other numbers joined",
         joinedexample,
         joinedexample.substr(0, 19) + "12-34" + joinedexample.substr(24),
         {placed(message::changed, 0, 0)}},
    };
    for (const auto& c : changes) {
        savedfile file{c.before, c.after, &file.before};
        std::FILE* infile = fopencookie(&file, "r", {readsaved, nullptr, seeksaved, nullptr});
        ASSERT_NE(infile, nullptr);
        table grades{};
        readback got = readopened(infile, grades);
        std::vector<std::string> found(got.found.size());
        std::transform(got.found.begin(), got.found.end(), found.begin(),
                       [](const problem& p) { return placed(p.kind, p.line, p.column); });
        EXPECT_EQ(found, c.wanted) << c.name;
    }
}

// A pass's marker goes out before the reader reads on.  The first entry,
// then blanks past the first block and what a stream keeps beyond it: every
// read after those must find the first pass's marker written.
constexpr long long pastfirstblock = 65536 + 8192;

struct watchedfile {
    std::string left;
    long long offset;             // of the next byte read
    int markers;                  // the descriptor they are written to
    std::vector<long long> seen;  // markers written, at each read past the first block
};

ssize_t readwatched(void* cookie, char* buffer, std::size_t size)
{
    auto* file = static_cast<watchedfile*>(cookie);
    if (file->offset >= pastfirstblock)
        file->seen.push_back(lseek(file->markers, 0, SEEK_END));
    std::size_t length = file->left.copy(buffer, size);
    file->left.erase(0, length);
    file->offset += static_cast<long long>(length);
    return static_cast<ssize_t>(length);
}

TEST(markers, goOutBeforeTheNextRead)
{
    std::FILE* markers = std::tmpfile();
    ASSERT_NE(markers, nullptr);
    std::string rest = example.substr(example.find('\n') + 1);
    watchedfile file{example.substr(0, example.size() - rest.size()) +
                         std::string(pastfirstblock + 1000, ' ') + rest,
                     0,
                     fileno(markers),
                     {}};
    std::FILE* infile = fopencookie(&file, "r", {readwatched, nullptr, nullptr, nullptr});
    ASSERT_NE(infile, nullptr);
    table grades{};
    problems found;
    output marked{fileno(markers)};
    readentries(infile, marked, grades, found);
    std::fclose(infile);
    EXPECT_EQ(contents(markers), "XXXXXX");
    std::fclose(markers);
    ASSERT_FALSE(file.seen.empty());
    for (long long seen : file.seen)
        EXPECT_GE(seen, 1);
}
#endif

#ifndef _WIN32
// A directory opens for reading on POSIX systems and fails at the first read,
// which must not pass for an empty file.
TEST(readerror, isReportedNotTakenForTheEnd)
{
    std::FILE* infile = std::fopen(".", "r");
    ASSERT_NE(infile, nullptr);
    table grades{};
    readback got = readopened(infile, grades);
    EXPECT_EQ(got.markers, "");
    ASSERT_EQ(got.found.size(), 2U);
    EXPECT_EQ(messagetext(got.found[0]), "input.txt: is a folder, not a file: rename or remove it, "
                                         "and save the grades as input.txt");
    EXPECT_EQ(got.found[1].kind, message::nothingread);
}
#endif

// The diagnosis given what the pass kept of one text, and a file that
// holds another now: what it found, by kind and place.
const table nogrades{};

std::vector<std::string> diagnosed(const std::string& now, const reading& pass,
                                   long long steps = -1,  // -1: the program's own
                                   const table& grades = nogrades)
{
    std::FILE* infile = std::tmpfile();
    EXPECT_TRUE(infile != nullptr);
    if (infile == nullptr)
        return {};
    std::fwrite(now.data(), 1, now.size(), infile);
    problems found;
    if (steps < 0)
        diagnose(infile, pass, grades, found);
    else
        diagnosewithin(infile, pass, grades, found, steps);
    std::fclose(infile);
    std::vector<std::string> told(found.size());
    std::transform(found.begin(), found.end(), told.begin(),
                   [](const problem& p) { return placed(p.kind, p.line, p.column); });
    return told;
}

// What the pass keeps where reading stopped at a word after some numbers.
reading stoppedat(spot at, int stored)
{
    reading pass;
    pass.why = stop::word;
    pass.at = at;
    pass.stored = stored;
    for (int i = 0; i < stored; ++i)
        pass.numbers[i] = {at.line, 1 + 2LL * i, 2LL * i};
    return pass;
}

// A file saved again between the pass and the diagnosis no longer holds,
// where reading stopped, what the pass met there: the diagnosis says that
// it changed, and ends, whatever stands there now.
TEST(readagain, aFileChangedSinceThePassIsSaidToHaveChanged)
{
    const struct {
        const char* name;
        std::string now;
        reading pass;
    } changes[] = {
        {"a number where the word was", "1 90 80 70 60\n", stoppedat({1, 6, 5}, 2)},
        {"the word moved to a later line", "1 2 3 4 5\n\n\nx\n", stoppedat({1, 13, 12}, 5)},
        {"blanks where the word was", "1 2         \n", stoppedat({1, 6, 5}, 2)},
        {"shorter than the place", "1\n", stoppedat({1, 6, 5}, 2)},
    };
    for (const auto& c : changes) {
        std::vector<std::string> wanted = {placed(message::changed, 0, 0),
                                           placed(message::stopped, 1, c.pass.at.column)};
        EXPECT_EQ(diagnosed(c.now, c.pass), wanted) << c.name;
    }
}

// However the file is made, the diagnosis ends within its steps, says where
// it stopped looking, and still says where reading stopped.
TEST(readagain, endsWithinItsSteps)
{
    std::string text = "1 90 x 70 60\n";
    for (int line = 0; line < 2000; ++line)
        text += "y 1 2\n";
    reading pass = stoppedat({1, 6, 5}, 2);
    for (const std::string& told : diagnosed(text, pass))
        EXPECT_EQ(told.find(listedtext(message::lookingstopped)), std::string::npos) << told;
    // The steps run out while the lines after the word are laid out.
    std::vector<std::string> cut = diagnosed(text, pass, 6000);
    ASSERT_EQ(cut.size(), 3U);
    EXPECT_EQ(cut[0], placed(message::missinggrade, 1, 6));
    EXPECT_NE(cut[1].find(listedtext(message::lookingstopped)), std::string::npos);
    EXPECT_NE(cut[1].substr(0, 2), "0:");
    EXPECT_EQ(cut[2], placed(message::stopped, 1, 6));
}

// Where the steps run out while numbers joined in one word are read on
// to the stop, the joined word is named still, and so is where looking
// stopped.
TEST(readagain, stepsThatRunOutKeepWhatWasFound)
{
    std::string text = "1 75-65 3 4\n" + std::string(3 << 20, ' ') + "\n1 2 x\n";
    reading pass;
    pass.why = stop::word;
    pass.stored = 7;
    const long long offsets[] = {0, 2, 4, 8, 10};
    for (int i = 0; i < 5; ++i)
        pass.numbers[i] = {1, offsets[i] + 1, offsets[i]};
    auto third = static_cast<long long>(text.size()) - 6;  // "1 2 x"
    pass.numbers[5] = {3, 1, third};
    pass.numbers[6] = {3, 3, third + 2};
    pass.at = {3, 5, third + 4};
    pass.joined = 2;
    pass.lf = true;
    const table grades = {{1, 75, -65, 3, 4}, {1, 2}};
    std::vector<std::string> told = diagnosed(text, pass, 2000000, grades);
    ASSERT_EQ(told.size(), 3U);
    EXPECT_EQ(told[0], placed(message::joined, 1, 3));
    EXPECT_EQ(told[1].substr(0, 2), "2:");
    EXPECT_NE(told[1].find(listedtext(message::lookingstopped)), std::string::npos);
    EXPECT_EQ(told[2], placed(message::stopped, 3, 5));
}

#ifndef _WIN32
// A file that cannot be read again, such as a pipe, is told from what the
// pass kept alone: where reading stopped and the counts, never a word.
TEST(readagain, aPipeIsToldWhatThePassKept)
{
    const std::pair<std::string, std::vector<std::string>> pipecases[] = {
        {"1 90 x 70 60\n", {placed(message::stopped, 1, 6)}},
        {"1 2 3\n", {placed(message::endsinsideentry, 1, 6), placed(message::fewentries, 0, 0)}},
        {example + "end\n", {placed(message::textafter, 6, 1)}},
        {example.substr(0, example.size() - 1) + "%\n", {placed(message::textafter, 5, 14)}},
        {"20231234 1 2 3 4\n" + example.substr(example.find('\n') + 1), {}},
    };
    for (const auto& [input, wanted] : pipecases) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(ends[1]);
        table grades{};
        readback got = readopened(fdopen(ends[0], "r"), grades);
        std::vector<std::string> found(got.found.size());
        std::transform(got.found.begin(), got.found.end(), found.begin(),
                       [](const problem& p) { return placed(p.kind, p.line, p.column); });
        EXPECT_EQ(found, wanted) << input;
    }
}
#endif

}  // namespace
