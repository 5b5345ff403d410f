/*
 * Fills cursor-addressing templates with a position and steps over delay prefixes in control
 * strings. scr_goto sends terminfo syntax to the library and the rest to classic_goto, which walks
 * the template once, writing into the caller's buffer. Overlong results are cut short, not
 * refused.
 */
#include "menu/terminal/screen_goto.h"

#include <termcap.h>

#include <cstdio>
#include <cstring>

#include "base/ascii.h"

namespace {

// A bounded string under construction.
struct Text {
  char* bytes;
  size_t size;
  size_t length = 0;
  void add(char c) {
    // One byte stays reserved for the terminator: with size 256, 255 characters are kept and
    // further ones dropped.
    if (length + 1 < size) bytes[length++] = c;
    bytes[length] = 0;
  }
  void add(const char* s) {
    while (s != nullptr && *s != 0) add(*s++);
  }
};

}  // namespace

// A dot or star counts only after a leading digit: "5.5*" is skipped whole, "*x" comes back
// unchanged. control must not be null.
const char* skip_termcap_delay(const char* control) {
  const char* s = control;
  while (text::is_digit(*s)) ++s;
  if (s != control && *s == '.') {
    ++s;
    while (text::is_digit(*s)) ++s;
  }
  if (s != control && *s == '*') ++s;
  return s;
}

const char* classic_goto(const char* cm, int col, int line, GotoText& text, const char* up,
                         const char* bc) {
  char* result = text.bytes;
  char added_bytes[GotoText::kSize];
  if (cm == nullptr) return nullptr;
  Text out{result, GotoText::kSize};
  Text added{added_bytes, sizeof added_bytes};
  result[0] = added_bytes[0] = 0;
  int values[2] = {line, col};  // the first conversion takes the line
  int which = 0;
  for (const char* p = cm; *p != 0; ++p) {
    if (*p != '%') {
      out.add(*p);
      continue;
    }
    int& v = values[which];
    char buffer[16];
    switch (*++p) {
      case 'd':
        std::snprintf(buffer, sizeof buffer, "%d", v);
        out.add(buffer);
        which ^= 1;
        break;
      case '2':
        std::snprintf(buffer, sizeof buffer, "%02d", v % 100);
        out.add(buffer);
        which ^= 1;
        break;
      case '3':
        std::snprintf(buffer, sizeof buffer, "%03d", v % 1000);
        out.add(buffer);
        which ^= 1;
        break;
      case '+':
        if (p[1] == 0) return nullptr;
        v += static_cast<unsigned char>(*++p);
        [[fallthrough]];
      case '.':
        // Bytes that a terminal driver would eat are avoided by moving one
        // further and coming back with UP (lines) or BC (columns).
        while (v == 0 || v == 4 || v == '\t' || v == '\n') {
          added.add(which == 0 ? (up != nullptr ? up : "") : (bc != nullptr ? bc : "\b"));
          ++v;
        }
        out.add(static_cast<char>(v));
        which ^= 1;
        break;
      case '>':
        if (p[1] == 0 || p[2] == 0) return nullptr;
        if (v > static_cast<unsigned char>(p[1])) v += static_cast<unsigned char>(p[2]);
        p += 2;
        break;
      case 'r':
        which = 1;
        break;
      case 'i':
        ++values[0];
        ++values[1];
        break;
      case 'n':
        values[0] ^= 0140;
        values[1] ^= 0140;
        break;
      case 'B':
        // Packed decimal: 25 becomes (2 << 4) + 5 = 37, which is 25h.
        v = (v / 10 << 4) + v % 10;
        break;
      case 'D':
        v = v - 2 * (v % 16);
        break;
      case '%':
        out.add('%');
        break;
      default:
        // A lone % at the end lands here too, before the loop could step past the terminator.
        return nullptr;
    }
  }
  // The moves back only work once the cursor has been placed, so they follow the whole template.
  out.add(added_bytes);
  return result;
}

const char* scr_goto(const char* cm, int col, int line, GotoText& out, const char* up,
                     const char* bc) {
  if (cm == nullptr) return nullptr;
  // The result is then the library's, and out stays unfilled.
  if (std::strstr(cm, "%p") != nullptr) return tgoto(cm, col, line);
  return classic_goto(cm, col, line, out, up, bc);
}
