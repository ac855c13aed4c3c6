// The fixes (fixes.h): the edits a message names, and their trial.
#include "fixes.h"

#include "unicode.h"
#include "window.h"

#include <algorithm>
#include <iterator>

namespace {

// The word's characters, each with what an edit makes of it: its own
// bytes, or others for it.
template <typename Edit> std::string edited(std::string_view word, Edit edit)
{
    std::string out;
    for (std::size_t i = 0; i < word.size();) {
        character c = firstcharacter(word.substr(i));
        out += edit(c);
        // The step is the length of the original character, not of what the edit made of it, so an
        // edit may delete or shorten freely. It relies on firstcharacter taking at least one byte
        // of a text that is not empty; with none the loop would not end.
        i += c.bytes.size();
    }
    return out;
}

bool isdash(char32_t code)
{
    const lookalike* l = lookalikeof(code);
    return l != nullptr && l->kind == message::dashword;
}

}  // namespace

bool works(std::string_view edited)
{
    for (std::size_t i = 0; i < edited.size(); ++i) {
        if (edited[i] == ' ')
            continue;
        // The last text has no blank after it: find then gives npos, which min brings down to the
        // word's end.
        std::size_t end = std::min(edited.find(' ', i), edited.size());
        std::string_view text = edited.substr(i, end - i);
        piece n = numberat(text, 0);
        // The number must reach the end of its text, so one that stops early fails the whole word.
        // A word that is empty or all blanks never gets here and passes.
        if (!n.number || n.toolarge || n.end != text.size())
            return false;
        i = end;
    }
    return true;
}

std::string withblanks(std::string_view word)
{
    // A special space inside the word splits it into several texts, which works() then tries one
    // by one.
    return edited(
        word, [](const character& c) { return specialspace(c.code) ? std::string(" ") : c.bytes; });
}

std::string withhalfwidth(std::string_view word)
{
    return edited(word, [](const character& c) {
        // The full-width forms of ASCII stand 0xfee0 above it.
        return fullwidth(c.code) ? std::string(1, static_cast<char>(c.code - 0xfee0)) : c.bytes;
    });
}

std::string withasciidigits(std::string_view word)
{
    return edited(word, [](const character& c) {
        scriptdigit digit = scriptdigitof(c.code);
        if (digit.script != nullptr)
            return std::string(1, static_cast<char>('0' + digit.value));
        return c.code == arabicpoint ? std::string(".") : c.bytes;
    });
}

std::string withminus(std::string_view word)
{
    return edited(word,
                  [](const character& c) { return isdash(c.code) ? std::string("-") : c.bytes; });
}

std::string without(std::string_view word, message kind)
{
    return edited(word, [kind](const character& c) {
        const lookalike* l = lookalikeof(c.code);
        return l != nullptr && l->kind == kind ? std::string() : c.bytes;
    });
}

std::string withouthidden(std::string_view word)
{
    std::string text = without(word, message::hiddenword);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Sequences are looked for before single control characters: ESC is itself one, and
        // dropping it alone would leave "[0m" in the word. The loop adds the last byte of the
        // step, hence sequence - 1.
        std::size_t sequence = sequencelength(std::string_view(text).substr(i));
        if (sequence != 0)
            i += sequence - 1;
        else if (!control(static_cast<unsigned char>(text[i])))
            out += text[i];
    }
    return out;
}

std::string withpoint(std::string_view word)
{
    std::string text(word);
    auto comma = text.find(',');
    if (comma != std::string::npos)
        text[comma] = '.';
    return text;
}

std::string withdigits(std::string_view word)
{
    std::string text(word);
    // digitlike gives 0 for a character that resembles no digit, and that character stays.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return digitlike(c) != 0 ? digitlike(c) : c; });
    return text;
}

std::string withoutseparators(std::string_view word)
{
    return edited(word, [](const character& c) {
        // Separators go wherever they stand, with no look at the grouping: "1,5" becomes "15",
        // though thousands() refuses that word.
        bool separator = c.bytes == "," || c.bytes == "'" || specialspace(c.code);
        return separator ? std::string() : c.bytes;
    });
}

bool missingmark(std::string_view word)
{
    static const std::string_view marks[] = {"-", "?", "x", "n/a", "absent", "abs"};
    if (word.size() > std::string_view("absent").size())
        return false;  // longer than any mark, a dash's three bytes too
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowercasebyte);
    if (std::find(std::begin(marks), std::end(marks), lower) != std::end(marks))
        return true;
    character c = firstcharacter(word);
    return c.bytes.size() == word.size() && (c.code == 0x2013 || c.code == 0x2014);
}

bool thousands(std::string_view word)
{
    std::size_t lead = 0;
    while (lead < word.size() && isdigitbyte(word[lead]))
        ++lead;
    // One to three digits must lead, and something must follow them: "1234,567" and "123" are both
    // refused.
    if (lead == 0 || lead > 3 || lead == word.size())
        return false;
    std::string separator = firstcharacter(word.substr(lead)).bytes;
    bool known =
        separator == "," || separator == "'" || specialspace(firstcharacter(separator).code);
    if (!known)
        return false;
    // Each step covers one separator and its three digits. In "1,234,567" i is 1, then 5, then 9,
    // the word's end. "1,234'567" fails at 5, since the first separator found must be used
    // throughout.
    for (std::size_t i = lead; i < word.size(); i += separator.size() + 3) {
        if (word.size() - i < separator.size() + 3)
            return false;  // a group cut short
        std::string_view group = word.substr(i + separator.size(), 3);
        bool digits = std::all_of(group.begin(), group.end(), isdigitbyte);
        if (word.substr(i, separator.size()) != separator || group.size() != 3 || !digits)
            return false;
    }
    return true;
}

namespace {

// A fraction's character, ¼, ½ or ¾, and its decimals.
struct fraction {
    char32_t code;
    std::string_view digits;
};

constexpr fraction fractions[] = {{0xbc, ".25"}, {0xbd, ".5"}, {0xbe, ".75"}};

}  // namespace

std::string_view fractiondigits(std::string_view text)
{
    character c = firstcharacter(text);
    // The text must be the fraction's character alone; with a digit before it the result is empty.
    if (c.bytes.size() != text.size())
        return {};
    const fraction* f = std::find_if(std::begin(fractions), std::end(fractions),
                                     [&c](const fraction& each) { return each.code == c.code; });
    // The view returned is of the table's own literals, so it stays valid after text is gone.
    return f != std::end(fractions) ? f->digits : std::string_view();
}
