// Characters: UTF-8 read a character at a time, and the tables made
// from the Unicode data (tools/hiddenranges) of the spaces that look like
// a blank and of the code points never shown raw.
#include "unicode.h"

#include <algorithm>
#include <iterator>

namespace {

// A byte that is no UTF-8, as text saved as ANSI (Windows-1252) holds its
// look-alikes: the curly quotes, the dashes, the no-break space and the
// soft hyphen; and the fractions' characters (¼, ½, ¾); 0 for any other.
char32_t ansicode(unsigned char c)
{
    static const char32_t quotesanddashes[] = {0x2018, 0x2019, 0x201c, 0x201d, 0, 0x2013, 0x2014};
    if (c >= 0x91 && c <= 0x97)
        return quotesanddashes[c - 0x91];
    return c == 0xa0 || c == 0xad || (c >= 0xbc && c <= 0xbe) ? c : 0;
}

// Code points by ranges, in order and apart, as tools/hiddenranges writes
// them from the Unicode data.
struct coderange {
    char32_t first;
    char32_t last;
};

template <std::size_t count> bool within(const coderange (&ranges)[count], char32_t code)
{
    const coderange* after =
        std::upper_bound(std::begin(ranges), std::end(ranges), code,
                         [](char32_t c, const coderange& r) { return c < r.first; });
    return after != std::begin(ranges) && code <= after[-1].last;
}

// The spaces that look like the ordinary one (Unicode's Zs but U+0020):
// copied from a web page or a word processor, they end a number.
constexpr coderange specialspaces[] = {
#include "spaces.inc"
};

// The code points never shown raw, in order (unicode.h).
constexpr coderange hidden[] = {
#include "hidden.inc"
};

constexpr lookalike lookalikes[] = {
    {0x00a0, 0x00a0, message::spaceword, "a no-break space"},
    {0x00ad, 0x00ad, message::hiddenword, "a soft hyphen"},
    {0x2007, 0x2007, message::spaceword, "a figure space"},
    {0x200b, 0x200b, message::hiddenword, "a zero-width space"},
    {0x200c, 0x200d, message::hiddenword, "a zero-width joiner"},
    {0x200e, 0x200f, message::hiddenword, "a direction mark"},
    {0x2010, 0x2012, message::dashword, "a hyphen from a word processor"},
    {0x2013, 0x2013, message::dashword, "an en dash"},
    {0x2014, 0x2014, message::dashword, "an em dash"},
    {0x2018, 0x201f, message::quoteword, "a curly quote"},
    {0x202a, 0x202e, message::hiddenword, "a direction mark"},
    {0x202f, 0x202f, message::spaceword, "a narrow no-break space"},
    {0x2060, 0x2060, message::hiddenword, "a word joiner"},
    {0x2066, 0x2069, message::hiddenword, "a direction mark"},
    {0x2212, 0x2212, message::dashword, "a minus sign from a word processor"},
    {0xfeff, 0xfeff, message::hiddenword, "a byte order mark"},
};

}  // namespace

utf8char decodeutf8(const unsigned char* p, std::size_t left)
{
    unsigned char c = p[0];
    if (c < 0x80)
        return {1, c, false};
    if (c < 0xc2 || c > 0xf4)
        return {0, 0, false};
    std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
    char32_t code = c & (0x7fU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == left)
            return {0, 0, true};
        if ((p[i] & 0xc0) != 0x80)
            return {0, 0, false};
        code = code << 6 | (p[i] & 0x3fU);
    }
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};  // shorter forms are no UTF-8
    if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
        return {0, 0, false};
    return {length, code, false};
}

std::string encodeutf8(char32_t code)
{
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
        return bytes;
    }
    std::size_t length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    static const unsigned char lead[] = {0, 0, 0xc0, 0xe0, 0xf0};
    bytes.resize(length);
    for (std::size_t i = length - 1; i > 0; --i, code >>= 6)
        bytes[i] = static_cast<char>(0x80 | (code & 0x3f));
    bytes[0] = static_cast<char>(lead[length] | code);
    return bytes;
}

character firstcharacter(std::string_view text)
{
    if (text.empty())
        return {};
    const auto* units = reinterpret_cast<const unsigned char*>(text.data());
    utf8char u = decodeutf8(units, text.size());
    if (u.length == 0)
        return {std::string(text.substr(0, 1)), ansicode(units[0])};
    return {std::string(text.substr(0, u.length)), u.code};
}

bool specialspace(char32_t code)
{
    return within(specialspaces, code);
}

const lookalike* lookalikeof(char32_t code)
{
    const lookalike* l =
        std::find_if(std::begin(lookalikes), std::end(lookalikes),
                     [code](const lookalike& c) { return code >= c.first && code <= c.last; });
    return l != std::end(lookalikes) ? l : nullptr;
}

bool fullwidth(char32_t code)
{
    return (code >= 0xff10 && code <= 0xff19) || code == 0xff0b || code == 0xff0d || code == 0xff0e;
}

char digitlike(char letter)
{
    switch (letter) {
    case 'O':
    case 'o':
        return '0';
    case 'l':
    case 'I':
        return '1';
    case 'S':
        return '5';
    default:
        return 0;
    }
}

std::size_t sequencelength(std::string_view text)
{
    if (text.substr(0, 2) != "\x1b[")
        return 0;
    std::size_t i = 2;
    while (i < text.size() && (text[i] < '@' || text[i] > '~'))
        ++i;
    return i < text.size() ? i + 1 : 0;
}

namespace {

// The zeros of the digits of other scripts, in order, each the first of
// ten, as tools/digitscripts writes them from the Unicode data.  The names
// are held in the table, not pointed to, so that a start of the program
// has no address of them to relocate.
struct digitrun {
    char32_t zero;
    char script[32];
};

constexpr digitrun digitruns[] = {
#include "digits.inc"
};

}  // namespace

scriptdigit scriptdigitof(char32_t code)
{
    const digitrun* run =
        std::find_if(std::begin(digitruns), std::end(digitruns),
                     [code](const digitrun& r) { return code >= r.zero && code < r.zero + 10; });
    if (run == std::end(digitruns))
        return {};
    return {static_cast<int>(code - run->zero), run->script};
}

bool printable(char32_t code)
{
    return !within(hidden, code);
}
