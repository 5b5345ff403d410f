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
};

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

// Puts the table, its summaries and the pending bytes back to the built-in
// state (tests).
void key_table_reset();
