// The argument text of a program run directly, split into arguments the
// way a DOS or Windows C run-time splits its command tail.
#pragma once

#include <string>
#include <vector>

// Blanks and tabs separate arguments; double quotes group and are removed;
// a backslash is an ordinary byte unless backslashes stand before a double
// quote: 2n of them give n backslashes and a grouping quote, 2n+1 give n
// backslashes and a literal quote.  "" makes an empty argument.  A
// Shift-JIS double-byte character is taken whole.
std::vector<std::string> split_command_tail(const char* tail);
