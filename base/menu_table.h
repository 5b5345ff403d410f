// The base layer, on the platform layer and under every area: the exit
// codes and messages of the program and the one way out (exit_status.h),
// the text model and the console encoding (text_model.h,
// console_encoding.h), variable expansion and the parent environment
// (environment.h, parent_environment.h), and, here, the
// types of the menu table and the menu set that holds it.
//
// The records every menu file turns into: menus, their items, the table of
// menus, and the small process-wide settings that menu files change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/frame_style.h"
#include "base/owned_text.h"
#include "base/text_model.h"
#include "platform/dir_search.h"

namespace platform {
class TextFile;
}

constexpr int MENUMAX = 32;
// A menu's item array holds at most this many items, title included.
constexpr int kMaxItems = 960;
// Names, targets and attribute strings: 31 bytes plus NUL.
constexpr int kNameSize = 32;
// Names and targets are text: their fields have the room of 31 bytes of
// code page 932 in UTF-8, and a UTF-8 run keeps that much (copy_name).
constexpr int kNameRoom = static_cast<int>(text::utf8_room(kNameSize));

// A directory menu's title and every entry line: at most 255 bytes and a
// NUL (in a UTF-8 run the room of that text in UTF-8, text::room, in
// buffers of kEntryLineRoom bytes).
constexpr size_t kEntryLineSize = 256;
constexpr size_t kEntryLineRoom = text::utf8_room(kEntryLineSize);

// Four attribute strings, in the order of their letters N R B T.
enum AttributeIndex : int { kAttrNormal = 0, kAttrReverse = 1, kAttrBorder = 2, kAttrTitle = 3 };
struct AttributeSet {
  char text[4][kNameSize];
};

enum class MenuKind : int16_t { kStandard = 0, kHotKey = 1, kInput = 2 };
inline constexpr MenuKind kStandardMenu = MenuKind::kStandard;
inline constexpr MenuKind kHotKeyMenu = MenuKind::kHotKey;
inline constexpr MenuKind kInputMenu = MenuKind::kInput;

// What choosing an item does: end the run with a return code, jump to
// another menu, or run the item's command and end with its exit code.
enum class ItemAction : uint8_t { kEnd, kJump, kRunAndEnd };

// The action code an item keeps, as the menu file gives it: -n ends with
// return code n (0 .. 255), kJumpCode jumps, kRunAndEndCode ('!') runs.
constexpr int16_t kJumpCode = 1;
constexpr int16_t kRunAndEndCode = 33;

constexpr ItemAction action_of(int16_t code) {
  if (code <= 0) return ItemAction::kEnd;
  return code == kRunAndEndCode ? ItemAction::kRunAndEnd : ItemAction::kJump;
}

// An empty slot is a value-initialised MenuItem (all zero, line_pos -1).
// A plain record: an item array grows in place, the menu set releases the
// texts.
struct MenuItem {
  char kind = 0;             // lead character; 0 marks an empty slot
  int16_t code = 0;          // <= 0 end with -code, 1 jump, 33 run and end
  char target[kNameRoom]{};  // action text
  bool stay = false;         // trailing '!' on the action
  int16_t keys[4]{};         // keys that choose the item, up to the first 0
  OwnedText label;           // or none
  OwnedText value;           // typed text of an input item
  OwnedText output;          // store target: '>' file or EnvMark variable
  OwnedText command;         // command line for xsystem
  int32_t line_pos = -1;     // position of the source line that filled the slot, or -1
  bool data_label = false;   // the label is data (a file line, a directory entry): never expanded
  int16_t stored_from = 0;   // a data label's stored part: after the template's tab (0: all)

  ItemAction action() const { return action_of(code); }
  // The exit code of an item that ends the run.
  int return_code() const { return -code; }
};

// What a directory menu lists while it is open: every matching entry, the
// widths of the default layout's columns over all of them, and the entry
// its first row shows.
struct DirectoryListing {
  platform::DirSearch search;
  int name_columns = 0;  // the longest name, in columns
  int size_digits = 0;   // the largest size, in digits
  std::string prefix;    // the directory of the title, for the P field
  size_t first = 0;
};

struct Menu {
  int16_t number;
  char name[kNameRoom];
  const char* file_name;  // shared by the menus of one file (the set keeps it)
  bool is_open;
  MenuKind kind;
  int16_t x, y;
  int16_t width;
  int16_t rows_shown;
  int16_t label_rows;
  int16_t height;
  int16_t current;
  int16_t top;
  int16_t last_selectable;
  int16_t last_item;
  int16_t timeout;
  int16_t timeout_item;
  OwnedText source;
  OwnedText entry_format;
  platform::TextFile* source_file;
  int32_t source_pos;
  DirectoryListing* listing;  // a directory menu's entries while it is open, or null
  int16_t frame_style;
  const FrameStyle* frame;
  char* highlight_text;  // the selection loop's buffer while it runs, else null
  AttributeSet attributes;
  char companion_mark;
  int16_t companion_code;
  char companion_name[kNameRoom];
  // Slots 0 .. last_item (title first); while the menu is read, its room.
  MenuItem* items;
  // The position and width the header gave.  While a menu is shown, x, y
  // and width hold the place fitted to the screen (interaction/screen_fit),
  // so that a later fit, on another screen size, starts again from these.
  int16_t header_x, header_y, header_width;
  bool header_kept;      // true once the three above hold the header's numbers
  bool auto_width;       // the header gave no width: the labels (or the entries) set it
  int16_t auto_columns;  // the width a directory listing asks for (0: none)
};

struct MenuTable {
  Menu* entries[MENUMAX + 1];  // entry n holds menu number n; entry 0 unused
  int16_t menu_count;
};

// --- The menu set ------------------------------------------------------------
// Everything the menu files and the options set up: the table of menus, the
// three marks, the format version, the attributes, the frame style that the
// next menu header takes and the table of frame styles.  Start-up owns the
// one of the run.  The set owns its menus, their items and every text they
// hold, and frees them when it is destroyed.
struct MenuSet {
  MenuTable table{};
  char menu_mark = '#';
  char esc_mark = '$';
  char env_mark = '%';
  int16_t format_version = 230;
  AttributeSet default_attributes = {{"", "\x1b[7m", "", ""}};
  AttributeSet pending_attributes{};
  int16_t pending_frame_style = 0;
  FrameStyleTable frames;
  // The paths the menus' file_name point to, one per file read.
  std::vector<std::unique_ptr<char[]>> file_names;

  MenuSet() = default;
  MenuSet(const MenuSet&) = delete;
  MenuSet& operator=(const MenuSet&) = delete;
  // A moved-from set holds no menus.
  MenuSet(MenuSet&& other) noexcept;
  MenuSet& operator=(MenuSet&& other) noexcept;
  ~MenuSet();
};

// Releases a menu's item array with every text its items hold (an item
// array that cannot grow any more is dropped before the set goes).
void free_menu_items(Menu* menu);

// The attribute string of kind `index` for `menu` (null: the defaults
// alone): the menu's own, else the set's default attributes, a missing
// title falling back to the border and a missing border to the normal one
// (within the menu's set only when it gives a normal attribute).  Null
// when none is set anywhere.
const char* menu_attribute(const MenuSet& set, const Menu* menu, int index);
