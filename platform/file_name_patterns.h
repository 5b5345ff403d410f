// The names of files that a wildcard pattern matches, as a POSIX shell
// finds them for a word of a command line.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Matches the pattern against the file names: '*' stands for any run of
// bytes, '?' for one byte, "[...]" for one byte of a set ("[!...]" outside
// it); a backslash makes the byte after it stand for itself.  A '/' is
// matched only by a '/' of the pattern, and a name that begins with '.'
// only by a '.' written there; "." and ".." themselves are never among the
// matches.  The matches come in byte order; none when nothing matches (or
// a directory on the way cannot be read).
std::vector<std::string> matching_file_names(const char* pattern);

}  // namespace platform
