// Directives: the mark lines that are not menu headers.  They change the
// menu set's settings for everything read after them; what they set on the
// terminal (keys, the terminal type) is added to `settings`, in order.
#pragma once

#include "base/menu_table.h"
#include "menu/menufile/menu_settings.h"

// Handles one mark line (the mark at position 0); a line that names no
// directive is ignored.
void parse_directive(MenuSet& set, const char* line, TerminalSettings& settings);
