// The loop from menu to menu, and the end of the run.
#pragma once

#include "menu/menufile/menu_model.h"

// What the command line asked of the run.
struct RunOptions {
  bool show_return_code = false;  // -V: "return code N" at the end
  bool clear_at_start = true;     // -C / -C-
};

// Runs the menus from the start menu on; returns the exit code.
int run_menus(Menu* start, const RunOptions& options);
