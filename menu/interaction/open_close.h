// Opening and closing a menu, with its companion menu and its dynamic
// items: a page of a text file ('<' or "<<" source) or a directory listing
// (a directory source: '<' and a pattern).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/text_model.h"
#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"
#include "menu/terminal/screen.h"

namespace platform {
class TextFile;
}

// A source's file path, at most 129 bytes; one line is read in pieces of at
// most 1023 bytes.
constexpr size_t kSourcePathSize = 130;
constexpr size_t kSourcePathRoom = text::utf8_room(kSourcePathSize);  // its buffers
constexpr size_t kSourceLineSize = 1024;
// A line is one row however long, up to this many bytes; the rest of a
// longer one continues on the next row.  A row shows the line's first
// piece; a store takes the whole line.
constexpr size_t kLongestLine = size_t{16} << 20;

// What opening or closing a menu came to: done, or not when the menu is
// absent or has no width; a failure (a companion menu that does not exist)
// ends the run, and nothing more is drawn once it is met.
struct MenuResult {
  bool done = true;
  std::optional<RunFailure> failure;
};

// Loads the dynamic items, sizes the window, draws the menu and opens its
// companion.  Not done when the menu is absent or its width is 0.
[[nodiscard]] MenuResult open_menu(Session& session, Menu* menu);

// Erases the menu, releases its item file and closes its companion.
// Not done when the menu is absent or its width is 0 or less.
[[nodiscard]] MenuResult close_menu(Session& session, Menu* menu);

// Fills the items of a file-fed or directory menu (the set's marks name
// variables in its source and fields of its template); the first page is
// read as read_page reads it.
void load_items(Menu* menu, ScreenSize screen, const MenuSet& menus);

// Reads a page of a file-fed menu again: delta 0 (or above rows_shown) the
// next page, 1 .. rows_shown the page starting at window row delta + 1,
// below 0 the page starting -delta lines before the current first line.
// True when the page was read again, false when nothing changed.  A page
// never starts where no line is left: the next page after the one that
// holds the last line of the file is no page (false), unless the file has
// no lines.  The page of a menu other than a standard one holds no more
// lines than `screen` leaves rows to its window.
bool read_page(Menu* menu, ScreenSize screen, int delta);

// Reads the page of a file-fed menu again from its first line, where the
// page is what the window shows (menus other than standard ones, whose
// pages hold no more lines than the window has rows): after the window
// changed size.  True when read, false when nothing changed.
bool reread_page(Menu* menu, ScreenSize screen);

// The moves of a standard file-fed menu's window (source_window.h), whose
// page fills every item and whose first row shows item 1: the lines after window row `rows` (at
// most `most`), the lines before row 1 (at most `most`), the page moved on by `lines` lines (back
// when negative; no further than there are lines), the page of the first line, and the page whose
// last line is on row `rows`.  The three moves return true when the page changed.
int file_lines_after(Menu* menu, int rows, int most);
int file_lines_before(Menu* menu, int most);
bool file_shift_page(Menu* menu, int lines);
bool file_page_home(Menu* menu);
bool file_page_end(Menu* menu, int rows);

// The whole line of a file-fed menu that starts at `position`, as a store
// takes it: in the run's encoding, white space made blanks, the line end
// included (as a blank).  None when it runs past kLongestLine, and for a
// row that continues such a line.  The page's own reading position is kept.
std::optional<std::string> whole_line(Menu* menu, int64_t position);

// The rows a menu's window shows by its own numbers (before the screen
// cuts them): its label rows, or the items down to the last one shown as a
// row, at most its height.
int window_rows(const Menu* menu);

// Where a page that starts `lines` lines (lines >= 1) before the line that
// follows the line feed at `last_feed` begins: just after the line feed
// that ends the line before it, or 0.  Reads the file backward in blocks.
int64_t find_page_start(platform::TextFile* file, int64_t last_feed, int lines);
