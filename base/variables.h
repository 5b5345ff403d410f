// The lookup underneath lookup_variable, for the code of this directory that
// needs a value's whole length before copying it.
#pragma once

#include <cstddef>

struct VariableValue {
  const char* text;  // null when the variable is defined nowhere
  size_t length;
};

// The value of `name` (already upper-cased): the parent environment (or
// the start-up copy when none is found) first, then the own environment.
VariableValue find_variable(const char* name);
