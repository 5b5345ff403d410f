/*
 * Measures the control function at a position, then uses that either to blank such bytes in place
 * or to copy a text with '?' for each. Both loops end at the NUL and step over a valid Shift-JIS
 * pair whole, so its trail byte is not taken for a control.
 */
#include "base/control_text.h"

#include <cstring>

#include "base/text_model.h"

namespace {

bool is_c0_or_del(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

size_t control_function_length(const char* text, size_t* char_length) {
  const auto byte = static_cast<unsigned char>(text[0]);
  const auto next = static_cast<unsigned char>(byte != 0 ? text[1] : 0);
  size_t length = 1;
  size_t control = 0;
  if (is_c0_or_del(byte)) {
    control = 1;
  } else if (text::utf8()) {
    // Other multi-byte characters count as length 1 here; their later bytes, 80h-BFh, match no
    // control when met alone.
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) control = length = 2;
  } else if (const text::Char c = text::char_at(text, 0); c.length == 2 && c.valid) {
    length = 2;  // a lead byte with its trail byte is a character
  } else if (byte >= 0x80 && byte <= 0x9F) {
    control = 1;
  }
  if (char_length != nullptr) *char_length = length;
  return control;
}

char* blank_control_functions(char* text) {
  for (char* p = text; *p != '\0';) {
    size_t length = 1;
    const size_t control = control_function_length(p, &length);
    for (size_t i = 0; i < control; ++i) p[i] = ' ';
    p += length;
  }
  return text;
}

std::string quoted_text(const char* text) {
  std::string out(std::strlen(text) + 1, '\0');
  // The copy cannot outgrow the source: C2h 9Bh, two bytes, becomes one '?'.
  out.resize(std::strlen(quote_control_functions(out.data(), out.size(), text)));
  return out;
}

char* quote_control_functions(char* out, size_t size, const char* text) {
  if (size == 0) return out;
  size_t used = 0;
  for (const char* p = text; *p != '\0';) {
    size_t length = 1;
    size_t control = control_function_length(p, &length);
    if (control == 0) {
      // A byte that starts no valid character is written as a control is;
      // the bytes after it are looked at afresh.
      const text::Char c = text::char_at(p, 0);
      length = c.valid ? static_cast<size_t>(c.length) : 1;
      if (!c.valid) control = 1;
    }
    const size_t take = control > 0 ? 1 : length;
    // A character that does not fit whole ends the copy: with size 4, a second double-byte
    // character is dropped, since 2 + 2 > 3.
    if (used + take > size - 1) break;
    if (control > 0) {
      out[used] = '?';
    } else {
      for (size_t i = 0; i < take; ++i) out[used + i] = p[i];
    }
    used += take;
    p += length;
  }
  out[used] = '\0';
  return out;
}
