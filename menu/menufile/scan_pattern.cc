/*
 * Walks a pattern and an input text side by side until the pattern ends or a part fails to match.
 * White space and ordinary bytes are matched in the main loop; number and set conversions use
 * helpers that return the position after what they took. Results go to the targets in order, and
 * those filled before a mismatch keep their values.
 */
#include "menu/menufile/scan_pattern.h"

#include <climits>
#include <cstring>

#include "base/text_model.h"

namespace {

const char* skip_white(const char* p) {
  while (text::is_white_space(*p)) ++p;
  return p;
}

// Reads a decimal number; null when there is none.
const char* read_number(const char* p, int* value) {
  p = skip_white(p);
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return nullptr;
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Stops accumulating once n passes 2147483648, so n cannot overflow, while the loop still
    // consumes the remaining digits. That bound lets -2147483648 come out exact; 99999999999 ends
    // as INT_MAX.
    if (n <= static_cast<long long>(INT_MAX) + 1) n = n * 10 + (*p - '0');
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  if (n < INT_MIN) n = INT_MIN;
  *value = static_cast<int>(n);
  return p;
}

// A byte set "[...]" or "[^...]"; *pattern is just after the '['.
struct ByteSet {
  bool negated = false;
  const char* members = "";
  size_t count = 0;
  bool contains(unsigned char c) const {
    bool found = std::memchr(members, c, count) != nullptr;
    return found != negated;
  }
};

// Parses the set and returns the pattern after its ']' (or its end).
const char* read_set(const char* pattern, ByteSet* set) {
  if (*pattern == '^') {
    set->negated = true;
    ++pattern;
  }
  set->members = pattern;
  // A ']' right after the '[' or '[^' is a member, not the end: "[]x]" holds ']' and 'x'.
  const char* close = std::strchr(pattern + (*pattern == ']' ? 1 : 0), ']');
  if (close == nullptr) close = pattern + std::strlen(pattern);
  set->count = static_cast<size_t>(close - pattern);
  return *close == ']' ? close + 1 : close;
}

void store_text(const ScanTarget* target, const char* from, const char* to) {
  if (target == nullptr || target->text == nullptr || target->size == 0) return;
  size_t length = static_cast<size_t>(to - from);
  // Leaves room for the terminator: a field of 4 gets "abc" from "abcdef".
  if (length >= target->size) length = target->size - 1;
  std::memcpy(target->text, from, length);
  target->text[length] = '\0';
}

}  // namespace

int scan_pattern(const char* input, const char* pattern,
                 std::initializer_list<ScanTarget> targets) {
  const ScanTarget* next = targets.begin();
  int stored = 0;
  const char* p = input;
  while (*pattern != '\0') {
    unsigned char f = static_cast<unsigned char>(*pattern);
    if (text::is_white_space(f)) {
      p = skip_white(p);
      ++pattern;
      continue;
    }
    if (f != '%') {
      // At the end of the input *p is the terminator, which equals no pattern byte here, so p
      // cannot move past it.
      if (*p != *pattern) break;
      ++p;
      ++pattern;
      continue;
    }
    ++pattern;
    bool suppress = *pattern == '*';
    if (suppress) ++pattern;
    // Without a target the conversion must still match, and it consumes its input.
    const ScanTarget* target = suppress || next == targets.end() ? nullptr : next;
    const char* start = nullptr;
    if (*pattern == 'd') {
      ++pattern;
      int value = 0;
      const char* after = read_number(p, &value);
      if (after == nullptr) break;
      p = after;
      if (target != nullptr && target->number != nullptr) *target->number = value;
    } else if (*pattern == 's') {
      ++pattern;
      p = skip_white(p);
      start = p;
      while (*p != '\0' && !text::is_white_space(*p)) ++p;
      if (p == start) break;
      store_text(target, start, p);
    } else if (*pattern == '[') {
      ByteSet set;
      pattern = read_set(pattern + 1, &set);
      // Unlike %d and %s, a set does not skip leading white space.
      start = p;
      while (*p != '\0' && set.contains(static_cast<unsigned char>(*p))) ++p;
      if (p == start) break;
      store_text(target, start, p);
    } else {
      break;  // not a conversion this matcher knows
    }
    if (!suppress) {
      ++stored;
      if (next != targets.end()) ++next;
    }
  }
  return stored;
}
