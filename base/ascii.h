// The ASCII side of the texts, the same in either text encoding: digits,
// blanks, names, hex digits, case and leading numbers.  Bytes from 0x80 up, the parts of
// double-byte characters included, pass every folding unchanged.
#pragma once

#include <cstdint>

namespace text {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
// A blank or a tab: what separates the words of a command line.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
// What a shell name may begin with: a letter or '_'.
constexpr bool is_name_start(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds the ASCII letters of a NUL-terminated text in place.
inline void upper_case_ascii(char* text) {
  for (; *text != '\0'; ++text) *text = ascii_upper(*text);
}
inline void lower_case_ascii(char* text) {
  for (; *text != '\0'; ++text) *text = ascii_lower(*text);
}

// The value of a hex digit of either case; -1 for any other byte.
constexpr int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The number the leading digits of `text` give, at most 32767; 0 when it
// begins with no digit.
inline int16_t leading_number(const char* text) {
  int value = 0;
  for (const char* p = text; is_digit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT16_MAX) value = INT16_MAX;
  }
  return static_cast<int16_t>(value);
}

}  // namespace text
