// The four terminal types, by the numbers that menu files and the
// terminal's own menu file give them.  The screen sends each type's cursor
// and visibility sequences, and the console of the three machine types
// shows their frame codes and sequences on a modern terminal.
#pragma once

#include <cstdint>

#include "platform/console.h"

enum TerminalType : uint8_t {
  kAnsi = 0,  // no machine: the terminal's own sequences, frame codes only
  kNec = 1,   // PC-98
  kIbm = 2,   // DOS/V
  kFmr = 3,   // FMR
};

// The cursor's show and hide sequences of each type's console.  The IBM
// type (and a terminal's own) uses the terminal's; NEC and FMR consoles
// have their own, which the machine console turns into the terminal's.
struct CursorSequences {
  const char* show;
  const char* hide;
};
constexpr CursorSequences kTerminalCursor{platform::kCursorShowSequence,
                                          platform::kCursorHideSequence};
constexpr CursorSequences kNecCursor{"\x1b[>5l", "\x1b[>5h"};
constexpr CursorSequences kFmrCursor{"\x1b[0v", "\x1b[1v"};
