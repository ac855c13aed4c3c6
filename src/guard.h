// Keeping input.txt from being written (guard.cpp): the streams, checked
// before anything is written to them, and output.txt, opened only once it
// is known not to be input.txt.  Below the reader and the writers, which
// call it; it calls none of them.
#ifndef GRADETABLE_GUARD_H
#define GRADETABLE_GUARD_H

#include "files.h"
#include "gradetable.h"

// Descriptor 1, which the markers and then the table share, whether it is
// a terminal, a pipe or a file: a failure while marking ends the table's
// text too, so that no row follows a hole.  Descriptor 2 takes the
// messages.  Each is withheld once openinput has found it to be input.txt.
extern output standardoutput;
extern output standarderror;

// input.txt opened for reading, and the streams compared with it; the
// help and the version only look at its name.
inputfile openinput(bool toread);
bool errorwithheld();  // standard error is input.txt, or may be
// A message's bytes on standard error, waited for when it is full; the
// first failure ends writing to it.
void puterror(const char* text, std::size_t size);

// Whether standard output is held back, as input.txt or in doubt; the
// problem that says so, with the kind for each, is then found.
bool heldback(message isinput, message indoubt, problems& found);

// output.txt opened for writing and emptied, or -1 with the problem found;
// and closed again, with the errno of a failure.
int openoutput(const fileid& input, problems& found);
int closefile(int fd);

// A problem with the table's text on standard output or in output.txt.
problem outputfailure(message kind, int error);

#endif
