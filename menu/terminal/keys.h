// The key sequence table and key reading: bytes from the console become
// plain bytes (0..255) or logical keys (-1 .. -20).
#pragma once

#include <cstdint>

#include "menu/terminal/terminal.h"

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
  // The key input has ended (end of file, a hung-up terminal) and no byte
  // is pending: no key will come.
  kKeyEndOfInput = -27,
};

// Control bytes the loops give a meaning of their own.
constexpr int kCtrlL = 0x0C;  // repaint the screen
constexpr int kCtrlO = 0x0F;  // show the user's own screen until the next key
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
// Home / End / Insert / F11 / F12 keys of a termcap entry, the terminal
// defaults (KeyTable::define_terminal_defaults) and the Home and End keys
// of every run (KeyTable::define_home_end).  Matched like the slots; a
// slot wins over an extra key of the same length.
constexpr int kExtraKeyCount = 64;
constexpr int kExtraKeyBytes = 16;
struct ExtraKey {
  int16_t key;  // the logical code
  uint8_t length;
  uint8_t bytes[kExtraKeyBytes];
};

// A slot's sequence as the table holds it.
struct KeySequence {
  uint8_t length;
  const uint8_t* bytes;  // length bytes and a terminating NUL; null when empty
};

// What the bytes at the front of a burst are.
enum class KeyMatchKind : uint8_t {
  kKey,       // `key`, taking `length` bytes
  kNeedMore,  // an escape sequence has begun and not ended: more bytes
              // belong to it; if none come, they are `key` and `length`
  kNoMatch,   // no key: the first byte is a plain byte (`key`, length 1)
};
struct KeyMatch {
  KeyMatchKind kind;
  int16_t key;
  int length;
};

// The twenty slots, the extra keys, and the two summaries of what was
// defined: the longest length and the first-byte set.  A new table holds
// the built-in sequences, no extra keys, longest 0 and an empty set.
class KeyTable {
 public:
  KeyTable();

  // Stores a copy of the sequence in the slot and updates the summaries.
  // Lengths above kMaxKeySequence are cut to it; a slot outside 0..19 is
  // ignored.
  void define(int slot, const uint8_t* bytes, int length);

  // Adds a sequence for a logical key (one of -1 .. -25) and updates the
  // summaries as define does.  Ignored when the list is full, the code is
  // none of those or the sequence is empty or longer than kExtraKeyBytes.
  void define_extra(int key, const uint8_t* bytes, int length);

  // What a terminal of the xterm family, the Linux console, screen and tmux
  // send for the cursor keys, the page keys, Delete, Backspace, Home, End,
  // Insert and F1 .. F12, as extra keys.  For a run whose TERM is unset or
  // names no usable termcap entry.
  void define_terminal_defaults();

  // What terminals send for Home and End whatever TERM names (ESC [ 1 ~,
  // ESC [ 4 ~ and the rxvt, xterm and keypad forms), as extra keys.  Run
  // once every other definition is made: a sequence that the entry or a
  // KEY line gave another key keeps that key.
  void define_home_end();

  // Moves the sequence of slot `from` into slot `to` without touching the
  // summaries (the older 14-key layout of the KEY line); `from` becomes
  // empty.
  void move(int from, int to);

  // Sets a slot's sequence directly, without touching the summaries (slot
  // bs of the older 14-key layout).  Lengths above kMaxKeySequence are cut.
  void set_direct(int slot, const uint8_t* bytes, int length);

  // The key at the front of `count` bytes.  No reading, no state: bs first,
  // then the longest slot or extra key (the lowest slot among equals); a
  // burst that begins with ESC and goes on past every match is one
  // kKeyUnknown (escape_sequence_length), or need-more while that sequence
  // is unfinished; otherwise no match.  count <= 0 is no match of length 0.
  KeyMatch match(const uint8_t* bytes, int count) const;

  KeySequence slot(int slot) const {
    return {lengths_[slot], lengths_[slot] > 0 ? storage_[slot] : nullptr};
  }
  int16_t longest() const { return longest_; }
  int first_byte_count() const { return first_byte_count_; }
  const uint8_t* first_bytes() const { return first_bytes_; }
  bool in_first_byte_set(uint8_t byte) const;
  int extra_count() const { return extra_count_; }
  const ExtraKey& extra(int i) const { return extras_[i]; }

 private:
  void store(int slot, const uint8_t* bytes, int length);
  void note_in_summaries(const uint8_t* bytes, int length);
  bool slot_matches(int slot, const uint8_t* bytes, int count) const;

  // Each slot keeps its bytes in its own storage, so a definition never
  // allocates and a sequence of any storable length fits.
  uint8_t storage_[kKeySlots][kMaxKeySequence + 1];
  uint8_t lengths_[kKeySlots];
  ExtraKey extras_[kExtraKeyCount];
  int extra_count_ = 0;
  int16_t longest_ = 0;                     // largest length ever stored through define
  uint8_t first_bytes_[kFirstByteSetSize];  // distinct first bytes of defined sequences
  int16_t first_byte_count_ = 0;
};

// The length of the escape sequence at the front of the bytes: 0 when they
// do not begin with ESC and another byte, -1 when the sequence is not
// finished yet.  ESC [ ... runs through its final byte (40h-7Eh), ESC O
// takes its parameters and one more byte, ESC [ [ x (Linux console F1-F5)
// is four bytes, ESC ESC and a sequence is Alt with that key, and ESC with
// any other byte is two bytes.
int escape_sequence_length(const uint8_t* bytes, int count);

// Reads keys from the terminal: the bytes read and not yet consumed, matched
// against a table.  Never waits for the rest of a sequence that the
// terminal does not have yet, except a moment for the rest of an escape
// sequence that has begun.  It sends nothing: the loop presents the screen
// before it waits.
class KeyReader {
 public:
  KeyReader(const KeyTable& table, terminal::Terminal& terminal)
      : table_(table), terminal_(terminal) {}
  KeyReader(const KeyReader&) = delete;
  KeyReader& operator=(const KeyReader&) = delete;

  // Waits for a key and returns it (see KeyCode); pending bytes stay for
  // the next call.  kKeyEndOfInput once the input has ended and every
  // pending byte is taken.
  int16_t read();

  // A byte is there without waiting: pending, or available at the terminal.
  bool byte_there();

  // Bytes read from the console and not yet consumed.
  int pending_count() const { return count_; }

 private:
  KeyMatch gather();
  bool take_byte();
  KeyMatch match_pending() const { return table_.match(pending_, count_); }
  void append(uint8_t byte);
  void consume(int count);

  const KeyTable& table_;
  terminal::Terminal& terminal_;
  uint8_t pending_[kPendingSize];
  int count_ = 0;
};
