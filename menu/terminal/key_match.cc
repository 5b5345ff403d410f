// Matching pending key bytes against the key table: no reading here, the
// bytes are given.
#include <cstring>

#include "menu/terminal/keys.h"

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr int kBsSlot = 9;

// The final bytes whose key sends ESC [ x in the terminal's normal cursor
// mode and ESC O x in its application mode (after the keypad string ks):
// the arrows, Home and End.  A sequence of either form matches both.
constexpr char kCursorModeFinals[] = "ABCDHF";

bool is_cursor_mode_twin(const uint8_t* stored, const uint8_t* bytes) {
  return stored[0] == kEsc && bytes[0] == kEsc && (stored[1] == '[' || stored[1] == 'O') &&
         (bytes[1] == '[' || bytes[1] == 'O') && stored[2] == bytes[2] && stored[2] != 0 &&
         std::strchr(kCursorModeFinals, stored[2]) != nullptr;
}

bool front_matches(const uint8_t* stored, int length, const uint8_t* bytes, int count) {
  if (length <= 0 || length > count) return false;
  if (std::memcmp(stored, bytes, static_cast<size_t>(length)) == 0) return true;
  return length == 3 && is_cursor_mode_twin(stored, bytes);
}

bool slot_matches(int slot, const uint8_t* bytes, int count) {
  const KeySequence& seq = key_table.slots[slot];
  return seq.bytes != nullptr && front_matches(seq.bytes, seq.length, bytes, count);
}

// ESC and a byte other than ESC: the sequence that starts there.
int plain_escape_length(const uint8_t* bytes, int count) {
  int i = 2;
  switch (bytes[1]) {
    case '[':
      if (count >= 3 && bytes[2] == '[') return count >= 4 ? 4 : -1;
      while (i < count && bytes[i] >= 0x20 && bytes[i] <= 0x3F) ++i;  // parameters
      if (i == count) return -1;
      return bytes[i] >= 0x40 && bytes[i] <= 0x7E ? i + 1 : i;
    case 'O':
      while (i < count && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
      if (i == count) return -1;
      return bytes[i] >= 0x20 && bytes[i] <= 0x7E ? i + 1 : i;
    default:
      return 2;
  }
}

}  // namespace

int escape_sequence_length(const uint8_t* bytes, int count) {
  if (count < 2 || bytes[0] != kEsc) return 0;
  if (bytes[1] != kEsc) return plain_escape_length(bytes, count);
  // Alt with a key that sends an escape sequence; ESC ESC alone is two.
  if (count == 2 || bytes[2] == kEsc) return 2;
  const int inner = plain_escape_length(bytes + 1, count - 1);
  return inner < 0 ? -1 : 1 + inner;
}

KeyMatch key_match(const uint8_t* bytes, int count) {
  if (count <= 0) return {0, 0};
  if (slot_matches(kBsSlot, bytes, count)) return {kKeyBs, key_table.slots[kBsSlot].length};
  KeyMatch best{0, 0};
  for (int slot = 0; slot < kKeySlots; ++slot) {
    const int length = key_table.slots[slot].length;
    if (length > best.length && slot_matches(slot, bytes, count)) {
      best = {static_cast<int16_t>(-1 - slot), length};
    }
  }
  for (int i = 0; i < extra_keys.count; ++i) {
    const ExtraKey& extra = extra_keys.keys[i];
    if (extra.length > best.length && front_matches(extra.bytes, extra.length, bytes, count)) {
      best = {extra.key, extra.length};
    }
  }
  if (bytes[0] == kEsc && count >= 2) {
    // An unfinished sequence takes every byte there is: all belong to it.
    int length = escape_sequence_length(bytes, count);
    if (length < 0) length = count;
    if (best.length < length) return {kKeyUnknown, length};
  }
  if (best.length > 0) return best;
  return {static_cast<int16_t>(bytes[0]), 1};
}
