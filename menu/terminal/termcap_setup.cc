#include "menu/terminal/termcap_setup.h"

#include <termcap.h>

#include <cstring>

#include "menu/terminal/control_text.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/error_stream.h"

namespace {

constexpr size_t kAreaSize = 1024;

char entry_buffer[1024];
char string_area[kAreaSize];
char* area_cursor = string_area;

// The key capabilities in the order of slots 2 .. 19.
constexpr const char* kKeyCapabilities[] = {
    // up  down  right left  next  prev  delete bs
    "ku", "kd", "kr", "kl", "kN", "kP", "kD", "kb",
    // f1 .. f10
    "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k0"};
constexpr int kFirstKeySlot = 2;

// Keys that have no slot: further sequences of their logical keys.
struct ExtraCapability {
  const char* name;
  int16_t key;
};
constexpr ExtraCapability kExtraCapabilities[] = {
    // capability, key
    {"kh", kKeyHome},
    {"@7", kKeyEnd},
    {"kI", kKeyInsert},
    {"F1", kKeyF11},
    {"F2", kKeyF12},
};
constexpr int kF10Slot = 19;

// tgetstr into the string area.  The library hands out its own copy (a
// null area); it is copied here only when it fits, so a large entry cannot
// run past the area: what does not fit is taken as absent.
const char* fetch(const char* capability) {
  const char* s = tgetstr(capability, nullptr);
  if (s == nullptr) return nullptr;
  size_t size = std::strlen(s) + 1;
  if (size > static_cast<size_t>(string_area + kAreaSize - area_cursor)) return nullptr;
  std::memcpy(area_cursor, s, size);
  char* copy = area_cursor;
  area_cursor += size;
  return copy;
}

// A key capability: its bytes, with the 80h that an entry writes for a NUL
// byte (\0, as a DOS console's extended keys begin) turned back into 00.
int key_bytes(const char* capability, uint8_t (&bytes)[kMaxKeySequence]) {
  int length = 0;
  for (const char* p = capability; *p != 0 && length < kMaxKeySequence; ++p) {
    uint8_t byte = static_cast<uint8_t>(*p);
    bytes[length++] = byte == 0x80 ? 0x00 : byte;
  }
  return length;
}

void define_key(KeyTable& keys, int slot, const char* capability) {
  uint8_t bytes[kMaxKeySequence];
  keys.define(slot, bytes, key_bytes(capability, bytes));
}

void define_extra_keys(KeyTable& keys) {
  for (const ExtraCapability& c : kExtraCapabilities) {
    const char* sequence = fetch(c.name);
    if (sequence == nullptr) continue;
    uint8_t bytes[kMaxKeySequence];
    keys.define_extra(c.key, bytes, key_bytes(sequence, bytes));
  }
}

}  // namespace

int term_setup(const char* term, KeyTable& keys) {
  area_cursor = string_area;
  if (term == nullptr || tgetent(entry_buffer, term) != 1) return -1;
  // The library takes the speed from the terminal; at 0 it never pads.
  ospeed = 0;

  const char* pc = fetch("pc");
  if (pc != nullptr) PC = pc[0];
  UP = const_cast<char*>(fetch("up"));
  BC = const_cast<char*>(fetch("bc"));

  TermStrings& t = term_strings;
  t.cm = fetch("cm");
  t.cl = fetch("cl");
  t.sc = fetch("sc");
  t.rc = fetch("rc");
  t.le = fetch("le");
  t.me = fetch("me");
  t.vi = fetch("vi");
  t.ve = fetch("ve");
  t.ti = fetch("ti");
  t.te = fetch("te");
  t.ks = nullptr;
  t.ke = nullptr;
  if (t.sc == nullptr || t.rc == nullptr) {
    char quoted[256];
    platform::error_printf("termcap sc,rc not defined.(term=%s)\a\n",
                           quote_control_functions(quoted, sizeof quoted, term));
    return -1;
  }

  const uint8_t esc = 0x1B;
  const uint8_t cr = 0x0D;
  keys.define(0, &esc, 1);
  keys.define(1, &cr, 1);
  int slot = kFirstKeySlot;
  for (const char* capability : kKeyCapabilities) {
    const char* sequence = fetch(capability);
    // Entries written for terminfo name F10 k; and leave k0 (F0) out.
    if (sequence == nullptr && slot == kF10Slot) sequence = fetch("k;");
    if (sequence != nullptr) define_key(keys, slot, sequence);
    ++slot;
  }
  define_extra_keys(keys);
  t.ks = fetch("ks");
  t.ke = fetch("ke");
  return 0;
}

void term_setup_reset() {
  area_cursor = string_area;
  PC = 0;
  UP = nullptr;
  BC = nullptr;
  ospeed = 0;
}
