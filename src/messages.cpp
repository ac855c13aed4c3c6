// The messages: every sentence the program says about a problem, and
// the one renderer that fills a sentence in from a problem's facts.
//
// A placeholder in capitals, {WORD}, stands for a fact of the problem, and
// the manual writes it as its name, WORD.  One in lower case, {entries},
// stands for a word of the build: a file's name or the table's shape.
// "{N numbers}" counts the numbers with the noun that fits, "1 number" or
// "2 numbers"; ENTRIES is "entry 2" or "entries 2 to 5".
#include "messages.h"

#include "files.h"
#include "number.h"
#include "unicode.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

problem aboutinput(message kind, spot at)
{
    problem p;
    p.kind = kind;
    p.line = at.line;
    p.column = at.column;
    return p;
}

void settyped(problem& p, std::string_view text)
{
    p.typed.assign(text.substr(0, longestquote));
    p.cut = text.size() > longestquote;
}

std::string inputextension()
{
    std::string name = inputname;
    return name.substr(name.rfind('.'));
}

namespace {

// Each kind's sentence, in the order of the kinds.
constexpr const char* catalogue[] = {
#define MESSAGE(kind, sentence) sentence,
#include "catalogue.inc"
#undef MESSAGE
};

// A sentence spells the table's counts in words, which go up to twelve:
// a table of another shape that counts past them does not build.
const char* const numberwords[] = {"zero",  "one",   "two",  "three", "four",   "five",  "six",
                                   "seven", "eight", "nine", "ten",   "eleven", "twelve"};
const char* const ordinals[] = {"zeroth", "first",    "second",  "third",  "fourth",
                                "fifth",  "sixth",    "seventh", "eighth", "ninth",
                                "tenth",  "eleventh", "twelfth"};
static_assert(std::size(numberwords) == std::size(ordinals), "a word and an ordinal each");

template <int n> std::string numberword()
{
    static_assert(n >= 0 && n < static_cast<int>(std::size(numberwords)), "a count with no word");
    return numberwords[n];
}

template <int n> std::string ordinal()
{
    static_assert(n >= 0 && n < static_cast<int>(std::size(ordinals)), "a count with no word");
    return ordinals[n];
}

struct buildword {
    std::string_view name;
    std::string (*text)();
};

const buildword buildwords[] = {
    {"input", [] { return std::string(inputname); }},
    {"output", [] { return std::string(outputname); }},
    {"extension", inputextension},
    {"marker", [] { return std::string(marker); }},
    {"markers-word", numberword<entries + 2>},  // for a file of whole lines
    {"entries", [] { return std::to_string(entries); }},
    {"entries-word", numberword<entries>},
    {"last-entry", ordinal<entries>},
    {"fields", [] { return std::to_string(fields); }},
    {"columns", [] { return std::to_string(columns); }},
    {"fields-word", numberword<fields>},
    {"grades-word", numberword<fields - 1>},
    {"precision-word", numberword<precision>},
};

// Text from outside the program (a word of input.txt, an argument, the
// folder's name) as a message shows it: printable UTF-8 as it is, and on
// Windows a byte of ANSI text as its code page shows it; anything else as
// \xHH byte by byte, and the ASCII bytes in also too.  A text that
// was cut short ends before a character it would split.  It takes at most
// so many columns, a character one and an escaped byte four; more says
// whether it stopped short of them.
std::string escaped(const std::string& text, bool cut, const char* also,
                    std::size_t columns = std::string::npos, bool* more = nullptr)
{
    static const char hex[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::string out;
    std::size_t used = 0;
    for (std::size_t i = 0; i < text.size();) {
        utf8char u = decodeutf8(bytes + i, text.size() - i);
        if (u.cut && cut)
            break;
        bool shown = u.length != 0 && printable(u.code) &&
                     !(u.code < 0x80 && std::strchr(also, static_cast<int>(u.code)) != nullptr);
        std::size_t length = u.length != 0 ? u.length : 1;
        // A byte of ANSI text, on Windows, as its code page shows it.
        char32_t ansi = u.length == 0 ? ansicharacter(bytes[i]) : 0;
        bool ansishown = ansi >= 0x80 && printable(ansi);
        std::size_t width = shown || ansishown ? 1 : 4 * length;
        if (columns != std::string::npos && used + width > columns) {
            if (more != nullptr)
                *more = true;
            break;
        }
        used += width;
        if (shown) {
            out.append(text, i, length);
        } else if (ansishown) {
            out += encodeutf8(ansi);
        } else {
            for (std::size_t k = i; k < i + length; ++k) {
                out += "\\x";
                out += hex[bytes[k] >> 4];
                out += hex[bytes[k] & 0xf];
            }
        }
        i += length;
    }
    return out;
}

// What was typed, as a sentence quotes it between its ' marks: at most
// longestquote bytes, escaped, in as many columns, and "..." where it goes
// on.  A quote or a backslash in it shows as typed (1'001, C:\Users): the
// message ends the quote where its own text goes on.
std::string quotedtext(const std::string& typed, bool wascut)
{
    bool cut = wascut || typed.size() > longestquote;
    bool more = false;
    std::string shown = escaped(typed.substr(0, longestquote), cut, "", longestquote, &more);
    return cut || more ? shown + "..." : shown;
}

std::string quotedtyped(const problem& p)
{
    return quotedtext(p.typed, p.cut);
}

// A file's name whole, as the folder holds it: a name is short, and the
// blanks at either end show as \x20, since they may be all that makes it
// differ from the name wanted.
std::string quotedname(const problem& p)
{
    const std::string& name = p.typed;
    auto first = std::min(name.find_first_not_of(' '), name.size());
    auto end = std::max(name.find_last_not_of(' ') + 1, first);
    std::string shown;
    for (std::size_t i = 0; i < first; ++i)
        shown += "\\x20";
    shown += escaped(name.substr(first, end - first), false, "'\\");
    for (std::size_t i = end; i < name.size(); ++i)
        shown += "\\x20";
    return shown;
}

#ifdef _WIN32
const char* const escapedinfolder = "";  // Windows names folders with backslashes
#else
const char* const escapedinfolder = "\\";
#endif

// "8", "1.2 and 0.3", "1.2, 0.3, 0.4 and 2 more".
std::string listed(const std::vector<std::string>& items)
{
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            list += i + 1 == items.size() ? " and " : ", ";
        list += items[i];
    }
    return list;
}

std::string numbers(const problem& p)
{
    std::vector<std::string> items;
    long long named = std::min<long long>(p.count, listedvalues);
    for (long long i = 0; i < named; ++i)
        items.push_back(numbertext(p.values[i]));
    if (p.count > named)
        items.push_back(std::to_string(p.count - named) + " more");
    return listed(items);
}

// The entries of the set, in order, a run of three or more as "2 to 5",
// after the noun that fits: "entry 2", "entries 1 and 2".
std::string entrylist(unsigned entryset)
{
    std::vector<int> set;
    for (int e = 0; e < entries; ++e)
        if ((entryset & (1U << e)) != 0)
            set.push_back(e + 1);
    auto size = static_cast<int>(set.size());
    if (size == 1)
        return "entry " + std::to_string(set.front());
    if (size >= 3 && set.back() - set.front() + 1 == size)
        return "entries " + std::to_string(set.front()) + " to " + std::to_string(set.back());
    std::vector<std::string> items(set.size());
    std::transform(set.begin(), set.end(), items.begin(), [](int e) { return std::to_string(e); });
    return "entries " + listed(items);
}

// The first entry of the set, from 1; 0 for none.
int firstentry(unsigned entryset)
{
    for (int e = 0; e < entries; ++e)
        if ((entryset & (1U << e)) != 0)
            return e + 1;
    return 0;
}

std::string reason(int error)
{
    return error != 0 ? errortext(error) : "unknown error";
}

// What a fact that the problem does not hold shows: a mark that no fact
// makes, which the tests look for.
const char missing[] = "?";

std::string counted(long long count)
{
    return count > 0 ? std::to_string(count) : missing;
}

// The name in words of the character MARK holds.
std::string looksname(const problem& p)
{
    char32_t code = firstcharacter(p.mark).code;
    const lookalike* l = lookalikeof(code);
    if (l != nullptr)
        return l->name;
    if (sequencelength(p.mark) == p.mark.size() && !p.mark.empty())
        return "a control sequence";
    if (control(code) && !p.mark.empty())
        return "a control character";
    return specialspace(code) ? "a special space" : missing;
}

struct fact {
    std::string_view name;
    std::string (*text)(const problem&);
};

const fact facts[] = {
    {"L", [](const problem& p) { return counted(p.line); }},
    {"C", [](const problem& p) { return counted(p.column); }},
    {"N", [](const problem& p) { return counted(p.count); }},
    {"N numbers",
     [](const problem& p) { return counted(p.count) + (p.count == 1 ? " number" : " numbers"); }},
    {"E", [](const problem& p) { return counted(firstentry(p.entryset)); }},
    {"ENTRIES", [](const problem& p) { return p.entryset != 0 ? entrylist(p.entryset) : missing; }},
    {"NUMBERS", [](const problem& p) { return p.count > 0 ? numbers(p) : missing; }},
    {"LARGEST", [](const problem& p) { return numbertext(p.value); }},
    {"SHOWN", [](const problem& p) { return numbertext(p.value); }},
    {"WORD", quotedtyped},
    {"FIX", [](const problem& p) { return !p.fix.empty() ? quotedtext(p.fix, false) : missing; }},
    {"NAME", quotedname},
    {"TARGET", quotedtyped},
    {"KEY", quotedtyped},
    {"MARK", [](const problem& p) { return escaped(p.mark, false, ""); }},
    {"LOOKS", looksname},
    {"SCRIPT",
     [](const problem& p) {
         const char* script = scriptdigitof(firstcharacter(p.mark).code).script;
         return script != nullptr ? std::string(script) : missing;
     }},
    {"DIGIT",
     [](const problem& p) {
         char digit = p.mark.size() == 1 ? digitlike(p.mark[0]) : '\0';
         return digit != 0 ? std::string(1, digit) : missing;
     }},
    {"ARG", quotedtyped},
    {"REASON", [](const problem& p) { return reason(p.error); }},
    {"FOLDER", [](const problem& p) { return escaped(p.folder, false, escapedinfolder); }},
    {"HELP", [](const problem& p) { return !p.command.empty() ? p.command : missing; }},
};

// A placeholder's text: a build word, or a fact of the problem, or, with no
// problem, the fact's name.  An unknown one stays as it stands, for the
// documents check to find.
std::string filling(std::string_view name, const problem* given)
{
    const buildword* word = std::find_if(std::begin(buildwords), std::end(buildwords),
                                         [name](const buildword& w) { return name == w.name; });
    if (word != std::end(buildwords))
        return word->text();
    const fact* f = std::find_if(std::begin(facts), std::end(facts),
                                 [name](const fact& candidate) { return name == candidate.name; });
    if (f == std::end(facts))
        return "{" + std::string(name) + "}";
    return given != nullptr ? f->text(*given) : std::string(name);
}

// Room for most filled-in sentences, so that a line is built in one
// allocation rather than grown through several.
constexpr std::size_t renderedroom = 256;

std::string rendered(const char* text, const problem* given)
{
    std::string line;
    line.reserve(renderedroom);
    const char* open;
    while ((open = std::strchr(text, '{')) != nullptr) {
        const char* close = std::strchr(open, '}');
        if (close == nullptr)
            break;
        line.append(text, static_cast<std::size_t>(open - text));
        line +=
            filling(std::string_view(open + 1, static_cast<std::size_t>(close - open - 1)), given);
        text = close + 1;
    }
    line += text;
    return line;
}

}  // namespace

std::string messagetext(const problem& p)
{
    return rendered(catalogue[static_cast<int>(p.kind)], &p);
}

std::string listedtext(message kind)
{
    return rendered(catalogue[static_cast<int>(kind)], nullptr);
}

std::string filledin(const char* text)
{
    return rendered(text, nullptr);
}

const char* catalogued(message kind)
{
    return catalogue[static_cast<int>(kind)];
}
