// What input.txt was saved as, told by its first bytes (savedas.h).
#include "savedas.h"

#include <algorithm>
#include <cstring>

namespace {

// A byte that text of numbers holds: digits, white space, signs, points,
// exponents, and the commas people put between numbers.
bool innumbertext(int c)
{
    return isdigitbyte(c) || spacebyte(c) || (c != 0 && std::strchr("+-.,eE", c) != nullptr);
}

bool asciiletter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether each two-byte unit holds an ASCII character at low and a NUL
// beside it, as UTF-16 text of ASCII does: of numbers, with a digit among
// them, from two units on; or of other text, such as headings, with a
// letter among them, from four.
bool asciiunits(std::string_view head, std::size_t units, std::size_t low)
{
    bool digit = false;
    bool letter = false;
    bool numbers = true;  // each is a byte of text of numbers
    for (std::size_t i = 0; i < units; ++i) {
        auto c = static_cast<unsigned char>(head[2 * i + low]);
        bool shown = (c >= 0x20 && c < 0x7f) || spacebyte(c);
        if (head[2 * i + 1 - low] != 0 || !shown)
            return false;
        digit = digit || isdigitbyte(c);
        letter = letter || asciiletter(c);
        numbers = numbers && innumbertext(c);
    }
    return (numbers && digit) || ((digit || letter) && units >= 4);
}

// UTF-16 without a byte order mark, little-endian or big-endian, told by
// its first 32 bytes.
bool looksutf16(std::string_view head)
{
    std::size_t units = std::min<std::size_t>(head.size(), 32) / 2;
    return units >= 2 && (asciiunits(head, units, 0) || asciiunits(head, units, 1));
}

// A spreadsheet or a document saved in place of text, told by its first
// bytes, which no text of numbers starts with: a zip (.xlsx, .ods, .docx),
// a compound file (.xls, .doc), a PDF, RTF (WordPad's own), a web page.
struct signature {
    encoding kind;
    std::string_view start;
};

constexpr signature signatures[] = {
    {encoding::zip, std::string_view("PK\x03\x04", 4)},
    // Six bytes of its eight: the seventh is a Ctrl-Z, where Windows ends the file.
    {encoding::compound, "\xd0\xcf\x11\xe0\xa1\xb1"},
    {encoding::pdf, "%PDF-"},
    {encoding::rtf, "{\\rtf"},
    {encoding::html, "<!doctype html"},
    {encoding::html, "<html"},
};

// A web page may start with blanks, and its tags in any letter case.
encoding documentkind(std::string_view head)
{
    std::size_t blanks = 0;
    while (blanks < head.size() && spacebyte(static_cast<unsigned char>(head[blanks])))
        ++blanks;
    for (const signature& s : signatures) {
        bool html = s.kind == encoding::html;
        std::string_view at = head.substr(html ? blanks : 0, s.start.size());
        bool same = at.size() == s.start.size();
        for (std::size_t i = 0; i < at.size() && same; ++i) {
            same = (html ? lowercasebyte(at[i]) : at[i]) == s.start[i];
        }
        if (same)
            return s.kind;
    }
    return encoding::text;
}

}  // namespace

encoding savedas(std::string_view head)
{
    if (markbytes(head) != 0)
        return documentkind(head.substr(markbytes(head)));
    if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF")
        return encoding::utf16;
    if (looksutf16(head))
        return encoding::utf16unmarked;
    return documentkind(head);
}

message documentmessage(encoding kind)
{
    switch (kind) {
    case encoding::zip:
        return message::zipfile;
    case encoding::compound:
        return message::compoundfile;
    case encoding::pdf:
        return message::pdffile;
    case encoding::rtf:
        return message::rtffile;
    default:
        return message::htmlfile;
    }
}
