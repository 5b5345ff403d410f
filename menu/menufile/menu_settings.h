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

// What read_menu_file gives.
struct MenuFileResult {
  bool found = false;         // the file was found and read (up to an error)
  TerminalSettings settings;  // in reading order, up to an error
  std::optional<MenuError> error;
};
