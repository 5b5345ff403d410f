// Loads the termcap entry named by TERM into the screen's control strings
// and the key table.
#pragma once

#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"

// Fills the screen's control strings (kept in its termcap area) from the
// entry, and the entry's keys into `keys`.  term is the lower-cased value of
// TERM.  True when the entry was found and has sc and rc.
bool term_setup(Screen& screen, const char* term, KeyTable& keys);
