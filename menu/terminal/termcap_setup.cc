#include "menu/terminal/termcap_setup.h"

#include <termcap.h>

#include <cstring>

#include "base/control_text.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"
#include "platform/error_stream.h"

namespace {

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
    {"kh", kKeyHome}, {"@7", kKeyEnd}, {"kI", kKeyInsert}, {"F1", kKeyF11}, {"F2", kKeyF12},
};
constexpr int kF10Slot = 19;

// The control strings taken from the entry, in the order they are copied
// into the string area (keypad transmit and local come after the keys).
struct ControlCapability {
  const char* name;
  const char* TermStrings::*string;
};
constexpr ControlCapability kControlCapabilities[] = {
    // capability, control string
    {"up", &TermStrings::up}, {"bc", &TermStrings::bc}, {"cm", &TermStrings::cm},
    {"cl", &TermStrings::cl}, {"sc", &TermStrings::sc}, {"rc", &TermStrings::rc},
    {"le", &TermStrings::le}, {"me", &TermStrings::me}, {"vi", &TermStrings::vi},
    {"ve", &TermStrings::ve}, {"ti", &TermStrings::ti}, {"te", &TermStrings::te},
};

// tgetstr into the screen's string area.  The library hands out its own
// copy (a null area); it is copied here only when it fits, so a large entry
// cannot run past the area: what does not fit is taken as absent.
class Fetch {
 public:
  explicit Fetch(TermcapArea& area) : area_(area) {}
  const char* operator()(const char* capability) const {
    const char* s = tgetstr(capability, nullptr);
    if (s == nullptr) return nullptr;
    const size_t size = std::strlen(s) + 1;
    if (size > TermcapArea::kSize - area_.used) return nullptr;
    char* copy = area_.strings + area_.used;
    std::memcpy(copy, s, size);
    area_.used += size;
    return copy;
  }

 private:
  TermcapArea& area_;
};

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

void define_extra_keys(KeyTable& keys, const Fetch& fetch) {
  for (const ExtraCapability& c : kExtraCapabilities) {
    const char* sequence = fetch(c.name);
    if (sequence == nullptr) continue;
    uint8_t bytes[kMaxKeySequence];
    keys.define_extra(c.key, bytes, key_bytes(sequence, bytes));
  }
}

}  // namespace

bool term_setup(Screen& screen, const char* term, KeyTable& keys) {
  TermcapArea& area = screen.termcap_area();
  area.used = 0;
  if (term == nullptr || tgetent(area.entry, term) != 1) return false;
  // The library takes the speed from the terminal; at 0 it never pads.
  ospeed = 0;
  const Fetch fetch(area);

  const char* pc = fetch("pc");
  PC = pc != nullptr ? pc[0] : 0;
  TermStrings& t = screen.strings();
  for (const ControlCapability& c : kControlCapabilities) t.*c.string = fetch(c.name);
  t.ks = nullptr;
  t.ke = nullptr;
  if (t.sc == nullptr || t.rc == nullptr) {
    char quoted[256];
    platform::error_printf("termcap sc,rc not defined.(term=%s)\a\n",
                           quote_control_functions(quoted, sizeof quoted, term));
    return false;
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
  define_extra_keys(keys, fetch);
  t.ks = fetch("ks");
  t.ke = fetch("ke");
  return true;
}
