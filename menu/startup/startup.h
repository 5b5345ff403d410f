// The entry of menu: the command line, the menu files, the start menu.
#pragma once

#include <cstdint>

#include "menu/menufile/menu_model.h"

// Start-up settings read by the main loop.
extern bool show_return_code;  // -V
extern bool clear_at_start;    // -C / -C-
// An option lacked its part (-M without its character): the command line
// cannot be used.
extern bool option_missing;

// Start menu names hold at most this many bytes (longer ones are cut).
constexpr int kStartNameMax = 15;

int menu_main(int argc, char** argv);

// The first pass over the arguments: every argument that begins with '-'
// is an option.  Returns the default item of -n (0 when none is given).
int16_t read_options(int argc, char** argv);

// The start menu: the one named start_name, else "1", else the first menu
// read; null when there is no menu.
Menu* choose_start_menu(const char* start_name);

// Writes the usage text for the program path as typed, with the menu mark
// in force, to the standard error stream.
void write_usage(const char* program);
