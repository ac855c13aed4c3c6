// What input.txt was saved as (savedas.cpp), told by its first bytes.
// Below the diagnosis, which calls it.
#ifndef GRADETABLE_SAVEDAS_H
#define GRADETABLE_SAVEDAS_H

#include "gradetable.h"

#include <string_view>

// What the file was saved as, told by its first bytes: text, UTF-16, or a
// document of another program, which formatted extraction reads as a word
// like any other.
enum class encoding { text, utf16, utf16unmarked, zip, compound, pdf, rtf, html };

// What the first bytes tell: after UTF-8's byte order mark, a document's
// signature; UTF-16's mark, or its look without one.
encoding savedas(std::string_view head);

// The message of a document of another program.
message documentmessage(encoding kind);

#endif
