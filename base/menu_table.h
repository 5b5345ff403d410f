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
#include <utility>
#include <vector>

#include "base/frame_style.h"
#include "base/owned_text.h"
#include "base/text_model.h"
#include "platform/dir_search.h"
#include "platform/text_file.h"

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

// The number the menu-file conventions give an action (a companion line
// keeps it): -n ends with return code n (0 .. 255), kJumpCode jumps,
// kRunAndEndCode ('!') runs.
constexpr int16_t kJumpCode = 1;
constexpr int16_t kRunAndEndCode = 33;

constexpr int16_t action_code(ItemAction action, uint8_t return_code) {
  if (action == ItemAction::kJump) return kJumpCode;
  if (action == ItemAction::kRunAndEnd) return kRunAndEndCode;
  return static_cast<int16_t>(-return_code);
}

// An empty slot is a value-initialised MenuItem (all zero, line_pos -1).
// An item owns its texts: it moves with them and is never copied.
struct MenuItem {
  char kind = 0;  // lead character; 0 marks an empty slot
  ItemAction action = ItemAction::kEnd;
  uint8_t return_code = 0;   // the exit code of an item that ends the run
  char target[kNameRoom]{};  // action text
  bool stay = false;         // trailing '!' on the action
  int16_t keys[4]{};         // keys written on the line that choose the item, up to the first 0
  int16_t hot_key = 0;       // in a standard menu: the label's letter or digit (item_hot_key)
  OwnedText label;           // or none
  OwnedText value;           // typed text of an input item
  OwnedText output;          // store target: '>' file or EnvMark variable
  OwnedText command;         // command line for xsystem
  int32_t line_pos = -1;     // position of the source line that filled the slot, or -1
  bool data_label = false;   // the label is data (a file line, a directory entry): never expanded
  int16_t stored_from = 0;   // a data label's stored part: after the template's tab (0: all)

  // The fourth key: the one written, else the hot key.  It takes part in
  // the key list after three written keys, and the letter search of a
  // standard menu looks for it.
  int16_t fourth_key() const { return keys[3] != 0 ? keys[3] : hot_key; }
  // False for an item that ends the run with return code 0, as an empty
  // action does: it is shown, but the cursor passes it by.
  bool has_action() const { return action != ItemAction::kEnd || return_code != 0; }
};

// Where a menu's dynamic items come from: none, the lines of a text file,
// or the entries of a directory.
enum class SourceKind : uint8_t { kNone, kFile, kDirectory };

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
  int16_t number = 0;
  char name[kNameRoom]{};
  const char* file_name = nullptr;  // shared by the menus of one file (the set keeps it)
  bool is_open = false;
  MenuKind kind = MenuKind::kStandard;
  int16_t x = 0, y = 0;
  int16_t width = 0;
  int16_t rows_shown = 0;
  int16_t label_rows = 0;
  int16_t height = 0;
  int16_t current = 0;
  int16_t top = 0;  // the scroll offset: window row r shows item top + r
  int16_t last_selectable = 0;
  int16_t timeout = 0;
  int16_t timeout_item = 0;
  OwnedText source;  // '<' and the file or the directory pattern, as the menu file gives it
  SourceKind source_kind = SourceKind::kNone;
  OwnedText entry_format;
  std::unique_ptr<platform::TextFile> source_file;  // a file source's file while the menu is open
  int32_t source_pos = 0;
  std::unique_ptr<DirectoryListing> listing;  // a directory menu's entries while it is open
  int16_t frame_style = 0;
  const FrameStyle* frame = nullptr;
  AttributeSet attributes{};
  char companion_mark = 0;
  int16_t companion_code = 0;
  char companion_name[kNameRoom]{};
  // Slots 0 .. last_item() (title first); while the menu is read, the
  // slots filled so far and the title's.
  std::vector<MenuItem> items;
  // The position and width the header gave.  While a menu is shown, x, y
  // and width hold the place fitted to the screen (interaction/screen_fit),
  // so that a later fit, on another screen size, starts again from these.
  int16_t header_x = 0, header_y = 0, header_width = 0;
  bool header_kept = false;  // true once the three above hold the header's numbers
  bool auto_width = false;   // the header gave no width: the labels (or the entries) set it
  int16_t auto_columns = 0;  // the width a directory listing asks for (0: none)

  // The highest index of the item array.
  int last_item() const { return static_cast<int>(items.size()) - 1; }
};

struct MenuTable {
  std::unique_ptr<Menu> entries[MENUMAX + 1];  // entry n holds menu number n; entry 0 unused
  int16_t menu_count = 0;

  MenuTable() = default;
  // A moved-from table holds no menus.
  MenuTable(MenuTable&& other) noexcept { *this = std::move(other); }
  MenuTable& operator=(MenuTable&& other) noexcept {
    for (int n = 0; n <= MENUMAX; ++n) entries[n] = std::move(other.entries[n]);
    menu_count = std::exchange(other.menu_count, 0);
    return *this;
  }
};

// --- The menu set ------------------------------------------------------------
// Everything the menu files and the options set up: the table of menus, the
// three marks, the format version, the attributes, the frame style that the
// next menu header takes and the table of frame styles.  Start-up owns the
// one of the run.  The set owns its menus, their items and every text they
// hold; a moved-from set holds no menus.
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
};

// The attribute string of kind `index` for `menu` (null: the defaults
// alone): the menu's own, else the set's default attributes, a missing
// title falling back to the border and a missing border to the normal one
// (within the menu's set only when it gives a normal attribute).  Null
// when none is set anywhere.
const char* menu_attribute(const MenuSet& set, const Menu* menu, int index);
