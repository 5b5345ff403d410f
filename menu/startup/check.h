// menu --check: the menu files read as a run would read them, the terminal's
// file and the search included, and every problem found written to the
// standard output stream as "file(line): what", in the files' order.
// Nothing is drawn, no terminal is touched, nothing is run or written.
#pragma once

#include "menu/menufile/menu_model.h"

// The check of the files the command line names (its options read
// already: the set carries the menu mark).  Returns the exit code: 0 when
// there is nothing to report, 1 when there is, 255 when a file is not found
// (its line and the usage text on standard error) or none is named.
int check_menu_files(MenuSet& menus, int argc, char** argv);
