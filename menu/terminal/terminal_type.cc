/*
 * Defines one mutable terminal type at global scope, initially kAnsi.
 */
#include "menu/terminal/terminal_type.h"

TerminalType terminal_type = kAnsi;
