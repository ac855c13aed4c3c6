// The fixes (fixes.cpp): the edits that a message tells the teacher to
// make to a word, each made on the word's text, and their trial by the
// pass's own scanner.  A message that names an edit is given only where
// the edited word reads as the numbers it promises.  Below the diagnosis,
// which calls it.
#ifndef GRADETABLE_FIXES_H
#define GRADETABLE_FIXES_H

#include "gradetable.h"

#include <string>
#include <string_view>

// Whether a word, edited, reads as numbers: each text between its blanks
// one whole number, as extraction takes it, and not too large.  An edit
// that deletes the word leaves none, which reads as nothing is meant to.
bool works(std::string_view edited);

// The edits.  Each returns the word as it would stand after it.
std::string withblanks(std::string_view word);     // each special space a blank
std::string withhalfwidth(std::string_view word);  // full-width digits and signs as typed in ASCII
// Digits of other scripts as ASCII's, and the Arabic decimal separator a point.
std::string withasciidigits(std::string_view word);
std::string withminus(std::string_view word);              // each look-alike of a dash the '-' key
std::string without(std::string_view word, message kind);  // look-alikes of that kind deleted
// The characters that do not show deleted: those look-alikes, the control
// characters, and a terminal's escape sequences whole (ESC [ 0 m).
std::string withouthidden(std::string_view word);
std::string withpoint(std::string_view word);          // its first comma a point
std::string withdigits(std::string_view word);         // letters that look like digits as them
std::string withoutseparators(std::string_view word);  // thousands separators deleted

// A word that is a missing grade's mark: a dash alone, '?', 'x', "n/a",
// "absent" or "abs".
bool missingmark(std::string_view word);

// Digits, and after them a run of three digits after each of one kind of
// thousands separator: a ',', a '\'', or a special space.
bool thousands(std::string_view word);

// A fraction's character (¼, ½, ¾, in UTF-8 or ANSI) that ends a text,
// as the decimal digits it stands for (".25"), or empty.
std::string_view fractiondigits(std::string_view text);

#endif
