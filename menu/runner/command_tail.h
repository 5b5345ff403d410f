// The argument text of a program run directly, split into arguments the
// way a DOS or Windows C run-time splits its command tail, and the
// wildcard words replaced by the file names they match, as a POSIX shell
// replaces them.
#pragma once

#include <string>
#include <vector>

// One argument as the splitter took it, with a flag for each of its bytes:
// set for a byte that stood between double quotes, was made by a backslash
// before a quote, belongs to a Shift-JIS double-byte character or came
// from a variable's value.  Such a byte stands for itself; the others may
// be wildcards.
struct ArgumentWord {
  std::string text;
  std::vector<bool> quoted;  // one flag per byte of text
};

// Blanks and tabs separate arguments; double quotes group and are removed;
// a backslash is an ordinary byte unless backslashes stand before a double
// quote: 2n of them give n backslashes and a grouping quote, 2n+1 give n
// backslashes and a literal quote.  "" makes an empty argument.  A
// Shift-JIS double-byte character is taken whole.
//
// value_mask, when given, holds one byte for each byte of the tail: 1 where
// the byte came from a variable's value.  A value's double quote and
// backslash are plain bytes, and its wildcards stand for themselves, while
// its blanks and tabs still separate arguments outside double quotes.
std::vector<ArgumentWord> split_argument_words(const char* tail, const char* value_mask = nullptr);

// The same, the texts only.
std::vector<std::string> split_command_tail(const char* tail, const char* value_mask = nullptr);

// True when the word holds a '*', '?' or '[' that is not quoted.
bool has_wildcard(const ArgumentWord& word);

// The arguments of a program: the words of the tail, each word with a
// wildcard that matches file names replaced by those names in byte order
// (a name beginning with '.' only where the word has a '.' there); a word
// that matches nothing stays as it is.
std::vector<std::string> program_arguments(const char* tail, const char* value_mask = nullptr);
