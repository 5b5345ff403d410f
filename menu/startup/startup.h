// The entry of menu: the command line, the menu files, the start menu.
#pragma once

#include <cstdint>

// Start-up settings read by the main loop.
extern bool show_return_code;  // -V
extern bool clear_at_start;    // -C / -C-

int menu_main(int argc, char** argv);
