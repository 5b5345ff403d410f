#include "menu/runner/command_tail.h"

#include <cstring>

#include "text/text_model.h"

namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> split_command_tail(const char* tail) {
  std::vector<std::string> arguments;
  const char* p = tail;
  for (;;) {
    while (is_blank(*p)) ++p;
    if (*p == '\0') break;
    std::string argument;
    bool in_quotes = false;
    while (*p != '\0' && (in_quotes || !is_blank(*p))) {
      // A character of several bytes stays whole: the second byte of a
      // double-byte character may be 0x5C.
      if (const size_t n = text::char_length(p, strnlen(p, 4)); n > 1) {
        argument.append(p, n);
        p += n;
        continue;
      }
      if (*p == '\\') {
        size_t count = 0;
        while (p[count] == '\\') ++count;
        p += count;
        if (*p != '"') {
          argument.append(count, '\\');
          continue;
        }
        argument.append(count / 2, '\\');
        if (count % 2 == 1) {
          argument += '"';
          ++p;
          continue;
        }
      }
      if (*p == '"') {
        in_quotes = !in_quotes;
      } else {
        argument += *p;
      }
      ++p;
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}
