// What every fuzz target shares: the end of the keys ends only the input
// that reached it (it becomes a FuzzExit exception), and the program's
// messages are dropped so that the fuzzer's own output stays readable.
// Nothing the targets call ends the run: errors come back as values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu/terminal/terminal.h"

struct FuzzExit {
  int code;
};

// Installs the silent error sink.  Safe to call on every input.
void fuzz_setup();

// A terminal over a console that drops what is written and has no keys
// (a read meets the end of input at once).
terminal::Terminal& fuzz_silent_terminal();
