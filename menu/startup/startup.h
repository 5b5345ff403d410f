// The start-up area, at the top: the command line, the terminal file and
// the named menu files, the settings their directives found, the start
// menu.  It owns the run's objects (the menu set, the terminal, the key
// table and its reader, the screen, the session) and passes them down, and it is, with
// the main loop, the only place that ends the run.
//
// The entry of menu: the command line, the menu files, the start menu.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "menu/interaction/main_loop.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_settings.h"
#include "menu/terminal/keys.h"

// Start menu names hold at most this many bytes (longer ones are cut).
constexpr int kStartNameMax = 15;

int menu_main(int argc, char** argv);

// What the options of the command line ask.
struct StartOptions {
  RunOptions run;               // -V, -C
  char menu_mark = '\0';        // -M: the menu mark (NUL: not given)
  bool option_missing = false;  // an option lacked its part (-M alone): usage
  int16_t default_item = 0;     // -n
  bool help = false;            // --help: the usage text on standard output
  bool version = false;         // --version
  bool check = false;           // --check: report the menu files' problems
};

// The first pass over the arguments: every argument that begins with '-'
// is an option.
StartOptions read_options(int argc, char** argv);

// The start menu: the one named start_name, else "1", else the first menu
// read; null when there is no menu.
Menu* choose_start_menu(const MenuSet& menus, const char* start_name);

// What the directives of a menu file set on the terminal, in their order:
// the definitions of `keys`, the terminal `type` the screen is to get.
void apply_terminal_settings(const TerminalSettings& settings, KeyTable& keys, TerminalType& type);

// Ends the run with a menu file's error (the terminal restored first).
[[noreturn]] void exit_with_menu_error(const MenuError& error);

// The usage text for the program path as typed (its control functions
// quoted), with the menu mark in force.
std::string usage_text(const char* program, char menu_mark);
// Writes it to the standard error stream.
void write_usage(const char* program, char menu_mark);

// The TERM value as the terminal's menu file is named: lower-cased, cut to
// what a name holds; false when TERM is not set.
bool terminal_file_name(char* name, size_t size);

// The first line of a run that did not start because a menu file was not
// found: "menu: tools.m: No such file or directory".
std::string not_found_text(const MenuFileResult& result);
