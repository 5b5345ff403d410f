// Loads the termcap entry named by TERM into the control strings and the
// key table.
#pragma once

#include "menu/terminal/keys.h"

// term is the lower-cased value of TERM; the entry's keys go into `keys`.
// 0 when the entry was found and has sc and rc, -1 otherwise.
int term_setup(const char* term, KeyTable& keys);

// Forgets what term_setup loaded: the string area and the library's
// variables (tests; the screen has its own reset).
void term_setup_reset();
