// Finding a menu file: the default extension, then the name as given,
// beside the program and in the directory named by MENUPATH.
#pragma once

#include "menu/menufile/menu_model.h"

// name holds kFileNameRoom bytes: the name as given, and on success the
// path the file was opened under.  program_path is the full path of the
// running program (may be empty).  Null when the file is found nowhere.
platform::TextFile* open_menu_file(char* name, const char* program_path);
