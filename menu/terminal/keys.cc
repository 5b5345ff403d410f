#include "menu/terminal/keys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Built-in sequences, in slot order.
struct BuiltinKey {
  uint8_t length;
  uint8_t bytes[2];
};
constexpr BuiltinKey kBuiltinKeys[kKeySlots] = {
    // length, bytes          slot name
    {1, {0x1B, 0}},     // 0 esc
    {1, {0x0D, 0}},     // 1 cr
    {1, {0x0B, 0}},     // 2 up
    {1, {0x0A, 0}},     // 3 down
    {1, {0x0C, 0}},     // 4 right
    {1, {0x08, 0}},     // 5 left
    {0, {0, 0}},        // 6 next
    {0, {0, 0}},        // 7 prev
    {2, {0x1B, 0x44}},  // 8 delete
    {1, {0x08, 0}},     // 9 bs
    {2, {0x1B, 0x53}},  // 10 f1
    {2, {0x1B, 0x54}},  // 11 f2
    {2, {0x1B, 0x55}},  // 12 f3
    {2, {0x1B, 0x56}},  // 13 f4
    {2, {0x1B, 0x57}},  // 14 f5
    {2, {0x1B, 0x45}},  // 15 f6
    {2, {0x1B, 0x4A}},  // 16 f7
    {2, {0x1B, 0x50}},  // 17 f8
    {2, {0x1B, 0x51}},  // 18 f9
    {2, {0x1B, 0x21}},  // 19 f10
};

int cut_length(int length) {
  if (length < 0) return 0;
  return length > kMaxKeySequence ? kMaxKeySequence : length;
}

// How long the rest of an escape sequence is waited for once ESC and at
// least one more byte have come (a lone ESC is never waited on).
constexpr int kEscapeTailWaitMs = 50;

}  // namespace

const char* const kKeyNames[kKeySlots] = {
    "esc", "cr", "up", "down", "right", "left", "next", "prev", "delete", "bs",
    "f1",  "f2", "f3", "f4",   "f5",    "f6",   "f7",   "f8",   "f9",     "f10",
};

// --- KeyTable ----------------------------------------------------------------

KeyTable::KeyTable() : storage_{}, lengths_{}, extras_{}, first_bytes_{} {
  for (int slot = 0; slot < kKeySlots; ++slot) {
    const BuiltinKey& key = kBuiltinKeys[slot];
    store(slot, key.bytes, key.length);
  }
}

void KeyTable::store(int slot, const uint8_t* bytes, int length) {
  if (length > 0) std::memmove(storage_[slot], bytes, static_cast<size_t>(length));
  storage_[slot][length > 0 ? length : 0] = 0;
  lengths_[slot] = static_cast<uint8_t>(length > 0 ? length : 0);
}

bool KeyTable::in_first_byte_set(uint8_t byte) const {
  for (int i = 0; i < first_byte_count_; ++i) {
    if (first_bytes_[i] == byte) return true;
  }
  return false;
}

// Enters a defined sequence into the longest length and the first-byte set.
void KeyTable::note_in_summaries(const uint8_t* bytes, int length) {
  if (length > longest_) longest_ = static_cast<int16_t>(length);
  if (length >= 1 && !in_first_byte_set(bytes[0]) && first_byte_count_ < kFirstByteSetSize) {
    first_bytes_[first_byte_count_++] = bytes[0];
  }
}

void KeyTable::define(int slot, const uint8_t* bytes, int length) {
  if (slot < 0 || slot >= kKeySlots) return;
  length = cut_length(length);
  store(slot, bytes, length);
  note_in_summaries(bytes, length);
}

void KeyTable::define_extra(int key, const uint8_t* bytes, int length) {
  if (key > kKeyEsc || key < kKeyF12 || length < 1 || length > kExtraKeyBytes) return;
  if (extra_count_ >= kExtraKeyCount) return;
  ExtraKey& extra = extras_[extra_count_++];
  extra.key = static_cast<int16_t>(key);
  extra.length = static_cast<uint8_t>(length);
  std::memcpy(extra.bytes, bytes, static_cast<size_t>(length));
  note_in_summaries(bytes, length);
}

void KeyTable::move(int from, int to) {
  if (from < 0 || from >= kKeySlots || to < 0 || to >= kKeySlots || from == to) return;
  store(to, storage_[from], lengths_[from]);
  store(from, nullptr, 0);
}

void KeyTable::set_direct(int slot, const uint8_t* bytes, int length) {
  if (slot < 0 || slot >= kKeySlots) return;
  store(slot, bytes, cut_length(length));
}

// --- KeyReader ---------------------------------------------------------------

void KeyReader::append(uint8_t byte) {
  if (count_ < kPendingSize) pending_[count_++] = byte;
}

void KeyReader::consume(int count) {
  std::memmove(pending_, pending_ + count, static_cast<size_t>(count_ - count));
  count_ -= count;
}

// Reads one byte from the terminal into the pending bytes, waiting for
// it; false at the end of input.
bool KeyReader::take_byte() {
  const int byte = terminal_.read_byte();
  if (byte < 0) return false;
  append(static_cast<uint8_t>(byte));
  return true;
}

// Reads what the terminal has, never waiting for the rest of a sequence
// that has not begun: when the first byte starts a defined sequence, the
// bytes that are there up to the longest length; an escape sequence
// through its end, however long, also when its start was left pending by
// the last call, waiting kEscapeTailWaitMs for each further byte of it.
// Gives the match of the bytes then pending; the end of input with no
// byte pending is kKeyEndOfInput.
KeyMatch KeyReader::gather() {
  if (count_ == 0 || terminal_.byte_available()) {
    if (!take_byte() && count_ == 0) return {KeyMatchKind::kKey, kKeyEndOfInput, 0};
  } else if (const KeyMatch m = match_pending(); m.kind != KeyMatchKind::kNeedMore) {
    return m;  // bytes pending and none there
  }
  if (!table_.in_first_byte_set(pending_[0])) return match_pending();
  const int limit = table_.longest() < kPendingSize ? table_.longest() : kPendingSize;
  while (count_ < kPendingSize) {
    KeyMatch m{};
    bool matched = false;
    if (count_ >= limit) {
      m = match_pending();
      matched = true;
      if (m.kind != KeyMatchKind::kNeedMore) return m;
    }
    if (!terminal_.byte_available()) {
      if (!matched) m = match_pending();
      if (m.kind != KeyMatchKind::kNeedMore ||
          terminal_.wait_byte(kEscapeTailWaitMs) != platform::ConsoleWait::kReady ||
          !terminal_.byte_available()) {
        return m;
      }
    }
    if (!take_byte()) return match_pending();
  }
  return match_pending();
}

int16_t KeyReader::read() {
  const KeyMatch match = gather();
  consume(match.length);
  return match.key;
}

bool KeyReader::byte_there() { return count_ > 0 || terminal_.byte_available(); }
