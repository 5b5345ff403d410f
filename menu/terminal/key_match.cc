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
  // Twins begin with ESC both: a different first byte never matches.
  if (length <= 0 || length > count || stored[0] != bytes[0]) return false;
  if (std::memcmp(stored, bytes, static_cast<size_t>(length)) == 0) return true;
  return length == 3 && is_cursor_mode_twin(stored, bytes);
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

bool KeyTable::slot_matches(int slot, const uint8_t* bytes, int count) const {
  return front_matches(storage_[slot], lengths_[slot], bytes, count);
}

KeyMatch KeyTable::match(const uint8_t* bytes, int count) const {
  if (count <= 0) return {KeyMatchKind::kNoMatch, 0, 0};
  // A burst that begins an escape sequence is at least that sequence: a
  // shorter key than it is no match for it, and an unfinished one takes
  // every byte there is (all belong to it).
  const int escape = bytes[0] == kEsc && count >= 2 ? escape_sequence_length(bytes, count) : 0;
  const KeyMatchKind kind = escape < 0 ? KeyMatchKind::kNeedMore : KeyMatchKind::kKey;
  const int whole = escape < 0 ? count : escape;
  if (slot_matches(kBsSlot, bytes, count)) return {kind, kKeyBs, lengths_[kBsSlot]};
  // Only a key at least as long as the escape sequence can be the result.
  KeyMatch best{kind, kKeyUnknown, whole > 0 ? whole - 1 : 0};
  for (int slot = 0; slot < kKeySlots; ++slot) {
    const int length = lengths_[slot];
    if (length > best.length && slot_matches(slot, bytes, count)) {
      best.key = static_cast<int16_t>(-1 - slot);
      best.length = length;
    }
  }
  for (int i = 0; i < extra_count_; ++i) {
    const ExtraKey& extra = extras_[i];
    if (extra.length > best.length && front_matches(extra.bytes, extra.length, bytes, count)) {
      best.key = extra.key;
      best.length = extra.length;
    }
  }
  if (best.key != kKeyUnknown) return best;
  if (whole > 0) return {kind, kKeyUnknown, whole};
  return {KeyMatchKind::kNoMatch, static_cast<int16_t>(bytes[0]), 1};
}
