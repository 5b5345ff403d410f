// keyset: asks for the special keys of this keyboard one by one and writes
// the codes they send as one KEY line into "menu!.key".
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int kKeysetKeyCount = 18;
inline constexpr char kKeyFileName[] = "menu!.key";

// The names shown in the prompts (Shift-JIS), in the order of the KEY line.
extern const char* const kKeysetNames[kKeysetKeyCount];

// Reads one key press from the console: the first byte is the low byte of
// the code, a second byte already there the high byte.  When still more
// bytes came with the press, they are read and dropped, and *cut is set.
uint16_t keyset_read_key(bool* cut);

// The dialogue on standard error and the console, then the KEY line (with
// its CR LF) written to `file`.  Returns the exit code, 0.
int keyset_record(std::FILE* file);

// The program: keyset_record into a new file that replaces "menu!.key" in
// the current directory once the line is complete (exit code 1 with a
// message when the file cannot be made, before asking, or written).  A
// run that ends early leaves the old file as it was.
int keyset_main();
