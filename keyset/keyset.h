// The keyset program, beside menu on the terminal layer: it owns the
// recording of this keyboard's special keys into a KEY line.
//
// keyset: asks for the special keys of this keyboard one by one and writes
// the codes they send as one KEY line into "menu!.key".
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "menu/terminal/terminal.h"

constexpr int kKeysetKeyCount = 18;
inline constexpr char kKeyFileName[] = "menu!.key";

// The name a prompt shows for key `index` (0 .. 17, in the order of the KEY
// line), in the user's language, in code page 932 as the messages are written.
const char* keyset_key_name(int index);

// The bytes one key press sent, in the order they came: at most
// kKeysetKeyBytes of them.
constexpr int kKeysetKeyBytes = 16;
struct KeysetKey {
  int length;
  uint8_t bytes[kKeysetKeyBytes];
  bool cut;  // the press sent more bytes than these; they were dropped
};

// Reads one key press: the first byte, waiting for it, and every byte
// already there with it (the burst the key sent), as they came; nothing
// when the key input has ended.
std::optional<KeysetKey> keyset_read_key(terminal::Terminal& terminal);

// The code of a key as the KEY line holds it, NUL-terminated: a key of one
// or two bytes as four hex digits SSFF (FF the first byte, SS the second
// or 00); a longer key as two hex digits per byte, the last byte first,
// so that the first byte sent stays at the right as in SSFF.
constexpr size_t kKeysetCodeSize = 2 * kKeysetKeyBytes + 1;
void keyset_format_key(const KeysetKey& key, char (&code)[kKeysetCodeSize]);

// The dialogue on standard error and the keys, then the KEY line (with its
// CR LF) written to `file`.  False, with nothing written, when the key
// input ended before the last key.
bool keyset_record(terminal::Terminal& terminal, std::FILE* file);

// The program: --help or --version on standard output, or keyset_record into a new file that
// replaces "menu!.key" in the current directory once the line is complete (exit code 1 with a
// message when the file cannot be made, before asking, or written).  A
// run that ends early leaves the old file as it was.
int keyset_main(int argc, char** argv);
