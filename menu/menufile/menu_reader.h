// The menu-file area, on the terminal layer: finding and reading menu
// files into the menu set (headers, items, directives, frame styles) and
// returning what the directives ask of the terminal, and each error as a
// value with its file and line, for start-up to apply and to report.
//
// Reading menu files: lines, headers, the fields of item lines and the
// items they make.
#pragma once

#include <cstddef>
#include <string>

#include "base/text_model.h"
#include "menu/menufile/directives.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_search.h"
#include "menu/menufile/menu_settings.h"

// A line holds at most this many bytes of the file, whatever the locale:
// counted on the file's own bytes, before any conversion.  The buffer holds
// them in the run's encoding (what they become in UTF-8).
constexpr int kLinePieceSize = 126;
constexpr int kUtf8LinePieceSize = static_cast<int>(text::utf8_room(kLinePieceSize + 1)) - 1;
constexpr int kLineBufferSize = kUtf8LinePieceSize + 1;
// A KEY line is read whole, up to this size with its NUL: eighteen keys of
// up to 16 bytes each fit.
constexpr size_t kKeyLineSize = 1024;
// Menu file names and the paths they are found under, NUL included.
constexpr size_t kFileNameSize = 128;
constexpr size_t kFileNameRoom = text::utf8_room(kFileNameSize);  // its buffers

// The classes of read_menu_line.  kLineTooLong: a line that is not a
// comment and longer than a piece; the buffer holds its first piece.
enum LineClass : int {
  kLineEnd = -1,
  kLineBody = 0,
  kLineEmpty = 1,
  kLineMark = 2,
  kLineTooLong = 3
};

// The message for a header, a directive or an item line longer than a
// piece (a KEY line longer than kKeyLineSize): such a line is never taken
// in part.
inline constexpr char kMsgLineTooLong[] = "line too long.";

// The fields of one line: at most 11, and 128 bytes of field text, where
// each field takes its text and two bytes.  Fields beyond these are dropped
// and a text that does not fit is cut.
constexpr int kMaxFields = 11;
constexpr size_t kFieldTextSize = 128;
// The store's room: that text in UTF-8 (a UTF-8 run's limit is
// text::room(kFieldTextSize)).
constexpr size_t kFieldTextRoom = text::utf8_room(kFieldTextSize);

struct Field {
  char kind;         // ' ' '"' '?' '<' '!' or 0 (an empty field)
  const char* text;  // into the store's text
};

struct FieldStore {
  int count;
  Field fields[kMaxFields];
  char text[kFieldTextRoom];
  // What the splitting passed over: where the rest of the line was left
  // because no comma followed a field (null when none was), and the field
  // whose quote was never closed (-1 when none).
  const char* rest;
  int unclosed;
};

// Error codes of parse_item.
enum ItemError : int {
  kItemCountOver = -1,
  kItemNumberError = -2,
  kItemReturnCodeError = -3,
  kItemSyntaxError = -4,
  kItemOptionOver = -5,
};
// The message of an error code ("item count over." ...).
const char* item_error_message(int code);

// Reads every menu of a file (found through open_menu_file, searched as
// `search` says) into the set's table; its directives change the set's
// settings as they are read, and what they set on the terminal comes back
// in the result.  The reading stops at the first error (an item error, a
// line too long, "MENUMAX over!"), which the result carries; the menus and
// settings before it stay.
// With kCheck the result also keeps the problems the reading passed over
// and where each menu stands, and the messages a run writes as it reads
// ("mfline: Invalid line label.") are kept as problems instead.
MenuFileResult read_menu_file(MenuSet& set, const char* file_name, const char* program_path,
                              MenuSearch search = MenuSearch::kNamed,
                              MenuReading reading = MenuReading::kRun);

// Reads the next line that is not a comment into buffer (kLineBufferSize
// bytes), its first line feed removed, and counts every line read.  A line
// is read whole: a comment of any length is skipped, and any other line
// longer than a piece gives kLineTooLong with its first piece.
// For such a line `rest`, when given, gets what follows the first piece (at
// most kKeyLineSize bytes of it).  In a UTF-8 run the line is taken as
// `code` says.  A line that begins with `menu_mark` is a mark line.
int read_menu_line(platform::TextFile* file, char* buffer, int* line_number, char menu_mark,
                   std::string* rest = nullptr, text::LineCode code = text::LineCode::kAsIs);

// How a menu file's lines are to be taken in this run: as they are in a
// code page 932 run or when the whole file is valid UTF-8 (a byte-order
// mark at its start is then skipped), otherwise as code page 932; a file
// that cannot be read ahead is decided line by line.
text::LineCode menu_file_code(platform::TextFile* file);

// Cuts a line into fields; returns their number.
int split_fields(const char* line, FieldStore* store);

// Whether an option field sets the menu's time-out ("10 or 10").
bool is_timeout_option(const char* t);
// Whether an item line sets the menu's time-out.
bool sets_timeout(const FieldStore* store);

// Adds the item of one line to the menu being read, whose first *filled
// slots are filled (the set's marks tell jumps and variable stores): 0
// added (*filled counting it) or ignored, 1 not an item line, or an
// ItemError.
int parse_item(const MenuSet& set, Menu* menu, int* filled, const FieldStore* store);

// True when a mark line reads as a menu header.
bool reads_as_header(const char* line);

// A mark line (the mark at position 0): the new menu of the set for a
// header; any other line goes to parse_directive (its terminal settings to
// `settings`, what it made of the line to `note`) and gives null.  A header
// when the table is full gives null too, and *table_full true.
Menu* parse_mark_line(MenuSet& set, const char* line, TerminalSettings* settings = nullptr,
                      bool* table_full = nullptr, DirectiveNote* note = nullptr);

// Tells whether a byte is white space in menu-file lines.
inline bool is_line_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Run when a menu has been read: for a directory source, the label of item 1,
// expanded with the set's escape mark, becomes the menu's entry_format
// (when it is not empty).
void take_entry_format(const MenuSet& set, Menu* menu);
