#include "menu/runner/command_tail.h"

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
