#include "menu/runner/command_tail.h"

#include "menu/runner/command_stage.h"

namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> split_command_tail(const char* tail) {
  return split_command_tail(tail, nullptr);
}

std::vector<std::string> split_command_tail(const char* tail, const char* value_mask) {
  auto from_value = [tail, value_mask](const char* q) {
    return value_mask != nullptr && value_mask[q - tail] != 0;
  };
  // A backslash or a double quote as written; a value's are plain bytes.
  auto is_syntax = [&from_value](const char* q, char c) { return *q == c && !from_value(q); };
  std::vector<std::string> arguments;
  const char* p = tail;
  for (;;) {
    while (is_blank(*p)) ++p;
    if (*p == '\0') break;
    std::string argument;
    bool in_quotes = false;
    while (*p != '\0' && (in_quotes || !is_blank(*p))) {
      // A double-byte character stays whole: its second byte may be 0x5C.
      if (is_sjis_lead_byte(static_cast<unsigned char>(*p)) && p[1] != '\0' &&
          from_value(p) == from_value(p + 1)) {
        argument.append(p, 2);
        p += 2;
        continue;
      }
      if (is_syntax(p, '\\')) {
        size_t count = 0;
        while (is_syntax(p + count, '\\')) ++count;
        p += count;
        if (!is_syntax(p, '"')) {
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
      if (is_syntax(p, '"')) {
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
