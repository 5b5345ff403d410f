// The loop from menu to menu, and the end of the run.
#pragma once

#include "menu/menufile/menu_model.h"

// Runs the menus from the start menu on; returns the exit code.
int run_menus(Menu* start);
