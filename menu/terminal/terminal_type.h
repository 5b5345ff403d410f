// The four terminal types, by the numbers that menu files and the
// terminal's own menu file give them.  The screen sends each type's cursor
// and visibility sequences, and the console of the three machine types
// shows their frame codes and sequences on a modern terminal.
#pragma once

#include <cstdint>

enum TerminalType : uint8_t {
  kAnsi = 0,  // no machine: the terminal's own sequences, frame codes only
  kNec = 1,   // PC-98
  kIbm = 2,   // DOS/V
  kFmr = 3,   // FMR
};
