// The loop from menu to menu, and the end of the run.
#pragma once

#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"

// Runs the menus from the start menu on; returns the exit code.  A failure
// met on the way (a companion menu that does not exist) ends the run here,
// with its message and code, after the terminal is restored.
int run_menus(Session& session, Menu* start);
