// The diagnosis: what went wrong with input.txt and what to do about it,
// told after the pass has filled the table.  The pass only reads; it keeps
// where each number began and why it stopped.  Everything a message needs
// beyond that is read again from the file (window.cpp), on the descriptor
// the pass read from, and only when there is something to explain: a
// clean run costs only the look at what the pass kept and at the numbers
// the table rounds, a few thousand instructions, and reads nothing.
//
// The file goes in this order: what the pass met, the rules for a word
// that is not a number (each a few lines: what it looks for,
// then its problem), then the tellings that run them over the file in the
// order the messages come, and last the diagnosis itself, which does
// without what it cannot get.  The rules run in the catalogue's order
// (messages.cpp), and the manual lists them in that order too.
#include "gradetable.h"

#include "fixes.h"
#include "layout.h"
#include "messages.h"
#include "number.h"
#include "savedas.h"
#include "unicode.h"
#include "window.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int entrynumbers = entries * fields;

// The whole file was read, and nothing stood after the entries.
bool readall(const reading& pass)
{
    return pass.why == stop::end && pass.stored <= entrynumbers;
}

// Reading stopped inside the entries, at a word or at a number too large.
bool stoppedinside(const reading& pass)
{
    return (pass.why == stop::word || pass.why == stop::toolarge) && pass.stored < entrynumbers;
}

// The first number stored in an entry that the table does not show whole,
// or -1: a key so shown may look like another, and a grade is not the one
// typed.
int unshown(const reading& pass, const table& grades)
{
    for (int i = 0; i < std::min(pass.stored, entrynumbers); ++i)
        if (!writtenwhole(grades[i / fields][i % fields]))
            return i;
    return -1;
}

// Whether the pass met a problem, beyond a number the table rounds: five
// entries, apart, lined up with the lines if one a line, and nothing after
// them is all it may have read.
bool problemmet(const reading& pass)
{
    return pass.why != stop::end || pass.stored != entrynumbers || pass.joined >= 0 ||
           shifted(layoutof(pass, true));
}

// ---- The rules for a word that is not a number, in the catalogue's
// order: the first that applies names it.

// What the rules see of such a word.
struct wordfacts {
    std::string_view word;  // whole, as far as the window goes
    wordread read;          // the numbers read from its start
    std::string_view rest;  // from the first text that is no number
    bool firstonline;       // it starts its line
    // It starts where a key belongs: by its first cell, where reading stopped.
    bool keyplace;
    bool heading;  // the first word of line 1, where nothing was read, looks like a heading
    bool spaced;   // rest is a lone ',' or ';' with a number after it on the line
    // The words after it on its line, up to one more than an entry's, where
    // it may be a key with a special space for a thousands separator.
    int wordsafter = -1;
    // What follows it on its line is numbers alone, where it starts as a
    // comment does.
    bool numbersafter = false;
    // The words on its line, up to one more than an entry's, where it may
    // mark a grade left out; -1 where they are not known.
    int linewords = -1;
    // The numbers before it on its line are whole entries, one or more.
    bool entriesbefore = false;
};

// The word's numbers as typed, before its rest.
std::string_view typednumbers(const wordfacts& f)
{
    return f.word.substr(0, f.read.rest);
}

// A word that starts with a letter: of the ASCII ones, or past them in
// UTF-8 or in ANSI text (À and on), where it is no character of the tables.
bool startsletter(const wordfacts& f)
{
    auto first = static_cast<unsigned char>(f.word[0]);
    if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))
        return true;
    utf8char c = decodeutf8(reinterpret_cast<const unsigned char*>(f.word.data()), f.word.size());
    if (c.length == 0)
        return first >= 0xc0;
    return c.code >= 0xc0 && printable(c.code) && lookalikeof(c.code) == nullptr &&
           !fullwidth(c.code) && scriptdigitof(c.code).script == nullptr;
}

// Commas with a digit on either side.
int commasbetweendigits(std::string_view text)
{
    int commas = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == ',' && isdigitbyte(text[i - 1]) && isdigitbyte(text[i + 1]))
            ++commas;
    return commas;
}

// The separator after the numbers read, where one stands: a ',' or ';'
// with a digit after it, or alone with a number after blanks.
char separator(const wordfacts& f)
{
    std::string_view r = f.rest;
    bool shown = f.spaced || (r.size() >= 2 && isdigitbyte(r[1]));
    return shown && (r[0] == ',' || r[0] == ';') ? r[0] : '\0';
}

bool quoted(const wordfacts& f)
{
    std::string_view w = f.word;
    return f.read.numbers == 0 && w.size() >= 3 && w[0] == '"' && isdigitbyte(w[1]) &&
           (w.find("\",\"") != std::string_view::npos || w.find("\";\"") != std::string_view::npos);
}

bool commasbetween(const wordfacts& f)
{
    return f.read.numbers > 0 && separator(f) == ',' &&
           (f.spaced || commasbetweendigits(f.word) >= 2);
}

bool semicolonsbetween(const wordfacts& f)
{
    return f.read.numbers > 0 && separator(f) == ';';
}

// Only where the word with a point is one number: anything else stuck to
// it is not a decimal comma's doing.  The number read ends at the comma;
// with a point there, it would go on only where it has no point and no
// power of ten yet, and then as the scanner reads digits and a power of
// ten, to the word's end.  The word is looked at where it stands, however
// long.
bool decimalcomma(const wordfacts& f)
{
    // A comma for the point before decimals alone: ,5 is 0.5.
    if (f.read.numbers == 0 && f.word.size() >= 2 && f.word[0] == ',' && isdigitbyte(f.word[1]))
        return works(f.word.substr(1)) && f.word.find_first_of(".eE") == std::string_view::npos;
    if (f.read.numbers != 1 || separator(f) != ',')
        return false;
    if (f.word.substr(0, f.read.rest).find_first_of(".eE") != std::string_view::npos)
        return false;
    // What follows the comma starts with a digit, or is nothing where
    // the comma stands alone before a blank.
    std::string_view after = f.rest.substr(1);
    piece n = numberat(after, 0);
    return after.empty() ||
           (n.number && n.end == after.size() && after.find('.') == std::string_view::npos);
}

// Where the line holds no more than an entry's count of words with it:
// in a longer line the mark may stand between numbers, and a 0 for it
// would make the line too long.
bool missinggrade(const wordfacts& f)
{
    return !f.keyplace && missingmark(f.word) && f.linewords <= fields;
}

bool spacestart(const wordfacts& f)
{
    return f.read.numbers == 0 && specialspace(firstcharacter(f.rest).code);
}

// The character that stopped the numbers, or the one after it where that
// is a sign.
character afteranysign(const wordfacts& f)
{
    character c = firstcharacter(f.rest);
    bool sign = c.bytes == "+" || c.bytes == "-";
    return sign ? firstcharacter(f.rest.substr(1)) : c;
}

// Full-width digits or signs, from the first that stopped the numbers.
bool fullwidthin(const wordfacts& f)
{
    return fullwidth(afteranysign(f).code);
}

// Digits of another script stopped the numbers: ٨٥, -٨٥.
bool otherscript(const wordfacts& f)
{
    return scriptdigitof(afteranysign(f).code).script != nullptr;
}

// What stopped the numbers is a look-alike that makes this kind of problem.
bool lookslike(const wordfacts& f, message kind)
{
    const lookalike* l = lookalikeof(firstcharacter(f.rest).code);
    return l != nullptr && l->kind == kind;
}

// The one quote that stopped the numbers, deleted.
std::string deletequote(const wordfacts& f)
{
    std::string word(f.word);
    return word.erase(f.read.rest, firstcharacter(f.rest).bytes.size());
}

// A character that does not show stopped the numbers: a look-alike of
// nothing, or a control character.
bool hiddenin(const wordfacts& f)
{
    return lookslike(f, message::hiddenword) || control(firstcharacter(f.rest).code);
}

// Curly quotes around the numbers, or two of them anywhere: deleting the
// first leaves another.
bool quotepair(const wordfacts& f)
{
    if (!lookslike(f, message::quoteword))
        return false;
    std::string once = deletequote(f);
    return without(once, message::quoteword) != once;
}

// What a spreadsheet shows in a cell whose formula fails: Excel's error
// values, and LibreOffice's (Err:502).
bool sheeterror(const wordfacts& f)
{
    static const std::string_view errors[] = {"#DIV/0!", "#VALUE!", "#REF!",   "#NAME?", "#N/A",
                                              "#NUM!",   "#NULL!",  "#SPILL!", "#CALC!"};
    std::string_view w = f.word;
    return w.substr(0, 4) == "Err:" ||
           std::find(std::begin(errors), std::end(errors), w) != std::end(errors);
}

// What it shows in a column too narrow for the number: ####.  At a line's
// start, as a heading of the kind some editors write, it is a comment.
bool narrowcolumn(const wordfacts& f)
{
    std::string_view w = f.word;
    bool signs = w.size() >= 2 && w.find_first_not_of('#') == std::string_view::npos;
    return signs && (!f.firstonline || f.numbersafter);
}

// The word starts as a comment does.
bool commentsign(std::string_view word)
{
    return word[0] == '#' || word.substr(0, 2) == "//";
}

// A line that starts as a comment or a formula does.
bool comment(const wordfacts& f)
{
    std::string_view w = f.word;
    return f.firstonline && (commentsign(w) || w[0] == ';' || w[0] == '=');
}

// A comment after the numbers of a line: # good, // late.  Where numbers
// alone follow it, the sign may stand for one of them.
bool commentafter(const wordfacts& f)
{
    return f.read.numbers == 0 && commentsign(f.word) && !f.numbersafter && f.entriesbefore;
}

// A spreadsheet's formula typed in a number's place.
bool formula(const wordfacts& f)
{
    return f.read.numbers == 0 && f.word[0] == '=' && f.word.size() > 1;
}

// In a key's place, digits in groups of three after a thousands separator.
// A special space may as well part the key from its first grade: it is a
// separator only where the line holds a key's and the grades' words with
// it whole.
bool thousandskey(const wordfacts& f)
{
    bool spaced = specialspace(firstcharacter(f.rest).code);
    return f.keyplace && thousands(f.word) && (!spaced || f.wordsafter == fields - 1);
}

// A whole number, and a fraction's own character after it: 85½.
bool fractionsign(const wordfacts& f)
{
    return f.read.numbers == 1 && typednumbers(f).find_first_of(".eE") == std::string_view::npos &&
           !fractiondigits(f.rest).empty();
}

// Points out of a total: 17/20.  A total below ten may be a fraction
// meant (1/2), and points above it are none.
bool pointsoutof(const wordfacts& f)
{
    if (f.read.numbers != 1 || f.rest[0] != '/' || !works(f.rest.substr(1)))
        return false;
    double total = numberat(f.rest.substr(1), 0).value;
    return total >= 10 && f.read.values[0] <= total;
}

// Digits, perhaps a point and a sign, then an 'e' and perhaps a sign with
// no digit after it: "90e", "5e+".  Nothing of it is read.
bool emptyexponent(const wordfacts& f)
{
    piece n = numberat(f.rest, 0);
    return n.power && !n.number;
}

bool spaceend(const wordfacts& f)
{
    return f.read.numbers > 0 && specialspace(firstcharacter(f.rest).code);
}

// Letters that look like digits, among digits: 9O, 1O0.  In a key's place
// the first of them comes after a digit, since a key may start with a
// letter of its own (S1234).
bool letterdigit(const wordfacts& f)
{
    auto letter = static_cast<std::size_t>(
        std::find_if(f.word.begin(), f.word.end(), [](char c) { return digitlike(c) != 0; }) -
        f.word.begin());
    bool digit = f.word.find_first_of("0123456789") != std::string_view::npos;
    bool afterdigit = letter > 0 && isdigitbyte(f.word[letter - 1]);
    return digit && letter < f.word.size() && (!f.keyplace || afterdigit);
}

bool letteralone(const wordfacts& f)
{
    return !f.keyplace && f.word.size() == 1 && digitlike(f.word[0]) != 0;
}

// One number, and text stuck to it that holds no digit, as a unit or a
// sign does (90%, 85pts): with a digit, it may be meant as more (8:30).
bool stuck(const wordfacts& f)
{
    if (f.read.numbers != 1 || f.rest.find_first_of("0123456789") != std::string_view::npos)
        return false;
    for (std::size_t i = 0; i < f.rest.size();) {
        character c = firstcharacter(f.rest.substr(i));
        if (scriptdigitof(c.code).script != nullptr)
            return false;  // a digit all the same
        i += c.bytes.size();
    }
    return true;
}

// A rule: what it looks for, the edit its message tells the teacher to
// make, if any, its message, and what of the word the message names as
// MARK where that is not the character that stopped the numbers.  A rule
// with an edit applies only where the word, so edited, reads as numbers.
struct wordrule {
    bool (*applies)(const wordfacts&);
    std::string (*edit)(const wordfacts&);
    message kind;
    std::string (*mark)(const wordfacts&) = nullptr;
};

// The digit after a sign, not the sign: -９.
std::string markdigit(const wordfacts& f)
{
    return afteranysign(f).bytes;
}
// The text stuck to the numbers, as far as a quote goes: '%' in 90%.
std::string markrest(const wordfacts& f)
{
    return std::string(f.rest.substr(0, longestquote));
}
// The first letter that looks like a digit: O in -O5.
std::string markletter(const wordfacts& f)
{
    const auto* letter =
        std::find_if(f.word.begin(), f.word.end(), [](char c) { return digitlike(c) != 0; });
    std::string mark(1, *letter);
    return mark;
}
// A terminal's control sequence whole, or the character that does not show.
std::string markhidden(const wordfacts& f)
{
    std::size_t sequence = sequencelength(f.rest);
    if (sequence == 0)
        return firstcharacter(f.rest).bytes;
    return std::string(f.rest.substr(0, std::min(sequence, longestquote)));
}

std::string writezero(const wordfacts& /*word*/)
{
    return "0";
}
std::string writeblanks(const wordfacts& f)
{
    return withblanks(f.word);
}
std::string writehalfwidth(const wordfacts& f)
{
    return withhalfwidth(f.word);
}
std::string writeascii(const wordfacts& f)
{
    return withasciidigits(f.word);
}
std::string writeminus(const wordfacts& f)
{
    return withminus(f.word);
}
std::string deletehidden(const wordfacts& f)
{
    return withouthidden(f.word);
}
std::string deletequotes(const wordfacts& f)
{
    return without(f.word, message::quoteword);
}
std::string writekey(const wordfacts& f)
{
    return withoutseparators(f.word);
}
std::string writepoint(const wordfacts& f)
{
    return f.word[0] == ',' ? "0" + withpoint(f.word) : withpoint(f.word);
}
std::string writefraction(const wordfacts& f)
{
    return std::string(typednumbers(f)) + std::string(fractiondigits(f.rest));
}
std::string writenumbers(const wordfacts& f)
{
    return std::string(typednumbers(f));
}
std::string writedigits(const wordfacts& f)
{
    return withdigits(f.word);
}
std::string writedigit(const wordfacts& f)
{
    std::string digit(1, digitlike(f.word[0]));
    return digit;
}

constexpr wordrule wordrules[] = {
    {missinggrade, writezero, message::missinggrade},
    {spacestart, writeblanks, message::spaceword},
    {fullwidthin, writehalfwidth, message::fullwidthword, markdigit},
    {otherscript, writeascii, message::scriptdigits, markdigit},
    {[](const wordfacts& f) { return lookslike(f, message::dashword); }, writeminus,
     message::dashword},
    {hiddenin, deletehidden, message::hiddenword, markhidden},
    {quotepair, deletequotes, message::quotepair},
    {[](const wordfacts& f) { return lookslike(f, message::quoteword); }, deletequote,
     message::quoteword},
    {sheeterror, nullptr, message::sheeterror},
    {narrowcolumn, nullptr, message::narrowcolumn},
    {comment, nullptr, message::commentline},
    {commentafter, nullptr, message::commentafter},
    {formula, nullptr, message::formula},
    {[](const wordfacts& f) { return f.heading; }, nullptr, message::headingline},
    {quoted, nullptr, message::quotedfields},
    {commasbetween, nullptr, message::commas},
    {semicolonsbetween, nullptr, message::semicolons},
    {thousandskey, writekey, message::thousandskey},
    {decimalcomma, writepoint, message::decimalcomma},
    {fractionsign, writefraction, message::fractionsign},
    {pointsoutof, writenumbers, message::pointsoutof, markrest},
    {spaceend, writeblanks, message::spaceafter},
    {emptyexponent, nullptr, message::emptyexponent},
    {letterdigit, writedigits, message::letterdigit, markletter},
    {letteralone, writedigit, message::letteralone},
    {stuck, writenumbers, message::notanumberafter, markrest},
    {[](const wordfacts& f) { return f.keyplace && startsletter(f); }, nullptr,
     message::wordforkey},
    {startsletter, nullptr, message::wordforgrade},
    {[](const wordfacts&) { return true; }, nullptr, message::notanumber},
};

constexpr bool rulesinorder()
{
    for (std::size_t i = 1; i < std::size(wordrules); ++i)
        if (wordrules[i - 1].kind >= wordrules[i].kind)
            return false;
    return true;
}
static_assert(rulesinorder(), "the word rules run in the catalogue's order");

// The problem of a word at a spot: a number too large at where its text
// begins, or else the first word rule that applies, at the word's start,
// with the numbers read from the word's start.
problem wordproblem(const wordfacts& f, spot at)
{
    if (f.read.toolarge) {
        spot number = {at.line, at.column + static_cast<long long>(f.read.rest),
                       at.offset + static_cast<long long>(f.read.rest)};
        problem p = aboutinput(message::toolargeword, number);
        settyped(p, f.word.substr(f.read.rest, f.read.toolargeend - f.read.rest));
        return p;
    }
    std::string fix;
    const wordrule* rule =
        std::find_if(std::begin(wordrules), std::end(wordrules), [&f, &fix](const wordrule& r) {
            if (!r.applies(f))
                return false;
            fix = r.edit != nullptr ? r.edit(f) : std::string();
            return r.edit == nullptr || works(fix);
        });
    problem p = aboutinput(rule->kind, at);
    settyped(p, f.word);
    p.fix = std::move(fix);
    p.mark = rule->mark != nullptr ? rule->mark(f) : firstcharacter(f.rest).bytes;
    p.count = f.read.numbers;
    std::copy(f.read.values, f.read.values + listedvalues, p.values);
    return p;
}

// What the rest of the line from i holds: whether words, all of them
// numbers, and how many numbers end it; i goes on to the line's end.
struct lineend {
    bool allnumbers = false;
    int lastnumbers = 0;
};

lineend numbersafter(window& w, std::size_t& i)
{
    lineend e;
    bool words = false;
    bool allnumbers = true;
    for (i = skipspace(w, i, false); has(w, i) && byteat(w, i) != linebreak;
         i = skipspace(w, i, false)) {
        std::size_t end = wordend(w, i);
        wordread r = countword(bytes(w, i, end));
        bool number = r.numbers == 1 && r.rest == end - i && !r.toolarge;
        allnumbers = allnumbers && r.rest == end - i && !r.toolarge;
        e.lastnumbers = number ? e.lastnumbers + 1 : 0;
        words = true;
        i = end;
    }
    e.allnumbers = words && allnumbers;
    return e;
}

// Whether a line is a name's, in a key's place, with grades after it: the
// rest of it is numbers alone, or ends with a grade's count of them.
bool nameline(const lineend& e)
{
    return e.allnumbers || e.lastnumbers >= fields - 1;
}

// Lines of titles and headings above the entries: at most this many.
constexpr int headinglines = 3;

// The last line of the titles and column headings that the file starts
// with, where reading stopped at its first word with nothing read before
// it, or 0: up to headinglines lines, whatever digits they hold ("Test 1",
// "1st term"), each not all numbers after its first word, as a name's line
// is, and then a line that starts with a number.  The window is read on,
// but its line is left as it was.
long long headingsabove(window& w, std::size_t after)
{
    const long long line = w.line;
    const long long linestart = w.linestart;
    long long last = 0;
    std::size_t i = after;
    for (int lines = 0; lines < headinglines && !nameline(numbersafter(w, i)); ++lines) {
        long long at = w.line;
        i = skipspace(w, i, true);
        if (!has(w, i))
            break;  // nothing after them
        std::size_t end = wordend(w, i);
        if (startsnumber(bytes(w, i, end))) {
            last = at;  // the entries start
            break;
        }
        i = end;
    }
    w.line = line;
    w.linestart = linestart;
    return last;
}

// The words from i to end, on one line, up to one more than an entry's
// numbers: enough to tell a line of one entry.
int wordsupto(window& w, std::size_t i, std::size_t end)
{
    int words = 0;
    for (; words <= fields && i < end && has(w, i) && byteat(w, i) != linebreak;
         i = skipspace(w, wordend(w, i), false))
        ++words;
    return words;
}

// The same for the whole line the window is at, where the window holds
// it from its start; -1 where it does not.
int wordsonline(window& w)
{
    if (w.linestart < w.from)
        return -1;
    auto start = static_cast<std::size_t>(w.linestart - w.from);
    return wordsupto(w, skipspace(w, start, false), std::string_view::npos);
}

// The facts of the word at [first, last) of the window.
wordfacts wordat(window& w, std::size_t first, std::size_t last, bool firstonline)
{
    wordfacts f{};
    f.word = bytes(w, first, last);
    f.read = readword(f.word);
    f.rest = f.word.substr(f.read.rest);
    f.firstonline = firstonline;
    f.keyplace = firstonline;
    if (f.rest.size() == 1 && (f.rest[0] == ',' || f.rest[0] == ';')) {
        std::size_t next = skipspace(w, last, false);
        f.spaced = startsnumber(bytes(w, next, wordend(w, next)));
    }
    if (commentsign(f.word)) {
        std::size_t i = last;
        f.numbersafter = numbersafter(w, i).allnumbers;
    }
    if (missingmark(f.word))
        f.linewords = wordsonline(w);
    // Counted only so far as to tell a key's line, so that a line of such
    // words is walked once for each.
    if (specialspace(firstcharacter(f.rest).code) && thousands(f.word))
        f.wordsafter = wordsupto(w, skipspace(w, last, false), std::string_view::npos);
    return f;
}

// The findings of a run, in the order they are told.  Lines of the file
// with a problem are named up to shownlines; the rest are counted.
constexpr int shownlines = 10;

struct telling {
    problems& found;
    int lines = 0;           // lines of the file named or counted
    long long unlooked = 0;  // the last line looked at, where the window ended before the file
};

void tellline(telling& t, const problem& p)
{
    if (t.lines++ < shownlines)
        t.found.push_back(p);
}

// From the word at first on its line, the first word that ends past
// offset, the one that holds it; firstonline goes false once a word is
// passed.  joined is the first word passed that holds numbers joined in
// one, or where none does, what is returned.
std::size_t wordholding(window& w, std::size_t first, std::size_t offset, bool& firstonline,
                        std::size_t& joined)
{
    joined = std::string_view::npos;
    while (has(w, first) && wordend(w, first) <= offset) {
        std::size_t end = wordend(w, first);
        wordread r = readword(bytes(w, first, end));
        if (joined == std::string_view::npos && joinedword(r, end - first))
            joined = first;
        std::size_t next = skipspace(w, end, false);
        if (next == first)
            break;  // the line ends before offset: the file is not as the pass read it
        first = next;
        firstonline = false;
    }
    if (joined == std::string_view::npos)
        joined = first;
    return first;
}

// The problem of the word where reading stopped, at [first, last): the
// numbers read from its start are the last ones stored, and a number too
// large is the cell it stopped in.  Where it starts the titles and
// headings above the entries, headings is the last line of them.
problem stopproblem(window& w, std::size_t first, std::size_t last, bool firstonline,
                    const reading& pass, const table& grades, long long& headings)
{
    wordfacts f = wordat(w, first, last, firstonline);
    f.keyplace = (pass.stored - std::min(f.read.numbers, pass.stored)) % fields == 0;
    f.entriesbefore = f.keyplace && !firstonline;
    // The first word of the file (nothing was stored before it), which is
    // no number or a number with letters after it (1st, 2nd).
    bool startsfile = firstonline && pass.stored == f.read.numbers;
    auto after = f.rest.empty() ? 0 : static_cast<unsigned char>(lowercasebyte(f.rest[0]));
    bool word = f.read.numbers == 0 || (after >= 'a' && after <= 'z');
    headings = startsfile && word ? headingsabove(w, last) : 0;
    f.heading = headings != 0;
    problem p = wordproblem(f, spotof(w, first));
    if (p.kind == message::toolargeword) {  // the cell it stopped in holds the largest double
        p.kind = message::outofrange;
        p.value = grades[pass.stored / fields][pass.stored % fields];
        return p;
    }
    std::fill(std::begin(p.values), std::end(p.values), 0);
    int numbers = std::min(f.read.numbers, pass.stored);
    for (int i = 0; i < std::min(numbers, listedvalues); ++i) {
        int cell = pass.stored - numbers + i;
        p.values[i] = grades[cell / fields][cell % fields];
    }
    return p;
}

// A word that formatted extraction reads as two numbers or more, each
// starting where the one before ended: 75-65, 1.2.3, 2024-01-15.
problem joinedproblem(const wordfacts& f, const spot& at)
{
    problem p = aboutinput(message::joined, at);
    settyped(p, f.word);
    p.count = f.read.numbers;
    std::copy(std::begin(f.read.values), std::end(f.read.values), p.values);
    return p;
}

// A line of the file: its first problem, or what it holds.
struct lineseen {
    long long line = 0;
    problem found;      // where it is bad, and its problem is to be told
    bool whole = true;  // read to its end: not cut where the window is full
    bool bad = false;   // it holds a word that is not a number, or numbers joined in one
    int numbers = 0;    // up to the first such word
    int words = 0;
};

// The line whose first word is at i; i goes on to the next line's.  Its
// problem is made only where it is to be told: a line counted among the
// rest, or walked for the layout, needs only its words' numbers.
// The problem of a line's first mistake, the word at [i, end), whose
// numbers read and those before it on the line are given.  Out of line,
// as it is made only for a line that is told.
[[gnu::noinline]] problem firstmistake(window& w, std::size_t i, std::size_t end, bool start,
                                       bool heading, int numbers, const wordread& read)
{
    wordfacts f = wordat(w, i, end, start);
    f.heading = heading && start;
    f.entriesbefore = numbers > 0 && numbers % fields == 0;
    bool joined = joinedword(read, end - i);
    return joined ? joinedproblem(f, spotof(w, i)) : wordproblem(f, spotof(w, i));
}

[[gnu::noinline]] lineseen readline(window& w, std::size_t& i, bool told, bool heading)
{
    lineseen l;
    l.line = w.line;
    long long line = w.line;
    for (bool start = true; has(w, i) && w.line == line; start = false) {
        std::size_t end = wordend(w, i);
        ++l.words;
        if (!l.bad) {  // after the first mistake, only the words are counted
            wordread read = countword(bytes(w, i, end));
            l.numbers += read.numbers;
            l.bad = joinedword(read, end - i) || read.rest != end - i;
            if (l.bad && told)
                l.found = firstmistake(w, i, end, start, heading, l.numbers, read);
        }
        i = skipspace(w, end, true);
    }
    l.whole = w.line != line || !w.full;  // its line break was read, or the file ended
    return l;
}

// A line's first problem, or where it has none, its count, for the line
// alone, no column.
void tellline(telling& t, const lineseen& l)
{
    if (l.bad) {
        tellline(t, l.found);
        return;
    }
    problem p = aboutinput(message::linecount, {l.line, 0, 0});
    p.count = l.numbers;
    tellline(t, p);
}

// The lines of the numbers stored, each whole: the last one counted only
// where a later line or the file's end closes it.
layout storedlines(const reading& pass)
{
    bool closed =
        readall(pass) || (pass.stored > 0 && pass.numbers[pass.stored - 1].line < pass.at.line);
    return layoutof(pass, closed);
}

// The same, and the line where reading stopped inside the entries, where
// the numbers stored on it are no more than an entry's, as a line of one
// entry: its words from the stop on are judged apart, and the layout is
// judged with it as it may yet be.
layout judgedlines(const reading& pass)
{
    layout lines = storedlines(pass);
    bool open = stoppedinside(pass) && pass.stored > 0 &&
                pass.numbers[pass.stored - 1].line == pass.at.line;
    if (open && lines.numbers <= fields) {
        ++lines.lines;
        ++lines.fives;
    }
    return lines;
}

// The line of the last entry's last number stored: its count is told by
// the counts (a number too few or too many at the end), not as a line.
long long lastentryline(const reading& pass)
{
    return pass.numbers[std::min(pass.stored, entrynumbers) - 1].line;
}

// Whether a line of the numbers stored, of count numbers, is one to name
// for its count: in a file laid out one entry a line, no number of whole
// entries makes it, and it is not the line that shifts the entries, which
// is named as such.
bool countoff(const layout& lines, long long line, int count)
{
    return oneentryaline(lines) && count % fields != 0 && line != lines.oddline;
}

// The lines of the numbers stored before line until, and before the last
// entry's, whose count is off, as the pass read them and laid them out.
[[gnu::noinline]] void tellcounted(const reading& pass, const layout& lines, long long until,
                                   telling& t)
{
    if (pass.stored == 0)
        return;
    until = std::min(until, lastentryline(pass));
    for (int i = 0; i < pass.stored && pass.numbers[i].line < until;) {
        long long line = pass.numbers[i].line;
        int count = 0;
        for (; i < pass.stored && pass.numbers[i].line == line; ++i)
            ++count;
        if (countoff(lines, line, count)) {
            problem p = aboutinput(message::linecount, {line, 0, 0});
            p.count = count;
            tellline(t, p);
        }
    }
}

// Every line from i on with a word that is not a number or, in a file of
// one entry a line, a count that no number of whole entries makes.  The
// lines are walked for the layout, which the lines before the stop count in
// too, as the pass laid them out, and the stop's own line by its words
// (stopwords, 0 where they are not known), counting those with a problem;
// then, the bytes already in the window, as far as the lines to be told.
// Only whole lines are judged, and where the window ends before the file
// does, the last line looked at is said.
[[gnu::noinline]] void tellafter(window& w, std::size_t i, const reading& pass, int stopwords,
                                 long long headings, telling& t)
{
    const std::size_t from = i;
    const long long line = w.line;
    const long long linestart = w.linestart;
    layout before = storedlines(pass);
    long long lines = before.lines + (stopwords > 0 ? 1 : 0);
    long long fives = before.fives + (stopwords == fields ? 1 : 0);
    long long last = 0;      // the last line looked at whole
    long long words = 0;     // whole lines with a word that is not a number
    long long offcount = 0;  // the others, of a count that no number of whole entries makes
    while (has(w, i) && w.line - line < lookedlines) {
        long long at = w.line;
        lineseen l = readline(w, i, false, false);
        if (!l.whole)
            break;
        last = at;
        ++lines;
        fives += l.words == fields ? 1 : 0;
        words += l.bad ? 1 : 0;
        offcount += !l.bad && l.numbers % fields != 0 ? 1 : 0;
    }
    if (w.full || has(w, i))
        t.unlooked = last != 0 ? last : line - 1;  // or the line of the stop, where its next is cut
    bool onealine = 2 * fives > lines;
    // The first lines with a problem are read again to tell them; the rest
    // are counted.
    i = from;
    w.line = line;
    w.linestart = linestart;
    long long told = 0;
    while (t.lines < shownlines && has(w, i) && w.line <= last) {
        lineseen l = readline(w, i, true, w.line <= headings);
        if (l.bad || (onealine && l.numbers % fields != 0)) {
            tellline(t, l);
            ++told;
        }
    }
    // Where the steps ran out, only what was told stands.
    if (stepsranout() == 0)
        t.lines += static_cast<int>(words + (onealine ? offcount : 0) - told);
}

// Whether a word read again, which starts at offset in the file, still
// holds from its start count of the numbers the pass stored, from number
// first on: each where the pass saw it begin, with the value it stored.
// Where it does not, the file changed between the two reads.
bool readsasstored(std::string_view word, long long offset, int first, int count,
                   const reading& pass, const table& grades)
{
    std::size_t p = 0;
    for (int k = first; k < first + count; ++k) {
        piece n = numberat(word, p);
        if (!n.number || offset + static_cast<long long>(p) != pass.numbers[k].offset ||
            n.value != grades[k / fields][k % fields])
            return false;
        p = n.end;
    }
    return true;
}

// The lines from the first with numbers joined in one word to the line
// where reading stopped, or to the last entry's: the window holds them
// from the first.  Their counts are judged by the layout of lines.
[[gnu::noinline]] void telljoined(std::FILE* file, const reading& pass, const layout& lines,
                                  const table& grades, telling& t)
{
    // The word starts with the number before the first joined one.  The
    // window starts at its line, or at the word itself where the line
    // starts far before it, so that the word is read whole.
    spot word = pass.numbers[pass.joined - 1];
    int lastentry = std::min(pass.stored, entrynumbers) - 1;
    long long until = stoppedinside(pass) ? pass.at.line : pass.numbers[lastentry].line + 1;
    bool closeby = word.column - 1 <= static_cast<long long>(lookedat / 2);
    window w = closeby ? lineof(file, word) : readfrom(file, word);
    auto first = static_cast<std::size_t>(word.offset - w.from);
    std::string_view joined = has(w, first) ? bytes(w, first, wordend(w, first)) : "";
    if (!joined.empty() && !readsasstored(joined, word.offset, pass.joined - 1, 2, pass, grades)) {
        t.found.push_back(aboutinput(message::changed));
        return;
    }
    std::size_t i = skipspace(w, 0, false);
    while (w.line < until) {
        bool readon = !has(w, i) && w.full && w.size == lookedat && i == w.size;
        if (readon) {  // the window ends between two lines: read on from there
            w = readagain(file, w.from + static_cast<long long>(i), w.line, w.linestart);
            i = skipspace(w, 0, true);
            continue;
        }
        if (!has(w, i))
            break;
        long long at = w.line;
        lineseen l = readline(w, i, t.lines < shownlines, false);
        if (!l.whole) {  // the window ends inside it: it was looked at in part
            t.unlooked = at;
            return;
        }
        bool stored = at < lastentryline(pass);  // its count is the pass's
        if (l.bad || (stored && countoff(lines, at, l.numbers)))
            tellline(t, l);
    }
}

// Whether a word read again, which starts at offset in the file, is as the
// pass read it: it holds the spot where reading stopped, at bytes from its
// start; the numbers read from its start end there, where the word or the
// number too large begins; and they are the last numbers the pass stored.
bool readsaspass(std::string_view word, long long offset, std::size_t at, const reading& pass,
                 const table& grades)
{
    if (at >= word.size())
        return false;
    wordread r = readword(word);
    return r.rest == at && (pass.why == stop::toolarge) == r.toolarge && r.numbers <= pass.stored &&
           readsasstored(word, offset, pass.stored - r.numbers, r.numbers, pass, grades);
}

// The word where reading stopped, then the lines after its own.
void tellwords(std::FILE* file, const reading& pass, const table& grades, telling& t)
{
    bool joinedbefore =
        pass.joined >= 0 && (!stoppedinside(pass) || pass.numbers[pass.joined].line < pass.at.line);
    // The lines before those read again are told from what the pass kept.
    long long toldfrom = joinedbefore          ? pass.numbers[pass.joined - 1].line
                         : stoppedinside(pass) ? pass.at.line
                                               : std::numeric_limits<long long>::max();
    const layout lines = judgedlines(pass);
    tellcounted(pass, lines, toldfrom, t);
    if (joinedbefore)
        telljoined(file, pass, lines, grades, t);
    if (!stoppedinside(pass))
        return;
    window w = lineof(file, pass.at);
    bool firstonline = w.linestart >= w.from;
    auto offset = static_cast<std::size_t>(pass.at.offset - w.from);
    std::size_t joined = 0;
    std::size_t first = wordholding(w, skipspace(w, 0, false), offset, firstonline, joined);
    if (!has(w, first))
        return;  // not there to be read again: the closing line says where reading stopped
    std::size_t last = wordend(w, first);
    bool begins = first > 0 || w.linestart >= w.from;  // not cut at the window's start
    auto wordoffset = w.from + static_cast<long long>(first);
    if (begins && !readsaspass(bytes(w, first, last), wordoffset, offset - first, pass, grades)) {
        t.found.push_back(aboutinput(message::changed));
        return;
    }
    // Numbers joined before the stop on its own line are its first mistake.
    if (joined != first) {
        std::size_t end = wordend(w, joined);
        tellline(t, joinedproblem(wordat(w, joined, end, false), spotof(w, joined)));
    }
    long long headings = 0;
    tellline(t, stopproblem(w, first, last, firstonline, pass, grades, headings));
    std::size_t next = last;
    while (has(w, next) && byteat(w, next) != linebreak)
        ++next;
    if (w.full && !has(w, next)) {  // the window ends inside the stop's own line
        t.unlooked = pass.at.line;
        return;
    }
    int stopwords = std::max(wordsonline(w), 0);
    tellafter(w, skipspace(w, next, true), pass, stopwords, headings, t);
}

// The word where reading stopped, then the lines after its own, and how
// many more there were than those named.  Out of line, as tellcounts and
// tellshape are: inlined, their problems and windows would share no room
// with each other in explain's frame.
[[gnu::noinline]] void tellstop(std::FILE* file, const reading& pass, const table& grades,
                                problems& found)
{
    telling t{found};
    tellwords(file, pass, grades, t);
    if (t.lines > shownlines) {
        problem p = aboutinput(message::morelines);
        p.count = t.lines - shownlines;
        found.push_back(p);
    }
    if (t.unlooked != 0 && stepsranout() == 0)  // else the diagnosis says where looking stopped
        found.push_back(aboutinput(message::notlooked, {t.unlooked, 0, 0}));
}

// The cause of a shifted table, named before what it caused.
problem shiftednote(const layout& l)
{
    problem p = aboutinput(message::lineshifts, {l.oddline, 0, 0});
    p.count = l.oddcount;
    p.entryset = l.misaligned;
    return p;
}

// Whether the surplus is a number or a few at the end of the last entry's
// line, in a file laid out one entry a line, with nothing after them: a
// number too many on that line, not a sixth entry.  The last line counted
// is then the surplus's own, and holds the last entry and the surplus.
bool extraonlastline(const reading& pass)
{
    layout lines = layoutof(pass, true);
    int surplus = pass.stored - entrynumbers;
    bool whole = lines.line == pass.numbers[entrynumbers].line && lines.numbers == fields + surplus;
    return pass.why == stop::end && surplus > 0 && surplus < fields && whole &&
           oneentryaline(lines);
}

// The word where reading stopped after the last entry, read again; false
// where it cannot be.  One that does not read as the pass read it means
// that the file changed.
[[gnu::noinline]] bool settypedat(problem& p, std::FILE* file, const reading& pass,
                                  const table& grades)
{
    window w = readfrom(file, pass.at);
    std::string_view word = bytes(w, 0, wordend(w, 0));
    if (!word.empty() && !readsaspass(word, pass.at.offset, 0, pass, grades)) {
        p = aboutinput(message::changed);
        return true;
    }
    settyped(p, word);
    return !p.typed.empty();
}

// A word that runs on from the last number of the last entry, as "65,5"
// or "65%" does at the end of the file: the word rules name it whole.  Out
// of line, as settypedat is, so that their words' facts take no room in
// tellcounts' frame.
[[gnu::noinline]] bool stuckproblem(std::FILE* file, const reading& pass, const table& grades,
                                    problem& p)
{
    spot at = pass.numbers[entrynumbers - 1];
    window w = lineof(file, at);
    auto first = static_cast<std::size_t>(at.offset - w.from);
    if (!has(w, first))
        return false;
    std::size_t last = wordend(w, first);
    auto stopat = static_cast<std::size_t>(pass.at.offset - at.offset);
    if (!readsaspass(bytes(w, first, last), at.offset, stopat, pass, grades)) {
        p = aboutinput(message::changed);
        return true;
    }
    p = wordproblem(wordat(w, first, last, false), at);
    return true;
}

// Too few numbers, or too many.
[[gnu::noinline]] void tellcounts(std::FILE* file, const reading& pass, const table& grades,
                                  problems& found)
{
    int numbers = std::min(pass.stored, entrynumbers);
    int begun = (numbers + fields - 1) / fields;
    if (numbers % fields != 0) {
        problem p = aboutinput(message::endsinsideentry, pass.after);
        p.entryset = 1U << (begun - 1);
        p.count = numbers % fields;
        found.push_back(p);
    }
    if (begun == 0) {
        found.push_back(aboutinput(message::noentries));
    } else if (begun < entries) {
        problem p = aboutinput(message::fewentries);
        p.count = begun;
        found.push_back(p);
    }
    problem text = aboutinput(message::surplustext, pass.at);
    bool runson = pass.at.offset == pass.after.offset;
    if (pass.stored == entrynumbers && pass.why == stop::word &&
        (runson ? stuckproblem(file, pass, grades, text) : settypedat(text, file, pass, grades))) {
        found.push_back(text);
    } else if (pass.stored > entrynumbers && extraonlastline(pass)) {
        problem p = aboutinput(message::extranumbers, pass.numbers[entrynumbers]);
        p.count = pass.stored - entrynumbers + fields;
        found.push_back(p);
    } else if (pass.stored > entrynumbers) {
        found.push_back(aboutinput(message::surplusentries, pass.numbers[entrynumbers]));
    } else if (pass.stored == entrynumbers && pass.why == stop::word) {
        found.push_back(aboutinput(message::textafter, pass.at));  // not to be read again
    } else if (pass.stored == entrynumbers && pass.why != stop::end) {
        found.push_back(aboutinput(message::surplusentries, pass.at));
    }
}

// Whether a digit comes soon after the Ctrl-Z that ended the file: the
// numbers after it were not read.
bool digitsafter(std::FILE* file, spot ctrlz)
{
    if (ctrlz.line == 0)
        return false;
    window w = readagain(file, ctrlz.offset + 1, 0, 0);
    for (std::size_t i = 0; i < chunk && has(w, i); ++i)
        if (isdigitbyte(byteat(w, i)))
            return true;
    return false;
}

// The note on a key or a grade the table rounds; none where it cannot be
// read again to quote it.
void tellnote(std::FILE* file, const reading& pass, const table& grades, problems& found)
{
    int number = unshown(pass, grades);
    if (number < 0)
        return;
    spot at = pass.numbers[number];
    problem p = aboutinput(number % fields == 0 ? message::keynote : message::gradenote, at);
    p.status = cleanrun;
    window w = readfrom(file, at);
    std::string_view typed = numbertextat(w);
    if (typed.empty())
        return;
    p.value = grades[number / fields][number % fields];
    // Where the window holds the number whole, it must be the one the pass
    // read there.
    bool whole = typed.size() < w.size || w.file == nullptr;
    if (whole && !readsasstored(typed, at.offset, number, 1, pass, grades)) {
        found.push_back(aboutinput(message::changed));
        return;
    }
    settyped(p, typed);
    found.push_back(p);
}

// What the run did, said once at the end: where reading stopped, and that
// the cells from there on count as 0.
void tellclosing(const reading& pass, problems& found)
{
    bool stopped =
        pass.why == stop::word || pass.why == stop::toolarge || pass.why == stop::readerror;
    if (!stopped || pass.stored >= entrynumbers)
        return;
    if (pass.stored == 0 && pass.why != stop::toolarge)
        found.push_back(aboutinput(message::nothingread));
    else
        found.push_back(aboutinput(
            pass.why == stop::toolarge ? message::stoppedafter : message::stopped, pass.at));
}

// The first lines of the file that hold anything, as many as the table
// has rows and one more: the numbers of each, as extraction reads them, and
// whether it ends in a blank, as the table's text does.
struct shapeline {
    int numbers = 0;
    double values[columns]{};  // the first of them
    bool words = false;        // it holds a word that is no number
    bool trailingblank = false;
};

// The markers that gradetable shows before the table, where the file
// starts with them and a digit after them: the screen pasted back.
std::size_t markersat(window& w, std::size_t i)
{
    std::size_t end = i;
    while (has(w, end) && byteat(w, end) == marker[0])
        ++end;
    return end > i && has(w, end) && isdigitbyte(byteat(w, end)) ? end - i : 0;
}

// The file's first lines, from after any markers; markers says whether
// there were.
[[gnu::noinline]] int firstlines(std::FILE* file, shapeline (&lines)[rows + 1], bool& markers)
{
    window w = readagain(file, 0, 1, 0);
    std::size_t i = skipspace(w, markbytes(w), true);
    std::size_t shown = markersat(w, i);
    markers = shown != 0;
    i += shown;
    int count = 0;
    while (count <= rows && has(w, i)) {
        shapeline& l = lines[count++];
        for (long long line = w.line; has(w, i) && w.line == line;) {
            std::size_t end = wordend(w, i);
            wordread r = readword(bytes(w, i, end));
            l.words = l.words || r.rest != end - i;
            for (int k = 0; k < std::min(r.numbers, listedvalues); ++k)
                if (l.numbers + k < columns)
                    l.values[l.numbers + k] = r.values[k];
            l.numbers += r.numbers;
            // The blank the table writes, not the CR of a CR LF.
            l.trailingblank = has(w, end) && spaces.of[byteat(w, end)] == blank;
            i = skipspace(w, end, true);
        }
    }
    return count;
}

// A problem of the whole file, and its count.  Out of line, so that the
// problem takes no room in tellshape's frame beside the lines.
[[gnu::noinline]] void tellfile(message kind, int count, problems& found)
{
    problem p = aboutinput(kind);
    p.count = count;
    found.push_back(p);
}

// A line of an entry and its total: six numbers, the last the sum of the
// four grades, as the calculation adds them, give or take a rounding of
// what was typed.
bool withtotal(const shapeline& l)
{
    if (l.words || l.numbers != columns)
        return false;
    double total = 0;
    for (int k = 1; k < totalcolumn; ++k)
        total += l.values[k];
    return std::fabs(total - l.values[totalcolumn]) <= 0.01 * std::max(1.0, std::fabs(total));
}

// The count of numbers on each of the lines, where it is the same on
// every one and they hold no word; else -1.
int samecount(const shapeline* lines, int count)
{
    for (int r = 1; r < count; ++r)
        if (lines[r].words || lines[r].numbers != lines[0].numbers)
            return -1;
    return count > 0 && !lines[0].words ? lines[0].numbers : -1;
}

// Whether the first numbers of the lines go up by whole numbers, as keys
// do: then a line of four numbers has its key, and lacks a grade.
bool keysfirst(const shapeline* lines, int count)
{
    for (int r = 0; r < count; ++r) {
        double key = lines[r].values[0];
        if (key != std::floor(key) || (r > 0 && key <= lines[r - 1].values[0]))
            return false;
    }
    return true;
}

// The shape of the whole file, judged before any line of it: the table
// that gradetable saved (six lines of six numbers each followed by a blank
// and the last line's key 0), or showed (its markers first, the blanks
// perhaps lost in the pasting); entries with their totals, on every line
// but one at most; or five lines of the same count of numbers, not an
// entry's, where the keys are missing or each line holds a number too
// many.  Each is said once, and is all there is to say.  Out of line, as
// explain is: inlined, its lines would take room in a frame that the rest
// of the explanation needs too, past 1 KiB.
[[gnu::noinline]] bool tellshape(std::FILE* file, const reading& pass, problems& found)
{
    // Each shape starts with a line of other than an entry's count, as the
    // pass saw it, or with markers, where nothing was read.
    int first = 0;
    while (first < pass.stored && pass.numbers[first].line == pass.numbers[0].line)
        ++first;
    bool maybemarkers = pass.stored == 0 && pass.why == stop::word && pass.at.line == 1;
    // Lines of one other count hold numbers alone, read to the end or
    // until the table is full.
    bool numbersonly = pass.why == stop::end || pass.why == stop::full;
    if (first != columns && !maybemarkers && (first == fields || !numbersonly))
        return false;
    shapeline lines[rows + 1];
    bool markers = false;
    int count = firstlines(file, lines, markers);
    bool table = count == rows && lines[summaryrow].values[0] == 0;
    for (int r = 0; r < count && table; ++r)
        table =
            !lines[r].words && lines[r].numbers == columns && (lines[r].trailingblank || markers);
    int totals = 0;
    for (int r = 0; r < std::min(count, entries); ++r)
        totals += withtotal(lines[r]) ? 1 : 0;
    bool withtotals = totals >= 2 && totals >= std::min(count, entries) - 1;
    int each = count == entries && !markers ? samecount(lines, count) : -1;
    if (table)
        tellfile(markers ? message::ownscreen : message::owntable, 0, found);
    else if (withtotals)
        tellfile(message::totalsgiven, 0, found);
    else if (each == fields - 1 && !keysfirst(lines, count))
        tellfile(message::keysmissing, each, found);
    else if (each > 0 && each != fields)
        tellfile(message::eachline, each, found);
    else
        return false;
    return true;
}

// What the file is as a whole, where that is all there is to say: a file
// saved as UTF-16 (reading stops at its first NUL, after at most one
// digit), a failed read, a document of another program.
bool tellwhole(const reading& pass, encoding kind, problems& found)
{
    problem p;
    if (kind == encoding::utf16) {
        p = aboutinput(message::utf16);
    } else if (pass.why == stop::readerror) {
        p = aboutinput(pass.error == EISDIR ? message::inputisfolder : message::readfailed);
        p.error = pass.error;
    } else if (kind == encoding::utf16unmarked) {
        p = aboutinput(message::utf16unmarked, pass.at);
    } else if (kind != encoding::text && pass.why == stop::word && pass.stored == 0) {
        p = aboutinput(documentmessage(kind));
    } else {
        return false;
    }
    found.push_back(p);
    return true;
}

// Whether the file ends its lines with CR alone: the pass met no LF, and
// a CR; where it did not read to the end, no LF stands in the file's first
// window either (ends, what lineendin found there).
bool crlined(const reading& pass, char ends)
{
    bool whole = pass.why == stop::end;
    return !pass.lf && pass.cr && (whole || ends != '\n');
}

// The pass's places, with their lines counted by CR: kept, as the pass
// keeps its own, where the stack's limit does not count.
const reading& counted(const reading& pass)
{
    static reading bycr;
    bycr = pass;
    bycr.at = pass.bycr.at;
    std::copy_n(pass.bycr.numbers, pass.stored, bycr.numbers);
    bycr.after = pass.bycr.after;
    bycr.ctrlz = pass.bycr.ctrlz;
    return bycr;
}

// The line end that the first bytes of a file hold: LF where they hold
// one, else CR where they hold one, else 0.
char lineendin(std::string_view first)
{
    if (first.find('\n') != std::string_view::npos)
        return '\n';
    return first.find('\r') != std::string_view::npos ? '\r' : 0;
}

// What ends the file's lines: CR alone where the file has no LF.  Where
// the pass met no line end, its places are on line 1 either way, and the
// file's first window tells.
char lineendof(const reading& pass, char ends)
{
    bool none = !pass.lf && !pass.cr;
    return crlined(pass, ends) || (none && ends == '\r') ? '\r' : '\n';
}

// The diagnosis proper: all there is to say before the closing line, in
// the order it is told; false where the file's shape is all there is.  Out
// of line, so that its problems and windows take no room in the frame
// that catches what it cannot get.
[[gnu::noinline]] bool explain(std::FILE* infile, std::string_view head, const reading& pass,
                               const table& grades, problems& found)
{
    encoding kind = savedas(head);
    if (tellwhole(pass, kind, found))
        return true;
    if (tellshape(infile, pass, found))
        return false;
    layout lines = stoppedinside(pass) ? judgedlines(pass) : layoutof(pass, readall(pass));
    if (shifted(lines))
        found.push_back(shiftednote(lines));
    if (readall(pass) && pass.stored < entrynumbers && digitsafter(infile, pass.ctrlz))
        found.push_back(aboutinput(message::ctrlz, pass.ctrlz));
    if (stoppedinside(pass) || pass.joined >= 0 || shifted(lines))
        tellstop(infile, pass, grades, found);
    if (!stoppedinside(pass))
        tellcounts(infile, pass, grades, found);
    tellnote(infile, pass, grades, found);
    return true;
}

// All there is to say, the closing line included; false where the steps
// or the room ran out first.  closing says whether the closing line is
// due; pass is the count of the lines that holds.
bool toldwithin(std::FILE* infile, const reading& kept, const reading*& pass, const table& grades,
                problems& found, bool& closing)
{
    if (!problemmet(*pass)) {
        tellnote(infile, *pass, grades, found);
    } else {
        // The file's first bytes, read once: a window's worth where the
        // pass met no LF and did not read to the end, to tell which line
        // end holds.
        bool known = kept.lf || kept.why == stop::end;
        std::string_view first = readhead(infile, known ? chunk : lookedat);
        linebreak = lineendof(kept, kept.lf ? '\n' : lineendin(first));
        // Where the pass met no line end, both counts are the same.
        pass = linebreak == '\r' ? &counted(kept) : &kept;
        closing = explain(infile, first.substr(0, chunk), *pass, grades, found);
    }
    if (stepsranout() != 0 || roomlacked())
        return false;
    if (closing)
        tellclosing(*pass, found);
    return true;
}

// Room for the lines said whatever the explanation could not get, so that
// saying them needs no memory: where none can be had, the last lines told
// make it.
constexpr std::size_t closinglines = 2;

void makeroom(problems& found)
{
#ifdef __cpp_exceptions
    try {
        found.reserve(found.size() + closinglines);
    } catch (const std::bad_alloc&) {
        while (!found.empty() && found.size() + closinglines > found.capacity())
            found.pop_back();
    }
#else
    found.reserve(found.size() + closinglines);  // or the run ends (main.cpp)
#endif
}

}  // namespace

void diagnose(std::FILE* infile, const reading& kept, const table& grades, problems& found)
{
    diagnosewithin(infile, kept, grades, found, stepsabyte * static_cast<long long>(lookedat));
}

void diagnosewithin(std::FILE* infile, const reading& kept, const table& grades, problems& found,
                    long long steps)
{
    startlooking(steps);
    // Read to its end, the file's line ends are known from the pass alone.
    const reading* pass = kept.why == stop::end && crlined(kept, 0) ? &counted(kept) : &kept;
    // What the explanation cannot get, memory or its steps, it does
    // without: the lines told so far stand, one line says it was cut
    // short, and the table is shown and saved as ever.
    bool closing = true;
#ifdef __cpp_exceptions
    try {
        if (toldwithin(infile, kept, pass, grades, found, closing))
            return;
    } catch (const std::bad_alloc&) {
        closing = true;
    }
#else
    if (toldwithin(infile, kept, pass, grades, found, closing))
        return;
#endif
    makeroom(found);
    if (stepsranout() != 0)
        found.push_back(aboutinput(message::lookingstopped, {stepsranout(), 0, 0}));
    else
        found.push_back(aboutinput(message::cutshort));
    if (closing)
        tellclosing(*pass, found);
}

void checksums(const table& grades, problems& found)
{
    bool finite = true;
    for (const auto& row : grades)
        finite = finite && std::all_of(std::begin(row), std::end(row),
                                       [](double v) { return std::isfinite(v); });
    if (!finite)
        found.push_back(aboutinput(message::overflow));
}
