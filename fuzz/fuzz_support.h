// What every fuzz target shares: a fatal exit of the program ends only the
// input that caused it (it becomes a FuzzExit exception), and the program's
// messages are dropped so that the fuzzer's own output stays readable.
#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzExit {
  int code;
};

// Installs the throwing exit function and the silent error sink.  Safe to
// call on every input.
void fuzz_setup();

// Installs a console that drops what is written and has no keys (a read
// ends the input like a fatal exit).
void fuzz_silence_console();
