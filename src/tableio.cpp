// The table as text: reading the entries from "input.txt" with the rules of
// formatted extraction of a double (operator>> in the classic locale), and
// writing the finished table in the default floating-point notation.
//
// The file follows the bytes: the block they are read into, the pass that
// stores the numbers in the table and keeps what the diagnosis needs, and
// the table's text written at the end.  White space and its lines, a
// number's grammar and its notation are the scanner's (number.h), the
// checks that keep the text out of input.txt guard.cpp's, and what is said
// about a problem diagnosis.cpp's.  Each section's own helpers stand in an
// anonymous namespace, and what the header declares follows them.
#include "gradetable.h"

#include "files.h"
#include "guard.h"
#include "number.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

// ---- The bytes: a block of the file, the line and column of each byte,
// and the byte order mark at its start; and the descriptors written to.

constexpr int none = -1;  // what peekbyte gives when no byte is left
constexpr std::size_t blocksize = GRADETABLE_BLOCKSIZE;

// The reader's one block, and the NUL after it.  Static, not on the stack:
// a run must not fail under a small stack limit.
unsigned char blockbytes[blocksize + 1];

// The reader keeps its own block of the file so that it can look one byte
// ahead, scan in tight loops, and know the line and column of every byte.
// Once the first block is read, an empty block means the file has ended.
struct source {
    std::FILE* file;       // null once a Ctrl-Z has ended the file, as on Windows
    unsigned char* block;  // blocksize bytes, and the NUL after the last
    std::size_t next = 0;
    std::size_t end = 0;
    long long offset = 0;     // of block[0] in the file
    long long line = 1;       // of the next byte, counted by LF
    long long linestart = 0;  // offset of that line's first byte
    // The same, counted by CR, for a file that ends its lines with CR
    // alone: the diagnosis knows which count holds.
    long long crline = 1;
    long long crlinestart = 0;
    int error = 0;              // errno of a failed read; no read follows it
    output* markers = nullptr;  // those made go out before each read
};

void putmarkers(output& out);

// Reads the block after the one used up.  A read that failed after
// returning bytes leaves them in the block; the failure shows once they
// are used up.
bool readblock(source& in)
{
    in.offset += static_cast<long long>(in.end);
    in.next = 0;
    in.end = 0;
    if (in.error == 0 && in.file != nullptr) {
        if (in.markers != nullptr)
            putmarkers(*in.markers);
        errno = 0;
        in.end = std::fread(in.block, 1, blocksize, in.file);
        if (std::ferror(in.file) != 0)
            in.error = readfailure(in.file);
        std::size_t text = textbytes(in.block, in.end);
        if (text < in.end) {
            in.end = text;
            in.file = nullptr;
        }
    }
    in.block[in.end] = 0;
    return in.end != 0;
}

bool refill(source& in)
{
    return in.end != 0 && readblock(in);
}

// The errno of a failed read, once the bytes read before it are used up.
int readerrno(const source& in)
{
    return in.end == 0 ? in.error : 0;
}

int peekbyte(source& in)
{
    if (in.next == in.end && !refill(in))
        return none;
    return in.block[in.next];
}

// Where the next byte is, its line counted by LF and by CR.
struct place {
    spot bylf;
    spot bycr;
};

place here(const source& in)
{
    long long offset = in.offset + static_cast<long long>(in.next);
    return {spotat(in.line, in.linestart, offset), spotat(in.crline, in.crlinestart, offset)};
}

// Takes the bytes that scan accepts, block after block.  scan gets the
// first byte and returns the first one it does not take, which the NUL
// after the block always is.
template <typename Scan> void takewhile(source& in, Scan scan)
{
    do {
        const unsigned char* first = in.block + in.next;
        in.next = static_cast<std::size_t>(scan(first) - in.block);
    } while (in.next == in.end && refill(in));
}

// Out of line: inlined into the pass, g++ 12 on x86-64 keeps each byte of
// the loop over blanks in a second register for the number scan after it,
// a fifth more instructions a byte of white space (bench/run measures it).
[[gnu::noinline]] void skipspace(source& in)
{
    takewhile(in, [&in](const unsigned char* p) {
        return skipblanks(p, [&in](const unsigned char* end) {
            long long next = in.offset + (end + 1 - in.block);
            if (*end == '\n') {
                ++in.line;
                in.linestart = next;
            } else {
                ++in.crline;
                in.crlinestart = next;
            }
            return true;
        });
    });
}

// Reads the first block.  Editors on Windows begin a file with a byte
// order mark; UTF-8's is not content and is skipped.  The first fread
// fills the block unless the file is shorter.
void readstart(source& in)
{
    static_assert(blocksize >= utf8mark.size(),
                  "GRADETABLE_BLOCKSIZE must hold the byte order mark");
    if (readblock(in)) {
        in.next = markbytes({reinterpret_cast<const char*>(in.block), in.end});
        in.linestart = static_cast<long long>(in.next);
        in.crlinestart = in.linestart;
    }
}

}  // namespace

// ---- The pass: one extraction after another into the table, as the
// reading loop of formatted input makes them, keeping where each number
// began and why reading stopped.

namespace {

// A marker waits for the next read of input.txt or the end of reading:
// those made with no read between them go out in one write, and every one
// has gone out before anything more is read.
void putmarker(output& out)
{
    ++out.marks;
}

void putmarkers(output& out)
{
    char text[rows + 1];  // the first marker and one a pass
    std::fill_n(text, out.marks, marker[0]);
    put(out, text, static_cast<std::size_t>(out.marks));
    out.marks = 0;
}

// What one formatted extraction took.
struct taken {
    outcome got = outcome::nothing;
    place at;          // where its text starts
    double value = 0;  // what it stores: a number, or the largest double for one too large
};

// A number's text, which may go on from block to block.
void scannumber(source& in, decimal& d)
{
    takewhile(in,
              [&in, &d](const unsigned char* p) { return scannumber(p, in.block + in.end, d); });
}

taken extract(source& in)
{
    taken t;
    skipspace(in);
    t.at = here(in);
    if (in.next == in.end)
        return t;
    // Its kept digits are many: not on the stack, as the block is not.
    static decimal d;
    restart(d);
    scannumber(in, d);
    if (readerrno(in) != 0)
        return t;  // a read failed inside the text: nothing is stored
    if (!isnumber(d))
        t.got = outcome::nonumber;
    else
        t.got = convert(d, t.value);
    return t;
}

// Why an extraction that stored nothing whole stopped the pass.
stop stopof(outcome got)
{
    return got == outcome::nonumber   ? stop::word
           : got == outcome::toolarge ? stop::toolarge
                                      : stop::end;
}

// What the pass keeps, made anew for each pass where the block is: not on
// the stack, whose limit a run must not fail under.
reading& newreading()
{
    static reading kept;
    kept.~reading();
    return *::new (&kept) reading;
}

// A place kept twice: by LF in the reading, and by CR beside it.
void keep(spot& bylf, spot& bycr, const place& at)
{
    bylf = at.bylf;
    bycr = at.bycr;
}

}  // namespace

void readentries(std::FILE* infile, output& markers, table& grades, problems& found)
{
    // Not cleared between runs: nothing but what fread stored, and the NUL
    // after it, is ever looked at.
    source in{infile, blockbytes};
    in.markers = &markers;
    readstart(in);
    reading& pass = newreading();
    crplaces& bycr = pass.bycr;
    bool failed = false;
    long long lastend = -1;  // the offset just after the number stored last
    // A pass starts whenever any byte is left, even only white space, as
    // the look-ahead of formatted input does.
    int row = 0;
    for (; row < rows && !failed && peekbyte(in) != none; ++row) {
        for (int column = 0; column < fields && !failed; ++column) {
            taken t = extract(in);
            grades[row][column] = t.value;
            failed = t.got != outcome::stored;
            if (failed) {
                pass.why = stopof(t.got);
                keep(pass.at, bycr.at, t.at);
            } else {
                place end = here(in);
                if (row < entries && t.at.bylf.offset == lastend && pass.joined < 0)
                    pass.joined = pass.stored;
                keep(pass.numbers[pass.stored], bycr.numbers[pass.stored], t.at);
                ++pass.stored;
                lastend = end.bylf.offset;
                if (row < entries)
                    keep(pass.after, bycr.after, end);
            }
        }
        putmarker(markers);
    }
    if (!failed && row == rows)
        pass.why = stop::full;
    if (readerrno(in) != 0) {
        pass.why = stop::readerror;
        pass.error = readerrno(in);
        if (!failed)  // the look-ahead failed, after the last pass
            keep(pass.at, bycr.at, here(in));
    }
    if (in.file == nullptr && pass.why == stop::end)  // a Ctrl-Z ended the file
        keep(pass.ctrlz, bycr.ctrlz, here(in));
    pass.lf = in.line > 1;
    pass.cr = in.crline > 1;
    putmarkers(markers);
    diagnose(infile, pass, grades, found);
}

void readfile(const inputfile& in, table& grades, problems& found)
{
    putmarker(standardoutput);
    if (in.ownpipe) {
        putmarkers(standardoutput);
        notread(outputfailure(message::inputisownpipe, 0), found);
        return;
    }
    if (in.file == nullptr) {
        putmarkers(standardoutput);
        cannotopen(in.error, found);
        return;
    }
    readentries(in.file, standardoutput, grades, found);
}

void closeinput(inputfile& in)
{
    if (in.file != nullptr)
        std::fclose(in.file);
    in.file = nullptr;
}

tabletext textof(const table& grades)
{
    tabletext text;
    char* end = text.bytes;
    for (const auto& row : grades) {
        for (double value : row) {
            end = putnumber(end, end + numberwidth, value);
            *end++ = ' ';
        }
        *end++ = '\n';
    }
    text.size = static_cast<std::size_t>(end - text.bytes);
    return text;
}

// In one write where the descriptor takes it all; nothing after a failure.
int writetable(const tabletext& text, output& out)
{
    put(out, text.bytes, text.size);
    return out.error;
}

void display(const tabletext& text, problems& found)
{
    if (heldback(message::stdoutisinput, message::stdoutindoubt, found))
        return;
    int error = writetable(text, standardoutput);
    if (error != 0)
        found.push_back(outputfailure(message::tablenotshown, error));
}

void displaytext(const char* text, message failure, problems& found)
{
    if (!heldback(message::answerisinput, message::answerindoubt, found) &&
        !put(standardoutput, text, std::strlen(text)))
        found.push_back(outputfailure(failure, standardoutput.error));
}

void writefile(const tabletext& text, const fileid& input, problems& found)
{
    int fd = openoutput(input, found);
    if (fd < 0)
        return;
    output outfile{fd};
    int error = writetable(text, outfile);
    errno = 0;
    if (closefile(fd) != 0 && error == 0)
        found.push_back(outputfailure(message::closefailed, errno != 0 ? errno : EIO));
    else if (error != 0)
        found.push_back(outputfailure(message::writefailed, error));
}