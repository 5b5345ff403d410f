// Shift-JIS (code page 932) byte classes, so that texts are cut and walked
// without splitting a double-byte character.
#pragma once

#include <cstddef>

// First byte of a double-byte character: 81h-9Fh, E0h-FCh.
constexpr bool sjis_is_lead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Second byte of a double-byte character: 40h-7Eh, 80h-FCh.
constexpr bool sjis_is_trail(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// What byte `index` of `text` is, scanning from the text's start.
enum class SjisByte { kSingle, kLead, kTrail, kInvalid };
SjisByte sjis_byte_type(const char* text, size_t index);
