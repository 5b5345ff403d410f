// Menus that list directory entries: a ':' source names a file pattern, and
// each matching file becomes one item, in a fixed layout or through the
// menu's entry template (EscMark followed by F P S D T A).
#pragma once

#include <cstddef>

#include "menu/menufile/menu_model.h"
#include "platform/dir_search.h"
#include "base/text_model.h"

// The current directory as read for the title.
constexpr size_t kCurrentDirSize = 128;

// Fills item 0's label (for a '<' title) and items 1 .. last_selectable
// from the directory search of the menu's source.  Returns 0.
int list_directory(Menu* menu, char esc_mark);

// Writes the line of one entry into out (kEntryLineRoom bytes) and returns
// out.  Without a template the layout is name (13 columns, or the name's
// length when longer), size, yy/mm/dd and hh:mm.  *stored_from (when not
// null) becomes the offset just after the template's first tab, the part a
// store takes, or 0 when the template has none: a tab in a file name never
// decides what is stored.
// esc_mark: the mark that starts a template field.
char* format_entry(const char* prefix, const platform::DirEntry& entry, const char* format,
                   char* out, size_t* stored_from = nullptr, char esc_mark = '$');

// The title of a listing of `pattern` (null: none) and its directory
// prefix: the title from its third byte up to and including its last '/'.
// title and prefix have room for kEntryLineRoom bytes.
void directory_title(const char* pattern, char* title, char* prefix);
