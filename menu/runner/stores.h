// Storing a chosen value into a file or a variable.
#pragma once

#include "base/environment.h"
#include "menu/terminal/keys.h"

// Stores `value` as an item's store option `target` says: ">file" writes,
// ">>file" appends (a file part EnvMark NAME names the file through the
// variable NAME), EnvMark NAME sets the variable in the own and the parent
// environment.  Returns 0 (done, or nothing to do), -1 the file did not
// open, -2 the own environment is full, -3 the parent environment failed.
// Every failure shows its message and waits for a key of `keys`.
int set_variable_from_selection(const char* target, const char* value, KeyReader& keys);
