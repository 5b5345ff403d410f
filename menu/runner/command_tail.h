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

// The same with the tail's value mask (one byte per byte, 1 where the byte
// came from a variable's value; null for none): a value's double quote and
// backslash are plain bytes, while its blanks and tabs still separate
// arguments outside double quotes.
std::vector<std::string> split_command_tail(const char* tail, const char* value_mask);
