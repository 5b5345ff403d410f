// The text of an item as it is shown and as it is stored.  What the menu
// file wrote has its variable references expanded; a data label (a line
// of a text file, a directory entry, a directory title) is taken as it is.
#pragma once

#include <cstddef>
#include <string>

#include "menu/menufile/menu_model.h"

// The label for the screen, in out (size bytes): expanded or copied, then
// every control function blanked, whether it came from the label or from a
// value put into it.  The empty text when the item has no label.
char* shown_label(char* out, size_t size, const MenuItem& item, char esc_mark);

// The label as a store takes it, whole: expanded without blanking, or the
// data as it is.
std::string stored_label(const MenuItem& item, char esc_mark);
