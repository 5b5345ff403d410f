#include "menu/interaction/main_loop.h"

// Placeholder until the interactive loop lands: start-up ends here.
int run_menus(Menu*) { return 0; }
