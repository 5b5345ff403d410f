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
#include "menu/runner/runner_memory.h"

// Runs the menus from the start menu on; returns the exit code.  A failure
// met on the way (a companion menu that does not exist) ends the run here,
// with its message and code, after the terminal is restored.  The end of
// the key input ends the run with kMsgEndOfInput and kExitError.
int run_menus(Session& session, Menu* start);

// Ends the run for the command runner's own failure (it could not
// allocate): the terminal restored, the failure's message, its exit code.
// For the item commands of the selection loops too, which carry no failure
// back to the loop.
[[noreturn]] void end_run_for_runner_failure(const RunnerFailure& failure);
