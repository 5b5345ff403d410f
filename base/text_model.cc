/*
 * Answers where characters begin and end in a text and how many columns they take, in whichever
 * encoding the run has. The public calls mostly branch on utf8(), whose first use fixes the
 * encoding for them all. Questions about an arbitrary byte scan from the start of the text, while
 * those about a character trust the caller to pass a boundary. The UTF-8 side rests on
 * utf8_sequence, and a byte that begins no valid sequence counts as a character of its own, so
 * each walk moves forward.
 */
#include "base/text_model.h"

#include <cstring>

#include "base/console_encoding.h"
#include "base/console_encoding_scanner.h"
#include "platform/charset.h"
#include "platform/dir_search.h"

namespace text {
namespace {

// The run's text encoding: chosen once, before any text is read, and read by the
// messages of the exit path too.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
bool encoding_chosen = false;
Encoding chosen = Encoding::kCp932;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

uint8_t byte_at(const char* text, size_t index) { return static_cast<uint8_t>(text[index]); }

// ---- code page 932 ----

ByteClass cp932_byte_class(const char* text, size_t index) {
  // A byte alone does not tell its role, since trail values overlap ASCII and lead values. In 93
  // FA 96 7B, index 3 looks like '{', but the scan goes from 0 to 2, finds a lead there and
  // reports a trail.
  size_t i = 0;
  while (i < index) {
    if (text::is_cp932_lead(byte_at(text, i))) {
      if (i + 1 == index) {
        return text::is_cp932_trail(byte_at(text, index)) ? ByteClass::kTrail : ByteClass::kInvalid;
      }
      i += 2;
    } else {
      i += 1;
    }
  }
  return text::is_cp932_lead(byte_at(text, index)) ? ByteClass::kLead : ByteClass::kSingle;
}

Char cp932_char_at(const char* text, size_t at) {
  const uint8_t b = byte_at(text, at);
  if (b == 0) return {1, 0, true};
  // A lead just before the NUL counts as one invalid byte, so that a walk by length cannot step
  // over the terminator.
  if (text::is_cp932_lead(b) && text[at + 1] != '\0') {
    return {2, 2, text::is_cp932_trail(byte_at(text, at + 1))};
  }
  const bool valid = b < 0x80 || (b >= 0xA1 && b <= 0xDF);
  return {1, 1, valid};
}

void cp932_cut(char* text, int n) {
  const int length = static_cast<int>(std::strlen(text));
  const int m = n < length ? n : length;
  if (m < 1) {
    text[0] = '\0';
    return;
  }
  // Looks at the last byte that would be kept. Cutting 93 FA 96 7B to 3 finds the lead 96 at index
  // 2 and ends the text there, leaving 2 bytes. kInvalid implies a lead before it, so m is at
  // least 2.
  switch (cp932_byte_class(text, static_cast<size_t>(m - 1))) {
    case ByteClass::kLead:
      text[m - 1] = '\0';
      break;
    case ByteClass::kInvalid:
      text[m - 2] = '\0';
      break;
    default:
      text[m] = '\0';
      break;
  }
}

// ---- UTF-8 ----

ByteClass utf8_byte_class(const char* text, size_t index) {
  size_t i = 0;
  for (;;) {
    uint32_t cp;
    // Passing 4 near the end of the text is fine: a NUL is no continuation byte, so the check
    // stops at the terminator.
    const int n = utf8_sequence(text + i, 4, &cp);
    const size_t length = n > 0 ? static_cast<size_t>(n) : 1;
    if (index < i + length) {
      if (n <= 1) return ByteClass::kSingle;
      return index == i ? ByteClass::kLead : ByteClass::kTrail;
    }
    i += length;
  }
}

Char utf8_char_at(const char* text, size_t at) {
  if (text[at] == '\0') return {1, 0, true};
  uint32_t cp;
  const int n = utf8_sequence(text + at, 4, &cp);
  if (n == 0) return {1, 1, false};
  return {n, code_point_columns(cp), true};
}

// A character of no width, other than the terminator.
bool is_mark(const char* text, size_t at) {
  // The terminator has zero columns as well; without this test the loop in next would run past the
  // end of the text.
  if (text[at] == '\0' || static_cast<uint8_t>(text[at]) < 0x80) return false;
  const Char c = utf8_char_at(text, at);
  return c.valid && c.columns == 0;
}

}  // namespace

Encoding encoding() {
  if (!encoding_chosen) {
    // Goes through set_encoding so that the directory search receives its rule on this path too.
    set_encoding(text::console_encoding() == text::ConsoleEncoding::kUtf8 ? Encoding::kUtf8
                                                                          : Encoding::kCp932);
  }
  return chosen;
}

void set_encoding(Encoding encoding) {
  chosen = encoding;
  encoding_chosen = true;
  // The directory search keeps characters whole by the same rule.
  platform::set_char_length_rule(char_length);
}

int utf8_sequence(const char* p, size_t left, uint32_t* cp) {
  const uint8_t first = static_cast<uint8_t>(p[0]);
  const int n = text::utf8_sequence_length(first);
  // Tested before the other bytes are read; on any failure *cp is left untouched.
  if (n == 0 || static_cast<size_t>(n) > left) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(p);
  for (int i = 1; i < n; ++i) {
    if (!text::utf8_continues(first, i, bytes[i])) return 0;
  }
  *cp = n == 1 ? first : text::utf8_decode(bytes, n);
  return n;
}

void Utf8Check::put(const char* bytes, size_t length) {
  for (size_t i = 0; i < length && ok_; ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    // A sequence may span calls: after E6 97, need_ is 3 and have_ is 2, and A5 in the next call
    // completes it and resets both to 0. The first bad byte ends the loop for good, as ok_ is
    // never set back.
    if (have_ < need_) {
      ok_ = text::utf8_continues(first_, have_, b);
      if (++have_ == need_) need_ = have_ = 0;
      continue;
    }
    const int n = text::utf8_sequence_length(b);
    ok_ = n > 0;
    if (n > 1) {
      first_ = b;
      need_ = n;
      have_ = 1;
    }
  }
}

bool valid_utf8(const char* bytes, size_t length) {
  Utf8Check check;
  check.put(bytes, length);
  return check.valid();
}

int code_point_columns(uint32_t cp) {
  if (cp < 0x7F) return 1;  // controls are unprintable: one column
  const int width = platform::unicode_width(cp);
  if (width < 0) return 1;
  return width > 2 ? 2 : width;
}

ByteClass byte_class(const char* text, size_t index) {
  return utf8() ? utf8_byte_class(text, index) : cp932_byte_class(text, index);
}

Char char_at(const char* text, size_t at) {
  return utf8() ? utf8_char_at(text, at) : cp932_char_at(text, at);
}

size_t char_length(const char* p, size_t left) {
  // Here the bound is `left`, not a NUL: a character cut short by the end of the bytes counts as
  // 1, so callers never step beyond them.
  if (left < 2) return 1;
  if (!utf8()) return text::is_cp932_lead(static_cast<uint8_t>(p[0])) ? 2 : 1;
  uint32_t cp;
  const int n = utf8_sequence(p, left, &cp);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

size_t whole_chars(const char* bytes, size_t length, size_t max_bytes) {
  if (length <= max_bytes) return length;
  size_t at = 0;
  while (at < length) {
    const size_t n = char_length(bytes + at, length - at);
    // With three-byte characters and max_bytes 4, the second would end at 6, so the result is 3.
    if (at + n > max_bytes) break;
    at += n;
  }
  return at;
}

int columns(const char* text) { return columns(text, std::strlen(text)); }

int columns(const char* text, size_t length) {
  // In code page 932 the given length is the answer, with no look for a NUL; the UTF-8 loop stops
  // at one.
  if (!utf8()) return static_cast<int>(length);
  int total = 0;
  size_t at = 0;
  while (at < length && text[at] != '\0') {
    if (static_cast<uint8_t>(text[at]) < 0x80) {
      ++total;
      ++at;
      continue;
    }
    const Char c = utf8_char_at(text, at);
    total += c.columns;
    at += static_cast<size_t>(c.length);
  }
  return total;
}

size_t fit(const char* text, int n, int* used) {
  int total = 0;
  size_t at = 0;
  const bool u = utf8();
  while (n > 0 && text[at] != '\0') {
    const Char c = u ? utf8_char_at(text, at) : cp932_char_at(text, at);
    // Compares the sum rather than stopping at total == n, so marks of no width after the last
    // character still get in. With n = 3 and two wide characters, the second would make 4, so
    // *used is 2.
    if (total + c.columns > n) break;
    total += c.columns;
    at += static_cast<size_t>(c.length);
  }
  if (used != nullptr) *used = total;
  return at;
}

void cut(char* text, int n) {
  if (!utf8()) {
    cp932_cut(text, n);
    return;
  }
  text[n < 1 ? 0 : fit(text, n)] = '\0';
}

size_t next(const char* text, size_t at) {
  if (!utf8()) return at + (cp932_byte_class(text, at) == ByteClass::kLead ? 2 : 1);
  if (text[at] == '\0') return at + 1;
  // Steps over the character, then over its marks: from 0 in "e" followed by a two-byte mark, at
  // becomes 1 and then 3.
  at += static_cast<size_t>(utf8_char_at(text, at).length);
  while (is_mark(text, at)) at += static_cast<size_t>(utf8_char_at(text, at).length);
  return at;
}

size_t previous(const char* text, size_t at) {
  if (at == 0) return 0;
  if (!utf8()) return at - (cp932_byte_class(text, at - 1) == ByteClass::kTrail ? 2 : 1);
  // Walks forward from the start, remembering the last character that is no mark. In the same
  // text, previous from 3 passes the mark at 1 and returns 0, mirroring next.
  size_t last = 0;
  size_t i = 0;
  while (i < at && text[i] != '\0') {
    if (!is_mark(text, i)) last = i;
    i += static_cast<size_t>(utf8_char_at(text, i).length);
  }
  return last;
}

}  // namespace text
