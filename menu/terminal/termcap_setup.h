// Loads the termcap entry named by TERM into the control strings and the
// key table.
#pragma once

// term is the lower-cased value of TERM.
void term_setup(const char* term);
