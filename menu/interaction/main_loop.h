// The loop from menu to menu, and the end of the run.
#pragma once

#include "menu/menufile/menu_model.h"
#include "menu/runner/runner_memory.h"

// What the command line asked of the run.
struct RunOptions {
  bool show_return_code = false;  // -V: "return code N" at the end
  bool clear_at_start = true;     // -C / -C-
};

// Runs the menus from the start menu on; returns the exit code.
int run_menus(Menu* start, const RunOptions& options);

// Ends the run for the command runner's own failure (it could not
// allocate): the terminal restored, the failure's message, its exit code.
// For the item commands of the selection loops too, which carry no failure
// back to the loop.
[[noreturn]] void end_run_for_runner_failure(const RunnerFailure& failure);
