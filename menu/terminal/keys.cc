#include "menu/terminal/keys.h"

#include <cstring>

#include "platform/console.h"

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

// Each slot keeps its bytes in its own storage, so a definition never
// allocates and a sequence of any storable length (255 bytes) fits.
uint8_t slot_storage[kKeySlots][kMaxKeySequence + 1];

// Bytes read from the console and not yet consumed.  Room for the longest
// storable sequence, so every defined sequence can be gathered whole.
uint8_t pending[kPendingSize];
int pending_count = 0;

void store(int slot, const uint8_t* bytes, int length) {
  KeySequence& seq = key_table.slots[slot];
  if (length <= 0) {
    seq = {0, nullptr};
    slot_storage[slot][0] = 0;
    return;
  }
  std::memmove(slot_storage[slot], bytes, static_cast<size_t>(length));
  slot_storage[slot][length] = 0;
  seq = {static_cast<uint8_t>(length), slot_storage[slot]};
}

bool in_first_byte_set(uint8_t byte) {
  for (int i = 0; i < key_table.first_byte_count; ++i) {
    if (key_table.first_bytes[i] == byte) return true;
  }
  return false;
}

// Enters a defined sequence into the longest length and the first-byte set.
void note_in_summaries(const uint8_t* bytes, int length) {
  if (length > key_table.longest) key_table.longest = static_cast<int16_t>(length);
  if (length >= 1 && !in_first_byte_set(bytes[0]) &&
      key_table.first_byte_count < kFirstByteSetSize) {
    key_table.first_bytes[key_table.first_byte_count++] = bytes[0];
  }
}

void append_pending(uint8_t byte) {
  if (pending_count < kPendingSize) pending[pending_count++] = byte;
}

// How long the rest of an escape sequence is waited for once ESC and at
// least one more byte have come (a lone ESC is never waited on).
constexpr int kEscapeTailWaitMs = 50;

// An escape sequence has begun in the pending bytes and is not finished.
bool escape_unfinished() {
  return pending_count >= 2 && escape_sequence_length(pending, pending_count) < 0;
}

// Another byte for the burst: one that is there, or, for an unfinished
// escape sequence, one that comes within kEscapeTailWaitMs.
bool next_byte_there() {
  if (platform::console_byte_available()) return true;
  if (!escape_unfinished()) return false;
  return platform::console_wait_byte(kEscapeTailWaitMs) == platform::ConsoleWait::kReady &&
         platform::console_byte_available();
}

// Step 1 of key_read: read what the console has, never waiting for the rest
// of a sequence that has not begun; an escape sequence is read through its
// end, however long, also when its start was left pending by the last call.
void gather() {
  if (pending_count == 0 || platform::console_byte_available()) {
    append_pending(platform::console_read_byte());
  } else if (!escape_unfinished()) {
    return;  // bytes pending and none there
  }
  if (!in_first_byte_set(pending[0])) return;
  int limit = key_table.longest < kPendingSize ? key_table.longest : kPendingSize;
  while (pending_count < kPendingSize && (pending_count < limit || escape_unfinished()) &&
         next_byte_there()) {
    append_pending(platform::console_read_byte());
  }
}

void consume(int count) {
  std::memmove(pending, pending + count, static_cast<size_t>(pending_count - count));
  pending_count -= count;
}

}  // namespace

const char* const kKeyNames[kKeySlots] = {
    "esc", "cr", "up", "down", "right", "left", "next", "prev", "delete", "bs",
    "f1",  "f2", "f3", "f4",   "f5",    "f6",   "f7",   "f8",   "f9",     "f10",
};

ExtraKeyList extra_keys{};

KeyTable key_table = [] {
  KeyTable table{};
  for (int slot = 0; slot < kKeySlots; ++slot) {
    const BuiltinKey& key = kBuiltinKeys[slot];
    std::memcpy(slot_storage[slot], key.bytes, key.length);
    slot_storage[slot][key.length] = 0;
    table.slots[slot] = {key.length, key.length > 0 ? slot_storage[slot] : nullptr};
  }
  return table;
}();

int key_define(int slot, const uint8_t* bytes, int length) {
  if (slot < 0 || slot >= kKeySlots) return 0;
  if (length < 0) length = 0;
  if (length > kMaxKeySequence) length = kMaxKeySequence;
  store(slot, bytes, length);
  note_in_summaries(bytes, length);
  return 0;
}

void key_define_extra(int key, const uint8_t* bytes, int length) {
  if (key > kKeyEsc || key < kKeyF12 || length < 1 || length > kExtraKeyBytes) return;
  if (extra_keys.count >= kExtraKeyCount) return;
  ExtraKey& extra = extra_keys.keys[extra_keys.count++];
  extra.key = static_cast<int16_t>(key);
  extra.length = static_cast<uint8_t>(length);
  std::memcpy(extra.bytes, bytes, static_cast<size_t>(length));
  note_in_summaries(bytes, length);
}

void key_move(int from, int to) {
  if (from < 0 || from >= kKeySlots || to < 0 || to >= kKeySlots || from == to) return;
  const KeySequence& source = key_table.slots[from];
  store(to, slot_storage[from], source.length);
  store(from, nullptr, 0);
}

void key_set_direct(int slot, const uint8_t* bytes, int length) {
  if (slot < 0 || slot >= kKeySlots) return;
  if (length < 0) length = 0;
  if (length > kMaxKeySequence) length = kMaxKeySequence;
  store(slot, bytes, length);
}

int16_t key_read() {
  gather();
  const KeyMatch match = key_match(pending, pending_count);
  consume(match.length);
  return match.key;
}

int key_pending_count() { return pending_count; }

void key_table_reset() {
  for (int slot = 0; slot < kKeySlots; ++slot) {
    const BuiltinKey& key = kBuiltinKeys[slot];
    store(slot, key.bytes, key.length);
  }
  key_table.longest = 0;
  key_table.first_byte_count = 0;
  std::memset(key_table.first_bytes, 0, sizeof key_table.first_bytes);
  extra_keys.count = 0;
  pending_count = 0;
}
