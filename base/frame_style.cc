/*
 * Holds the built-in frame styles as constant data and gives each table its own changeable copy of
 * them. A new table's texts point at string literals, while a redefined style's texts may point
 * into the table's own stores. A plain member copy would leave those pointers aimed at the source
 * table, so assignment moves them over, and the copy constructor goes through assignment to get
 * the same treatment.
 */
#include "base/frame_style.h"

#include <cstring>
#include <functional>

namespace {

// Entry 0 is unused; entries 1 .. 13 are the built-in styles.
constexpr FrameStyle kBuiltinFrameStyles[kFrameStyleCount + 1] = {
    // name, width, UL, UR, LL, LR, V, R, LB, RB, SO, SI
    {"", -1, "", "", "", "", "", "", "", "", "", ""},
    {"USR1", -1, "", "", "", "", "", "", "", "", "", ""},
    {"USR2", -1, "", "", "", "", "", "", "", "", "", ""},
    {"USR3", -1, "", "", "", "", "", "", "", "", "", ""},
    {"USR4", -1, "", "", "", "", "", "", "", "", "", ""},
    {"NO", 0, "", "", "", "", "", "", "", "", "", ""},
    {"GEN", 1, "\x2B", "\x2B", "\x2B", "\x2B", "\x7C", "\x2D", "\x7C", "\x7C", "", ""},
    {"IBM2", 1, "\xDA", "\xBF", "\xC0", "\xD9", "\xB3", "\xC4", "\xC3", "\xB4", "", ""},
    {"IBM", 1, "\x01", "\x02", "\x03", "\x04", "\x05", "\x06", "\x19", "\x17", "", ""},
    {"NEC2", 1, "\x9C", "\x9D", "\x9E", "\x9F", "\x96", "\x95", "\x93", "\x92", "\x1B\x29\x33",
     "\x1B\x29\x30"},
    {"NEC3", 1, "\x98", "\x99", "\x9A", "\x9B", "\x96", "\x95", "\x93", "\x92", "\x1B\x29\x33",
     "\x1B\x29\x30"},
    {"NEC4", 2, "\x86\xAE", "\x86\xB2", "\x86\xB6", "\x86\xBA", "\x86\xA4", "\x86\xA2", "\x86\xBE",
     "\x86\xC6", "", ""},
    {"NEC", 1, "\x86\x52", "\x86\x56", "\x86\x5A", "\x86\x5E", "\x86\x46", "\x86\x44", "\x86\x66",
     "\x86\x6E", "", ""},
    {"FMR", 1, "\x1B\x98", "\x1B\x99", "\x1B\x9A", "\x1B\x9B", "\x1B\x96", "\x1B\x95", "\x1B\x93",
     "\x1B\x92", "", ""},
};

// The text fields of a style, for moving them to another table's stores.
constexpr const char* FrameStyle::*kTextFields[] = {
    &FrameStyle::style_name, &FrameStyle::ul, &FrameStyle::ur, &FrameStyle::ll,
    &FrameStyle::lr,         &FrameStyle::v,  &FrameStyle::r,  &FrameStyle::lb,
    &FrameStyle::rb,         &FrameStyle::so, &FrameStyle::si,
};

}  // namespace

// `index` is not checked, so the caller must keep it in range; the reference stays valid for the
// whole run.
const FrameStyle& builtin_frame_style(int index) { return kBuiltinFrameStyles[index]; }

FrameStyleTable::FrameStyleTable() : stores{} {
  for (int i = 0; i <= kFrameStyleCount; ++i) styles[i] = kBuiltinFrameStyles[i];
}

FrameStyleTable::FrameStyleTable(const FrameStyleTable& other) { *this = other; }

FrameStyleTable& FrameStyleTable::operator=(const FrameStyleTable& other) {
  // memcpy must not be given overlapping ranges, so self-assignment leaves here.
  if (this == &other) return *this;
  // The stores are copied whole, so each text keeps its byte offset and the loop below only has to
  // re-aim pointers.
  std::memcpy(stores, other.stores, sizeof stores);
  default_style = other.default_style;
  const char* from = reinterpret_cast<const char*>(other.stores);
  const char* to = from + sizeof other.stores;
  for (int i = 0; i <= kFrameStyleCount; ++i) {
    styles[i] = other.styles[i];
    for (const char* FrameStyle::*field : kTextFields) {
      // This may be a literal, unrelated to the stores; std::less still orders such pointers,
      // which a plain < does not promise.
      const char* text = styles[i].*field;
      // Texts in the other table's stores move to the same place in these.
      if (std::less_equal<const char*>()(from, text) && std::less<const char*>()(text, to)) {
        // For example, a label in stores[2].name lies at offset 2 * 256 = 512 and is re-aimed at
        // byte 512 here; literals keep their pointer.
        styles[i].*field = reinterpret_cast<const char*>(stores) + (text - from);
      }
    }
  }
  return *this;
}
