// Finding a menu file: the default extension, then the name as given,
// beside the program and in the directory named by MENUPATH.
#pragma once

#include <memory>

#include "menu/menufile/menu_model.h"
#include "platform/text_file.h"

// Where a menu file is looked for.  A file the user named is tried under
// its name as given first; the file named after the terminal, which the
// user never named, only beside the program and in MENUPATH, so that a
// file left in the current directory cannot take over the run.
enum class MenuSearch { kNamed, kInstalled };

// name holds kFileNameRoom bytes: the name as given, and on success the
// path the file was opened under.  program_path is the full path of the
// running program (may be empty).  Null when the file is found nowhere;
// name then holds the name looked for (its extension supplied) and
// `error`, when given, the reason (an errno value): the first
// failure other than a missing file, else that the file is missing.
std::unique_ptr<platform::TextFile> open_menu_file(char* name, const char* program_path,
                                                   MenuSearch search = MenuSearch::kNamed,
                                                   int* error = nullptr);
