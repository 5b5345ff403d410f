// What the check says of single lines that the reader takes other than
// their writer may have meant: lines it ignores and why, parts of lines it
// passes over, headers whose size or bracket it does without.  Each text
// quotes the line's bytes so that no control function reaches the terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menu/menufile/directives.h"
#include "menu/menufile/menu_reader.h"

// An item line whose label field is neither quoted nor one of the marks
// that need no quotes ('-', '+', a leading comma).
std::string note_unquoted_label(const FieldStore& store);

// What the splitting of an item line passed over: the rest after a field
// that no comma followed, a quote that was never closed.
void add_field_notes(const FieldStore& store, std::vector<std::string>& notes);

// A body line that stands in no menu.
std::string note_outside_menu();

// A mark line read as a header whose position lacks its ')', or whose size
// is not understood or stands after a blank; `menu` is the menu it made.
std::optional<std::string> header_note(const char* line, const Menu& menu);

// A mark line that is not a header and that a directive ignored.
std::string mark_line_note(const char* line, DirectiveNote note);

// The check's line for an error that ends a run: the run's own message and
// the line as it was read.
std::string note_run_error(const char* message, const char* line);
