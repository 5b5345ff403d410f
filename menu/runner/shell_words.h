// How a POSIX shell (or bash) classes the words of a script: names,
// integers, assignments, parameters, reserved words and the commands that
// take names, and what holds for a whole line.  The script builder asks
// them where a value stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/ascii.h"

namespace shell_words {

using text::is_blank;
using text::is_digit;
using text::is_name_start;
constexpr bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }

// A plain name: a letter or '_', then letters, digits and '_'.
bool is_identifier(const std::string& word);
// Blanks, a sign, decimal digits, blanks.
bool is_plain_integer(const std::string& value);
// Where the value of an assignment word (NAME=, NAME+=, NAME[...]=)
// begins; npos when the word is none.
size_t assignment_value_start(const std::string& word);
// A parameter as ${...} names it before an operator: #, ! (length,
// indirection), then a name, digits or a special parameter, and a
// subscript.
bool is_parameter_word(const std::string& word);
bool is_one_of(const std::string& word, std::initializer_list<const char*> words);
// The words after which a command word is still to come.
bool is_reserved(const std::string& word);
// declare, typeset, local, readonly, export.
bool is_declaration(const std::string& command);
bool is_option_word(const std::string& word);

// What holds for the whole line, from its written words (values and quotes
// left out): whether [[ ]] compares numbers, whether integers or name
// references are declared.
struct LineFacts {
  bool numeric_test = false;
  bool evaluated_assignments = false;
};
LineFacts line_facts(const std::string& text, const std::string& mask);

// How the shell takes a value at its place: as text, as a variable's name,
// as an arithmetic expression.  Ordered: the stricter one wins.
enum class ValueUse : uint8_t { kText, kName, kArithmetic };

// Where a value stands in a simple command: whether the command word is
// still to come, whether the word is a redirection's target, the command
// word, the word before, the word so far.
struct CommandPlace {
  bool expect_command;
  bool redirect_next;
  const std::string& command;
  const std::string& previous;
  const std::string& word;
};

// The use of a value at the place: the words of let, of [[ ]] that
// compares numbers, assignments in a line that declares integers are
// arithmetic; the names of read, unset, printf -v, test -v, declare and
// the like are names.
ValueUse use_in_command(const CommandPlace& place, const LineFacts& facts);

}  // namespace shell_words
