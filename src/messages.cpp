// The messages: every sentence the program says about a problem, and
// the one renderer that fills a sentence in from a problem's facts.
//
// A placeholder in capitals, {WORD}, stands for a fact of the problem, and
// the manual writes it as its name, WORD.  One in lower case, {entries},
// stands for a word of the build: a file's name or the table's shape.
// "{N numbers}" counts the numbers with the noun that fits, "1 number" or
// "2 numbers"; ENTRIES is "entry 2" or "entries 2 to 5".
#include "messages.h"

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

// The word with its first comma made a point: "85,5" is 85.5.
std::string pointed(std::string_view word)
{
    std::string text(word);
    auto comma = text.find(',');
    if (comma != std::string::npos)
        text[comma] = '.';
    return text;
}

struct sentence {
    message kind;
    const char* text;
};

constexpr sentence catalogue[] = {
    {message::cannotopenin, "{input}: cannot open: {REASON} (in {FOLDER})"},
    {message::cannotopeninprogramfolder, "{input}: cannot open: {REASON} (in {FOLDER}): run "
                                         "gradetable.exe in the folder of {input}, not in its own"},
    {message::cannotopen, "{input}: cannot open: {REASON}"},
    {message::inputdanglinglink,
     "{input}: cannot open: {REASON} (a symbolic link to '{TARGET}', which does not exist)"},
    {message::nearname, "{input}: cannot open: {REASON} (in {FOLDER}); the folder holds '{NAME}': "
                        "rename it to {input}"},
    {message::nearnametyped, "{input}: cannot open: {REASON} (in {FOLDER}); rename '{NAME}' to "
                             "{input} (Windows hides the {extension} at its end)"},
    {message::nearcsv, "{input}: cannot open: {REASON} (in {FOLDER}); save '{NAME}' as text "
                       "separated by tabs or blanks, named {input}"},
    {message::nearsheet, "{input}: cannot open: {REASON} (in {FOLDER}); save the sheet '{NAME}' as "
                         "Text (Tab delimited), named {input}"},
    {message::insubfolder, "{input}: cannot open: {REASON} (in {FOLDER}); the folder '{NAME}' in "
                           "it holds {input}: run gradetable there"},
    {message::inputisfolder,
     "{input}: is a folder, not a file: rename or remove it, and save the grades as {input}"},
    {message::readfailed, "{input}: read error: {REASON}"},
    {message::inputisownpipe, "{input}: is the pipe that gradetable's output goes into, so it was "
                              "not read"},
    {message::utf16, "{input}: saved as Unicode (UTF-16), which holds no number to read: save it "
                     "as UTF-8 or ANSI text"},
    {message::utf16unmarked, "{input}:{L}:{C}: saved as Unicode (UTF-16), where no number can be "
                             "read whole: save it as UTF-8 or ANSI text"},
    {message::zipfile, "{input}: a zip file, as .xlsx, .ods and .docx are, not text: save the "
                       "sheet as Text (Tab delimited)"},
    {message::compoundfile, "{input}: an Excel (.xls) or Word (.doc) document, not text: save the "
                            "sheet as Text (Tab delimited)"},
    {message::pdffile,
     "{input}: a PDF document, not text: copy the numbers into Notepad and save them as {input}"},
    {message::rtffile,
     "{input}: a WordPad or Word document (RTF), not text: in WordPad, save it as a Text Document"},
    {message::htmlfile, "{input}: a web page (HTML), not text: copy the numbers into Notepad and "
                        "save them as {input}"},
    {message::owntable, "{input}: looks like the table gradetable saves ({output}), not the "
                        "grades: put the grades in it"},
    {message::totalsgiven, "{input}: every line holds {columns} numbers, the last a total: delete "
                           "it, since gradetable adds the totals"},
    {message::lineshifts, "{input}:{L}: this line holds {N numbers}, not {fields}, so the numbers "
                          "of {ENTRIES} come from other lines"},
    {message::joined, "{input}:{L}:{C}: '{WORD}' is read as {N numbers}, {NUMBERS}: put a blank "
                      "between them, or write one"},
    {message::spaceword,
     "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is {LOOKS}; type an ordinary space"},
    {message::fullwidthword, "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is full width; "
                             "type digits and signs in half width"},
    {message::dashword,
     "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is {LOOKS}; type the '-' key instead"},
    {message::hiddenword, "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is {LOOKS}, which "
                          "does not show; delete it"},
    {message::quoteword,
     "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is {LOOKS}; delete it"},
    {message::commentline,
     "{input}:{L}:{C}: '{WORD}' starts a comment or a formula, not a number: delete the line"},
    {message::headingline, "{input}:{L}:{C}: '{WORD}' is not a number: line 1 looks like a title "
                           "or column headings; delete it"},
    {message::quotedfields, "{input}:{L}:{C}: '{WORD}' is numbers in quotes, as CSV text has them: "
                            "save as Text (Tab delimited)"},
    {message::commas, "{input}:{L}:{C}: '{WORD}' is numbers separated by commas: save the sheet as "
                      "Text (Tab delimited)"},
    {message::semicolons, "{input}:{L}:{C}: '{WORD}' is numbers separated by semicolons: save the "
                          "sheet as Text (Tab delimited)"},
    {message::decimalcomma,
     "{input}:{L}:{C}: '{WORD}' is not a number: write {POINTED}, with a point"},
    {message::spaceafter, "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' after {NUMBERS} is "
                          "{LOOKS}; type an ordinary space"},
    {message::emptyexponent, "{input}:{L}:{C}: '{WORD}' is not a number: an 'e' starts a power of "
                             "ten, as in 9e1, and none follows"},
    {message::notanumberafter, "{input}:{L}:{C}: '{WORD}' is not a number: '{MARK}' is stuck to "
                               "{NUMBERS}; write each number alone"},
    {message::wordforkey, "{input}:{L}:{C}: '{WORD}' is not a number: a key is a number, such as a "
                          "student number, not a name"},
    {message::wordforgrade,
     "{input}:{L}:{C}: '{WORD}' is not a number: a grade is a number of points, not a letter"},
    {message::outofrange, "{input}:{L}:{C}: '{WORD}' is out of range: it counts as {LARGEST}"},
    {message::toolargeword, "{input}:{L}:{C}: '{WORD}' is out of range, too large for any number"},
    {message::linecount, "{input}:{L}: this line holds {N numbers}, not {fields}"},
    {message::morelines, "{input}: and {N} more lines with problems"},
    {message::notlooked, "{input}:{L}: the lines after this one were not looked at for mistakes"},
    {message::lookingstopped, "{input}:{L}: looking for mistakes stopped in this line, as it took "
                              "too long; the rest was not looked at"},
    {message::cutshort, "{input}: out of memory while looking for mistakes, so not every one may "
                        "be named"},
    {message::changed, "{input}: was changed while gradetable read it: save it, then run "
                       "gradetable again"},
    {message::endsinsideentry, "{input}:{L}:{C}: the file ends inside entry {E}, after {N} of its "
                               "{fields} numbers; the rest count as 0"},
    {message::fewentries,
     "{input}: only {N} of {entries} entries; the missing entries count as 0 in the averages"},
    {message::noentries, "{input}: no entries; every number counts as 0"},
    {message::surplusentries, "{input}:{L}:{C}: more than {entries-word} entries; everything after "
                              "the {last-entry} is ignored"},
    {message::extranumbers, "{input}:{L}:{C}: this line holds {N} numbers, not {fields}; what "
                            "follows the {last-entry} entry is ignored"},
    {message::surplustext,
     "{input}:{L}:{C}: '{WORD}' follows the {last-entry} entry; everything after it is ignored"},
    {message::textafter, "{input}:{L}:{C}: what follows the {last-entry} entry here is no number; "
                         "it is ignored"},
    {message::ctrlz, "{input}:{L}:{C}: a Ctrl-Z ends the file here, as Windows takes it; delete it "
                     "to read the numbers after it"},
    {message::keynote, "{input}:{L}:{C}: note: the key '{KEY}' shows as {SHOWN}: the table shows "
                       "{precision-word} significant digits"},
    {message::gradenote, "{input}:{L}:{C}: note: the grade '{WORD}' shows as {SHOWN}: the table "
                         "shows {precision-word} significant digits"},
    {message::stopped,
     "{input}:{L}:{C}: reading stopped here, so every number from here on counts as 0"},
    {message::stoppedafter,
     "{input}:{L}:{C}: reading stopped after this number, so every number after it counts as 0"},
    {message::nothingread, "{input}: nothing was read, so every number counts as 0"},
    {message::overflow, "{input}: the numbers are too large to add up, so the table shows inf or "
                        "nan: write smaller ones"},
    {message::cannotcreate, "{output}: cannot create: {REASON}; the table was not saved"},
    {message::foldernotwritable, "{output}: cannot create: {REASON}; the table was not saved: run "
                                 "gradetable in a folder of your own"},
    {message::cannotopenoutput,
     "{output}: cannot open for writing: {REASON}; the table was not saved"},
    {message::outputlocked, "{output}: cannot open for writing: {REASON}; the table was not saved: "
                            "close it or make it writable"},
    {message::outputisfolder,
     "{output}: is a folder, not a file: rename or remove it; the table was not saved"},
    {message::danglinglink, "{output}: cannot save the table: {REASON} (a symbolic link to "
                            "'{TARGET}', which does not exist)"},
    {message::danglingchain, "{output}: cannot save the table: {REASON} (a chain of symbolic "
                             "links, and '{NAME}' in it leads to nothing)"},
    {message::linkloop, "{output}: cannot save the table: {REASON} (a symbolic link through too "
                        "many links, or a loop)"},
    {message::outputisinput,
     "{output}: is {input} itself (a link); the table was not saved, so that {input} is kept"},
    {message::outputsameasinput, "{output}: is {input} itself (the same file); the table was not "
                                 "saved, so that {input} is kept"},
    {message::linktoinput, "{output}: is a symbolic link to '{TARGET}', which would make a new "
                           "{input}; the table was not saved"},
    {message::outputindoubt, "{output}: may be {input}, which cannot be told: {REASON}; the table "
                             "was not saved"},
    {message::writefailed, "{output}: write error: {REASON}; the table was not saved: {output} is "
                           "now empty or incomplete"},
    {message::closefailed, "{output}: cannot close: {REASON}; the table may not be saved in full: "
                           "{output} may be empty or incomplete"},
    {message::tablenotshown,
     "standard output: write error: {REASON}; the table could not be shown"},
    {message::stdoutisinput,
     "standard output: is {input} itself; the table was not shown, so that {input} is kept"},
    {message::stdoutindoubt, "standard output: may be {input}, which cannot be told: {REASON}; the "
                             "table was not shown"},
    {message::answerisinput,
     "standard output: is {input} itself; nothing was shown, so that {input} is kept"},
    {message::answerindoubt,
     "standard output: may be {input}, which cannot be told: {REASON}; nothing was shown"},
    {message::helpnotshown, "standard output: write error: {REASON}; the help could not be shown"},
    {message::versionnotshown,
     "standard output: write error: {REASON}; the version could not be shown"},
    {message::ignoredargument,
     "note: ignoring the argument '{ARG}': gradetable takes none; see {HELP}"},
    {message::ignoredfileargument, "note: ignoring '{ARG}': gradetable reads {input} in the "
                                   "current folder (in {FOLDER}); see {HELP}"},
    {message::outofmemory, "out of memory: the run was stopped, and the table may not be shown or "
                           "saved; close other programs"},
};

constexpr bool inorder()
{
    bool ordered = std::size(catalogue) == messagecount;
    for (std::size_t i = 0; i < std::size(catalogue); ++i)
        ordered = ordered && catalogue[i].kind == static_cast<message>(i);
    return ordered;
}
static_assert(inorder(), "the catalogue holds one sentence for each message, in their order");

// The table's shape is a build setting, and a sentence spells the numbers
// it takes: in words up to twelve, in digits beyond.
const char* const numberwords[] = {"zero",  "one",   "two",  "three", "four",   "five",  "six",
                                   "seven", "eight", "nine", "ten",   "eleven", "twelve"};
const char* const ordinals[] = {"zeroth", "first",    "second",  "third",  "fourth",
                                "fifth",  "sixth",    "seventh", "eighth", "ninth",
                                "tenth",  "eleventh", "twelfth"};
static_assert(std::size(numberwords) == std::size(ordinals), "a word and an ordinal each");
constexpr int spelled = static_cast<int>(std::size(numberwords));

std::string numberword(int n)
{
    return n >= 0 && n < spelled ? numberwords[n] : std::to_string(n);
}

std::string ordinal(int n)
{
    if (n >= 0 && n < spelled)
        return ordinals[n];
    int last = n % 10;
    bool teen = n % 100 / 10 == 1;
    const char* suffix = teen || last == 0 || last > 3 ? "th"
                         : last == 1                   ? "st"
                         : last == 2                   ? "nd"
                                                       : "rd";
    return std::to_string(n) + suffix;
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
    {"markers-word", [] { return numberword(entries + 2); }},  // for a file of whole lines
    {"entries", [] { return std::to_string(entries); }},
    {"entries-word", [] { return numberword(entries); }},
    {"last-entry", [] { return ordinal(entries); }},
    {"fields", [] { return std::to_string(fields); }},
    {"columns", [] { return std::to_string(columns); }},
    {"fields-word", [] { return numberword(fields); }},
    {"grades-word", [] { return numberword(fields - 1); }},
    {"precision-word", [] { return numberword(precision); }},
};

// Text from outside the program (a word of input.txt, an argument, the
// folder's name) as a message shows it: printable UTF-8 as it is, anything
// else as \xHH byte by byte, and the ASCII bytes in also too.  A text that
// was cut short ends before a character it would split.
std::string escaped(const std::string& text, bool cut, const char* also)
{
    static const char hex[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        utf8char u = decodeutf8(bytes + i, text.size() - i);
        if (u.cut && cut)
            break;
        bool shown = u.length != 0 && printable(u.code) &&
                     !(u.code < 0x80 && std::strchr(also, static_cast<int>(u.code)) != nullptr);
        std::size_t length = u.length != 0 ? u.length : 1;
        if (shown) {
            out.append(text, i, length);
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
// longestquote bytes, escaped, and "..." where it goes on.
std::string quotedtext(const std::string& typed, bool wascut)
{
    bool cut = wascut || typed.size() > longestquote;
    std::string shown = escaped(typed.substr(0, longestquote), cut, "'\\");
    return cut ? shown + "..." : shown;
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
    return error != 0 ? std::strerror(error) : "unknown error";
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
    {"POINTED", [](const problem& p) { return quotedtext(pointed(p.typed), p.cut); }},
    {"NAME", quotedname},
    {"TARGET", quotedtyped},
    {"KEY", quotedtyped},
    {"MARK", [](const problem& p) { return escaped(p.mark, false, "'\\"); }},
    {"LOOKS", looksname},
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
    return rendered(catalogue[static_cast<int>(p.kind)].text, &p);
}

std::string listedtext(message kind)
{
    return rendered(catalogue[static_cast<int>(kind)].text, nullptr);
}

std::string filledin(const char* text)
{
    return rendered(text, nullptr);
}

const char* catalogued(message kind)
{
    return catalogue[static_cast<int>(kind)].text;
}
