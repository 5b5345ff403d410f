/*
 * Text before `index` must be walked because one byte value can be lead or trail, and only what
 * precedes it tells which.
 */
#include "menu/interaction/shift_jis.h"

SjisByte sjis_byte_type(const char* text, size_t index) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < index) {
    if (sjis_is_lead(bytes[i])) {
      if (i + 1 == index)
        return sjis_is_trail(bytes[index]) ? SjisByte::kTrail : SjisByte::kInvalid;
      i += 2;
    } else {
      i += 1;
    }
  }
  return sjis_is_lead(bytes[index]) ? SjisByte::kLead : SjisByte::kSingle;
}
