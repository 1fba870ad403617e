// Where dmread's own messages go. Image decoding libraries (libpng, libtiff)
// print their complaints straight to the process's standard error; dmread
// already says in one line why a file could not be read, so after start-up
// their output is sent to /dev/null and dmread writes to its own copy of the
// original standard error. Sanitizer builds keep standard error untouched so
// that their reports stay visible.
#pragma once

#include <cstdio>

// The stream for dmread's messages (standard error until silencing starts).
std::FILE* Diagnostics();

// Sends what libraries print on standard error to /dev/null from now on.
void SilenceLibraryMessages();

// Makes sure descriptors 0, 1 and 2 are open, on /dev/null where they were
// closed, so that no file dmread opens later takes one of their numbers (its
// messages or a decoder's complaints would then land in that file). Answers
// false when standard output was closed: nothing written there arrives.
bool KeepStandardDescriptors();
