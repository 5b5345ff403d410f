// Helpers for the console encoding tests: readable hex, and the columns a
// UTF-8 terminal gives to a piece of output.
#pragma once

#include <locale.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace encoding_test {

inline std::string hex(const std::string& bytes) {
  std::string out;
  char piece[4];
  for (unsigned char c : bytes) {
    std::snprintf(piece, sizeof piece, "%02X ", c);
    out += piece;
  }
  return out;
}

// The C library's UTF-8 locale, or null when the system has none.
inline locale_t utf8_locale() {
  static locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return l;
}

// Runs f with the UTF-8 locale in force for this thread.
template <typename F>
auto in_utf8_locale(F f) {
  locale_t old = uselocale(utf8_locale());
  auto result = f();
  uselocale(old);
  return result;
}

// The characters of UTF-8 text, escape sequences left out.
inline std::u32string characters(const std::string& text) {
  return in_utf8_locale([&] {
    std::u32string out;
    std::mbstate_t state{};
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '\x1b') {
        ++i;
        if (i < text.size() && text[i] == '[') {
          ++i;
          while (i < text.size() && (text[i] < 0x40 || text[i] > 0x7E)) ++i;
        } else {
          while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F) ++i;
        }
        ++i;
        continue;
      }
      wchar_t wc;
      size_t n = std::mbrtowc(&wc, text.data() + i, text.size() - i, &state);
      if (n == 0 || n > text.size()) return std::u32string(U"\uFFFF");  // not UTF-8
      out += static_cast<char32_t>(wc);
      i += n;
    }
    return out;
  });
}

// Display columns of UTF-8 text on a terminal that agrees with wcwidth;
// -1 when something in it has no defined width.
inline int columns(const std::string& text) {
  std::u32string chars = characters(text);
  return in_utf8_locale([&] {
    int total = 0;
    for (char32_t c : chars) {
      int w = wcwidth(static_cast<wchar_t>(c));
      if (w < 0) return -1;
      total += w;
    }
    return total;
  });
}

}  // namespace encoding_test
