// The entry of menu: the command line, the menu files, the start menu.
#pragma once

int menu_main(int argc, char** argv);
