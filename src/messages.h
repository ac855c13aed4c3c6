// The messages (messages.cpp): every sentence the program says about a
// problem, in one catalogue, and the one renderer that fills a sentence in
// from a problem's facts; and the few helpers that record those facts.
// Below the diagnosis and the opening of input.txt, which call it.
#ifndef GRADETABLE_MESSAGES_H
#define GRADETABLE_MESSAGES_H

#include "gradetable.h"

#include <cstddef>
#include <string>
#include <string_view>

// A problem about input.txt, at a place or at none.
problem aboutinput(message kind, spot at = {});

// A message quotes at most this many bytes of a text; the rest is only noted.
constexpr std::size_t longestquote = 24;
void settyped(problem& p, std::string_view text);

// The extension of input.txt, which Explorer hides: a name typed with it
// there gets it twice.
std::string inputextension();

#endif
