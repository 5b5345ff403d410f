// Menus that list directory entries: a directory source names a pattern, and
// each matching file becomes one line, in a fixed layout or through the
// menu's entry template (EscMark followed by F P S D T A).  A standard
// menu is a window over all of the matching entries (source_window.h); the
// other kinds show the first ones.
#pragma once

#include <cstddef>
#include <string>

#include "base/text_model.h"
#include "menu/menufile/menu_model.h"
#include "platform/dir_search.h"

// The current directory as read for the title.
constexpr size_t kCurrentDirSize = 128;

// The columns of the default layout: the name column as wide as the
// longest name listed, at least 13; the size column as wide as the largest
// size, at least 6.
struct EntryColumns {
  int name = 13;
  int size = 6;
};

// Lists the menu's source afresh: item 0's label (for a '<' title) and the
// menu's listing, whose first entries fill items 1 .. last_selectable.  A
// menu opened again while open keeps the entry its first row showed.  A
// menu of automatic width asks for the width of its widest entry line
// (auto_columns).
void list_directory(Menu* menu, char esc_mark);

// Fills items 1 .. last_selectable from the listing, from its entry
// `first` on; the items past the last entry are emptied.
void fill_directory_rows(Menu* menu, char esc_mark);

// The line of one entry.  Without a template the layout is name, size,
// yy/mm/dd and hh:mm in the given columns.  *stored_from (when not null)
// becomes the offset just after the template's first tab, the part a store
// takes, or 0 when the template has none: a tab in a file name never
// decides what is stored.  The line is whole, however long.
// esc_mark: the mark that starts a template field.
std::string format_entry(const char* prefix, const platform::DirEntry& entry, const char* format,
                         size_t* stored_from = nullptr, char esc_mark = '$',
                         EntryColumns columns = {});

// The title of a listing of `pattern` (null: none) and its directory
// prefix: the title from its third byte up to and including its last '/'.
// title and prefix have room for kEntryLineRoom bytes.
void directory_title(const char* pattern, char* title, char* prefix);
