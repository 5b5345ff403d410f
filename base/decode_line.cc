/*
 * Copies a line into a fixed buffer, cut to fit and NUL-terminated, converting it to UTF-8 first
 * if utf8() holds and the line is marked code page 932 or, under kDecide, is not valid UTF-8.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "base/console_encoding.h"
#include "base/text_model.h"

namespace text {

size_t decode_line(const char* bytes, size_t length, LineCode code, char* out, size_t size) {
  if (size == 0) return 0;
  const bool convert = utf8() && (code == LineCode::kCp932 ||
                                  (code == LineCode::kDecide && !valid_utf8(bytes, length)));
  size_t n;
  if (convert) {
    static std::string converted;  // kept: a file's lines come one by one
    converted.clear();
    text::cp932_text_to_utf8(bytes, length, converted);
    n = whole_chars(converted.data(), converted.size(), size - 1);
    std::memcpy(out, converted.data(), n);
  } else {
    n = whole_chars(bytes, length, size - 1);
    // Here out may overlap bytes, which memcpy would not allow.
    std::memmove(out, bytes, n);
  }
  out[n] = '\0';
  return n;
}

}  // namespace text
