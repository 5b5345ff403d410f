// The key sequence table and key reading: bytes from the console become
// plain bytes (0..255) or logical keys (-1 .. -20).
#pragma once

#include <cstdint>

// Logical key codes; slot i of the table has code -1 - i.
enum KeyCode : int16_t {
  kKeyEsc = -1,
  kKeyCr = -2,
  kKeyUp = -3,
  kKeyDown = -4,
  kKeyRight = -5,
  kKeyLeft = -6,
  kKeyNext = -7,
  kKeyPrev = -8,
  kKeyDelete = -9,
  kKeyBs = -10,
  kKeyF1 = -11,  // f1 .. f10 are -11 .. -20
  kKeyF10 = -20,
  // Keys of today's terminals that have no field in a KEY line; they come
  // from termcap (kh @7 kI F1 F2) or from the terminal defaults.
  kKeyHome = -21,
  kKeyEnd = -22,
  kKeyInsert = -23,
  kKeyF11 = -24,
  kKeyF12 = -25,
  // A burst that began with ESC, held more bytes and matched no key: one
  // key that nothing knows, which the loops never see (key_wait).
  kKeyUnknown = -26,
};

// Control bytes the loops give a meaning of their own.
constexpr int kCtrlL = 0x0C;  // repaint the screen
constexpr int kCtrlU = 0x15;  // empty an input field

constexpr int kKeySlots = 20;
// The longest sequence a slot can hold (its length is one byte).
constexpr int kMaxKeySequence = 255;
// Room of the first-byte set; further distinct first bytes are not recorded
// (their sequences are then matched only from bytes already pending).
constexpr int kFirstByteSetSize = 32;
// Room of the pending bytes: the longest sequence fits whole.
constexpr int kPendingSize = 256;

// Slot names in slot order: the key words of item lines.
extern const char* const kKeyNames[kKeySlots];

// Further sequences for logical keys, beside the one of each slot: the
// Home / End / Insert / F11 / F12 keys of a termcap entry, and the terminal
// defaults (key_define_terminal_defaults).  Matched like the slots; a slot
// wins over an extra key of the same length.
constexpr int kExtraKeyCount = 64;
constexpr int kExtraKeyBytes = 16;
struct ExtraKey {
  int16_t key;  // the logical code
  uint8_t length;
  uint8_t bytes[kExtraKeyBytes];
};
struct ExtraKeyList {
  ExtraKey keys[kExtraKeyCount];
  int count;
};
extern ExtraKeyList extra_keys;

struct KeySequence {
  uint8_t length;
  uint8_t* bytes;  // length bytes and a terminating NUL; null when empty
};

struct KeyTable {
  KeySequence slots[kKeySlots];
  int16_t longest;                         // largest length ever stored through key_define
  uint8_t first_bytes[kFirstByteSetSize];  // distinct first bytes of defined sequences
  int16_t first_byte_count;
};

extern KeyTable key_table;

// Stores a copy of the sequence in the slot and updates the summaries.
// Lengths above kMaxKeySequence are cut to it; a slot outside 0..19 is
// ignored.
int key_define(int slot, const uint8_t* bytes, int length);

// Adds a sequence for a logical key (one of -1 .. -25) and updates the
// summaries as key_define does.  Ignored when the list is full, the code is
// none of those or the sequence is empty or longer than kExtraKeyBytes.
void key_define_extra(int key, const uint8_t* bytes, int length);

// What a terminal of the xterm family, the Linux console, screen and tmux
// send for the cursor keys, the page keys, Delete, Backspace, Home, End,
// Insert and F1 .. F12, as extra keys.  For a run whose TERM is unset or
// names no usable termcap entry.
void key_define_terminal_defaults();

// The key at the front of `count` (>= 1) bytes, and how many of them it
// takes.  Does no reading: bs first, then the longest slot or extra key;
// a burst that begins with ESC and goes on past every match is one
// kKeyUnknown (escape_sequence_length); otherwise the first byte alone.
struct KeyMatch {
  int16_t key;
  int length;
};
KeyMatch key_match(const uint8_t* bytes, int count);

// The length of the escape sequence at the front of the bytes: 0 when they
// do not begin with ESC and another byte, -1 when the sequence is not
// finished yet.  ESC [ ... runs through its final byte (40h-7Eh), ESC O
// takes its parameters and one more byte, ESC [ [ x (Linux console F1-F5)
// is four bytes, ESC ESC and a sequence is Alt with that key, and ESC with
// any other byte is two bytes.
int escape_sequence_length(const uint8_t* bytes, int count);

// Moves the sequence of slot `from` into slot `to` without touching the
// summaries (the older 14-key layout of the KEY line); `from` becomes empty.
void key_move(int from, int to);

// Sets a slot's sequence directly, without touching the summaries (slot bs
// of the older 14-key layout).  Lengths above kMaxKeySequence are cut.
void key_set_direct(int slot, const uint8_t* bytes, int length);

// Waits for a key and returns it (see KeyCode); pending bytes stay for the
// next call.
int16_t key_read();

// Bytes read from the console and not yet consumed (tests).
int key_pending_count();

// Puts the table, its summaries, the extra keys and the pending bytes back
// to the built-in state (tests).
void key_table_reset();
