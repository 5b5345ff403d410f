// Command lines for the command interpreter (COMSPEC, else /bin/sh): which
// lines it gets whole, and the script it runs for a line or for one stage.
//
// The values that an expansion inserted (marked by the value mask) never
// become part of the script.  Each one goes to the interpreter in an
// environment variable of its own, MENU_VALUE_1, MENU_VALUE_2, ..., and the
// script holds only a reference to it, written for the quoting that stands
// there as written:
//   unquoted           "${MENU_VALUE_n}", one for each word of the value
//                      (blanks kept between them), so that it still splits
//                      into words and its wildcards stay plain characters
//   within "..."       ${MENU_VALUE_n}
//   within '...'       '"${MENU_VALUE_n}"' (the quote closed and opened again)
//   within $'...'      '"${MENU_VALUE_n}"$'
//   within $((...)),
//   ((...)) or $[...]  ${MENU_VALUE_n}
// Reading the quoting wrongly can at worst give a wrong text: the shell
// never parses what a value holds.  Where a shell evaluates a text once
// more, as an arithmetic expression or as a variable's name, a value goes
// only as a plain integer (blanks around it, a sign, decimal digits) or a
// plain name respectively; any other value is passed as "@", which every
// shell refuses there.  Arithmetic: $((...)), ((...)), $[...], the words
// of let, a [[ ... ]] that compares numbers (-eq -ne -lt -le -gt -ge), a
// subscript name[...], the offset and length of ${name:...}, and the
// values assigned in a line that declares integers or name references
// (declare, typeset or local with -i or -n).  Names: the words of read
// (not its options' arguments) and unset, the word after -v of printf,
// test, [ and [[, and the names that declare, typeset, local, readonly
// and export assign.
#pragma once

#include <string>
#include <vector>

#include "menu/runner/command_stage.h"

// The text for the interpreter and the values its references name, the
// first for MENU_VALUE_1.
struct ShellScript {
  std::string text;
  std::vector<std::string> values;
};

// The prefix of the variables that carry the values.
inline constexpr char kValueVariablePrefix[] = "MENU_VALUE_";

// True when the line, as written (value bytes never count), holds shell
// syntax outside quotes that the runner does not carry out itself: ';',
// "&&", "||", a '&' that is not part of n>&m, a parenthesis, a backquote,
// '$' before a name, '{', "<<", or a '~' that begins a word.  A backslash
// takes the byte after it, as in the shell; '$', a backquote and a
// backslash keep their meaning within double quotes.  value_mask: one byte
// for each byte of the line, 1 where it came from a value (null: none).
bool line_needs_shell(const char* line, const char* value_mask);

// The script for a text and its value mask (one byte for each byte of the
// text, 1 for a value's byte; empty: no values).
ShellScript shell_script(const std::string& text, const std::string& value_mask);

// The script for a stage that goes to the interpreter: its program word
// and its argument text joined by a blank, as a command tail holds them.
ShellScript interpreter_script(const CommandStage* stage);

// Sets MENU_VALUE_1 ... in the own environment for as long as it lives,
// for the start of the interpreter child, which copies the environment;
// each variable's earlier value, or its absence, comes back afterwards.
class ValueVariables {
 public:
  explicit ValueVariables(const std::vector<std::string>& values);
  ~ValueVariables();
  ValueVariables(const ValueVariables&) = delete;
  ValueVariables& operator=(const ValueVariables&) = delete;

  // False when a value found no room in the environment: the interpreter
  // must not start then (a reference would name an old value, or none).
  [[nodiscard]] bool complete() const { return complete_; }

 private:
  struct Saved {
    std::string name;
    bool was_set;
    std::string old_value;
  };
  std::vector<Saved> saved_;
  bool complete_ = true;
};

// Runs the whole line by the interpreter, with "-c" (the switch character
// and c) and the line's script; the run result: the interpreter's exit
// code, or -2 when it did not start (told on standard error).
int run_line_in_shell(const char* line, const char* value_mask);
