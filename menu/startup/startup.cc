#include "menu/startup/startup.h"

int menu_main(int, char**) { return 0; }
