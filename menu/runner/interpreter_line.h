// The command that the interpreter (COMSPEC, else /bin/sh) gets for a
// stage: the program word and the argument text joined by a blank, as a
// command tail would hold them.  The interpreter is taken for a POSIX
// shell: every byte that came from a variable's value is quoted for it, so
// that it reads the value literally, while the bytes as written keep their
// meaning to it.
#pragma once

#include <string>

#include "menu/runner/command_stage.h"

std::string interpreter_command(const CommandStage* stage);

// The same for any text with its value mask (null: nothing to quote).
// Outside the shell's quotes a value still splits into words at its
// blanks and tabs, each word quoted on its own; inside '...' or "..." as
// written it stays within them.  A value's apostrophe is written '"'"'.
std::string quote_values_for_shell(const std::string& text, const std::string& value_mask);
