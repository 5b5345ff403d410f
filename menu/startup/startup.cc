#include "menu/startup/startup.h"

bool show_return_code = false;
bool clear_at_start = true;

int menu_main(int, char**) { return 0; }
