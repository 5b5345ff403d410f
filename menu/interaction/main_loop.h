// The interaction area, on the menu files and the runner: the session of
// a run (the open menus, the highlight, the line editor, the chains of
// companion menus), drawing menus and sub-menus over their parents, the
// three kinds of menu (standard, hot-key, input), what a chosen item does,
// and the loop from menu to menu to the end of the run.
//
// The loop from menu to menu, and the end of the run.
#pragma once

#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"

// Runs the menus from the start menu on; returns the exit code.  A failure
// met on the way (a companion menu that does not exist, a command runner
// that could not allocate) comes back here as a value and ends the run
// here, with its message and code, after the terminal is restored.  The
// end of the key input ends the run with kMsgEndOfInput and kExitError.
int run_menus(Session& session, Menu* start);
