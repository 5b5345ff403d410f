// Loads the termcap entry named by TERM into the control strings and the
// key table.
#pragma once

// term is the lower-cased value of TERM.  0 when the entry was found and
// has sc and rc, -1 otherwise.
int term_setup(const char* term);

// Forgets what term_setup loaded: the string area and the library's
// variables (tests; the screen and key tables have their own resets).
void term_setup_reset();
