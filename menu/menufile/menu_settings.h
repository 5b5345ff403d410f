// What reading a menu file gives besides its menus: the settings of its
// directives that belong to the terminal (the key table and the terminal
// type), in reading order, for start-up to apply; and the error that stopped
// the reading, with the bytes the run ends with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"

// The terminal types an ANSI line chooses (the values of the terminal
// layer's TerminalType).
enum class TerminalChoice : uint8_t { kAnsi = 0, kNec = 1, kIbm = 2, kFmr = 3 };

// One step of a directive on the terminal.  A KEY line gives a kKeyDefine
// for each field (key_define: slot and bytes), and in the older 14-key
// layout the kKeyMove steps (from, slot) and kKeySetDirect steps (slot,
// bytes; none for an empty slot) that shift its slots; an ANSI line gives
// a kTerminalType.
struct TerminalSetting {
  enum class Kind : uint8_t { kKeyDefine, kKeyMove, kKeySetDirect, kTerminalType };
  Kind kind;
  int slot = 0;
  int from = 0;
  std::vector<uint8_t> bytes;
  TerminalChoice type = TerminalChoice::kAnsi;
};
using TerminalSettings = std::vector<TerminalSetting>;

// An error in a menu file: "file(line) message text" for an error on a line
// (the path and the line's text with their control functions quoted), or
// the message alone when `line` is 0 ("MENUMAX over!\r\n").
struct MenuError {
  std::string file;
  int line = 0;
  std::string message;
  std::string text;
  int exit_code = kExitError;
};

// The bytes the run ends with for an error.
std::string menu_error_text(const MenuError& error);

// A problem of a menu file that a run passes over in silence, or the error
// that ends it: the line (0 for the file as a whole) and what is wrong, the
// file's texts in it quoted so that no control function of theirs reaches
// the terminal.
struct Diagnostic {
  int line = 0;
  std::string text;
};

struct Menu;
// Where a menu of a file was read from, for the checks over the whole set.
struct MenuLines {
  const Menu* menu = nullptr;
  int header = 0;         // the line of its header
  int header_width = 0;   // the width the header sets (0 or less: automatic)
  int companion = 0;      // the line that named its companion menu, or 0
  std::vector<int> item;  // the line of each item slot filled, by index
};

// Whether a reading only feeds a run or also keeps, for the check, the
// problems it passes over and the lines of the menus.
enum class MenuReading { kRun, kCheck };

// What read_menu_file gives.
struct MenuFileResult {
  bool found = false;         // the file was found and read (up to an error)
  TerminalSettings settings;  // in reading order, up to an error
  std::optional<MenuError> error;
  std::string path;               // the path it was found under, quoted (when found)
  std::string searched;           // when not found: the name looked for, quoted,
  int open_error = 0;             // and the system's reason (an errno value)
  std::vector<Diagnostic> notes;  // kCheck: the problems, in the file's order
  std::vector<MenuLines> menus;   // kCheck: the file's menus, in its order
};
