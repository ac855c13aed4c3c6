// Characters (unicode.cpp): UTF-8 read a character at a time, and what
// the Unicode data says of the characters that the messages name or hide.
// Below the diagnosis and the messages, and calling neither.
#ifndef GRADETABLE_UNICODE_H
#define GRADETABLE_UNICODE_H

#include "gradetable.h"

#include <cstddef>
#include <string>
#include <string_view>

// One UTF-8 character: its length in bytes (0 where the bytes are not
// one) and its code; cut when the text ends inside it.
struct utf8char {
    std::size_t length;
    char32_t code;
    bool cut;
};

utf8char decodeutf8(const unsigned char* p, std::size_t left);
std::string encodeutf8(char32_t code);  // a code point's UTF-8 bytes

// The character a text starts with: its UTF-8 bytes (or the one byte that
// is none) and its code.
struct character {
    std::string bytes;
    char32_t code = 0;
};

// A byte that is no UTF-8 is read as text saved as ANSI (Windows-1252)
// holds it, for its look-alikes.
character firstcharacter(std::string_view text);

// A space that looks like the ordinary one (Unicode's Zs but U+0020):
// copied from a web page or a word processor, it ends a number.
bool specialspace(char32_t code);

// Characters that look like a sign or like nothing, copied from a word
// processor or a web page, in order of their codes: each with its name and
// the problem it makes of a word.
struct lookalike {
    char32_t first;
    char32_t last;
    message kind;
    const char* name;
};

const lookalike* lookalikeof(char32_t code);  // null for any other

// A control character: of C0 but the blanks that end a word, and DEL.
// NUL, an escape or a Ctrl-Z (on Linux, a byte like any other) does not
// show in an editor, or shows as a box.
constexpr bool control(char32_t code)
{
    return (code < 0x20 && !spacebyte(static_cast<int>(code))) || code == 0x7f;
}

// The bytes of a terminal's control sequence that starts a text, ESC [,
// its parameters and its final byte (ESC [ 0 m), or 0 for none.
std::size_t sequencelength(std::string_view text);

// Digits and signs that an input method types full width: ０ to ９, ＋, －, ．
bool fullwidth(char32_t code);

// A decimal digit of another script (Unicode's Nd but ASCII's own and the
// full-width ones): its value, and its script's name, as in "Arabic-Indic
// digits"; a null name for any other character.
struct scriptdigit {
    int value = 0;
    const char* script = nullptr;
};
scriptdigit scriptdigitof(char32_t code);

// The Arabic decimal separator, which Arabic text writes for the point.
constexpr char32_t arabicpoint = 0x066b;

// The digit that a letter stands for where it is typed among digits (O and
// o for 0, l and I for 1, S for 5), or 0 for any other.
char digitlike(char letter);

// Whether a message shows a character as it is.  The code points never
// shown raw are the controls (C0, DEL, C1), the format characters that
// reorder or hide text, the spaces that look like a blank, the line and
// paragraph separators, private use and the noncharacters: they could
// drive the terminal, split a message, or make it read as something else.
bool printable(char32_t code);

#endif
