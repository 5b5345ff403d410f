#include "menu/menufile/directives.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/ascii.h"
#include "menu/menufile/frame_styles.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "menu/menufile/scan_pattern.h"
#include "menu/terminal/keys.h"

namespace {

// Slots of the KEY line: fields 1 .. 18 define slots 2 .. 19.
constexpr int kFirstKeySlot = 2;
constexpr int kLastKeySlot = 19;
// Slots the older 14-key layout touches.
constexpr int kNextSlot = 6;
constexpr int kBsSlot = 9;
constexpr int kF1Slot = 10;
constexpr int kOldLayoutShift = 4;
constexpr uint8_t kBackspace = 0x08;

// The terminal types a "ANSI xxx" line may name.
struct TerminalName {
  const char* name;
  TerminalChoice type;
};
constexpr TerminalName kTerminalNames[] = {
    // name, type
    {"IBM", TerminalChoice::kIbm},
    {"NEC", TerminalChoice::kNec},
    {"FMR", TerminalChoice::kFmr},
};

using Kind = TerminalSetting::Kind;

void add_key_step(TerminalSettings& settings, Kind kind, int slot, const uint8_t* bytes, int length,
                  int from = 0) {
  TerminalSetting setting{kind, slot, from, {}, TerminalChoice::kAnsi};
  if (length > 0) setting.bytes.assign(bytes, bytes + length);
  settings.push_back(std::move(setting));
}

// Up to two hex digits from *p, not past end; -1 when there is none.
int read_hex_byte(const char** p, const char* end) {
  int value = -1;
  for (int digits = 0; digits < 2 && *p < end; ++digits) {
    int digit = text::hex_value(**p);
    if (digit < 0) break;
    value = (value < 0 ? 0 : value) * 16 + digit;
    ++*p;
  }
  return value;
}

// A field of more than four hex digits, in an even number: one byte per
// pair, the last pair the first byte sent (as in SSFF).  The byte count, 0
// for a field of the four-digit form.
int read_long_field(const char* p, const char* end, uint8_t (&bytes)[kMaxKeySequence]) {
  int digits = 0;
  while (p + digits < end && text::hex_value(p[digits]) >= 0) ++digits;
  if (digits <= 4 || digits % 2 != 0) return 0;
  const int count = std::min(digits / 2, kMaxKeySequence);
  for (int i = 0; i < count; ++i) {
    const char* pair = p + (digits - 2 * (i + 1));
    bytes[i] = static_cast<uint8_t>(text::hex_value(pair[0]) * 16 + text::hex_value(pair[1]));
  }
  return count;
}

void key_directive(const char* line, TerminalSettings& settings) {
  const char* p = line + 4;
  int slot = kFirstKeySlot;
  while (slot <= kLastKeySlot) {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    const char* end = p;
    while (*end != '\0' && *end != ' ') ++end;
    uint8_t bytes[kMaxKeySequence];
    if (const int count = read_long_field(p, end, bytes); count > 0) {
      add_key_step(settings, Kind::kKeyDefine, slot++, bytes, count);
      p = end;
      continue;
    }
    // SSFF; a number that is missing (or not hex) counts as 00.
    int second = read_hex_byte(&p, end);
    int first = second < 0 ? -1 : read_hex_byte(&p, end);
    if (second < 0) second = 0;
    if (first < 0) first = 0;
    uint8_t sequence[2] = {static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
    add_key_step(settings, Kind::kKeyDefine, slot, sequence, second == 0 ? 1 : 2);
    ++slot;
    p = end;
  }
  if (slot >= kLastKeySlot) return;
  // The older layout: up, down, right, left, f1 .. f10.
  for (int to = kLastKeySlot; to >= kF1Slot; --to) {
    add_key_step(settings, Kind::kKeyMove, to, nullptr, 0, to - kOldLayoutShift);
  }
  for (int empty = kNextSlot; empty < kBsSlot; ++empty) {
    add_key_step(settings, Kind::kKeySetDirect, empty, nullptr, 0);
  }
  add_key_step(settings, Kind::kKeySetDirect, kBsSlot, &kBackspace, 1);
}

void terminal_directive(const char* line, TerminalSettings& settings) {
  TerminalChoice type = TerminalChoice::kAnsi;
  if (std::strlen(line) >= 9) {
    for (const TerminalName& name : kTerminalNames) {
      if (std::strncmp(line + 6, name.name, 3) == 0) type = name.type;
    }
  }
  settings.push_back(TerminalSetting{Kind::kTerminalType, 0, 0, {}, type});
}

// '^' X becomes X - 40h, "\^" a plain '^'; a '^' at the very end stays.
void rewrite_carets(const char* line, char* out, size_t size) {
  size_t n = 0;
  for (const char* p = line; *p != '\0' && n + 1 < size; ++p) {
    if (*p == '^' && p[1] != '\0') {
      ++p;
      out[n++] = static_cast<char>(static_cast<unsigned char>(*p) - 0x40);
    } else if (*p == '\\' && p[1] == '^') {
      ++p;
      out[n++] = '^';
    } else {
      out[n++] = *p;
    }
  }
  out[n] = '\0';
}

void attribute_directive(MenuSet& menus, const char* line) {
  // The mark stays as it is; the directive after it is rewritten.
  char text[kLineBufferSize + 1];
  text[0] = line[0];
  rewrite_carets(line + 1, text + 1, sizeof text - 1);
  AttributeSet& set = line[1] == 'C' ? menus.default_attributes : menus.pending_attributes;
  set = AttributeSet{};
  char(&a)[4][kNameSize] = set.text;
  scan_pattern(text + 1, "%*s N=%s R=%s B=%s T=%s",
               {{a[kAttrNormal], kNameSize},
                {a[kAttrReverse], kNameSize},
                {a[kAttrBorder], kNameSize},
                {a[kAttrTitle], kNameSize}});
  if (a[kAttrNormal][0] == '\0') copy_cut(a[kAttrNormal], kNameSize, "\x1b[m");
}

bool is_punctuation(char c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

// The byte at a fixed position becomes the mark when it is punctuation.
DirectiveNote mark_directive(const char* line, size_t position, char* mark) {
  if (std::strlen(line) <= position || !is_punctuation(line[position])) {
    return DirectiveNote::kNotPunctuation;
  }
  *mark = line[position];
  return DirectiveNote::kTaken;
}

DirectiveNote version_directive(MenuSet& set, const char* line) {
  if (std::strlen(line) <= 5 || line[5] < '0' || line[5] > '9') {
    return DirectiveNote::kVersionNotNumber;
  }
  set.format_version = text::leading_number(line + 5);
  return DirectiveNote::kTaken;
}

}  // namespace

DirectiveNote parse_directive(MenuSet& set, const char* line, TerminalSettings& settings) {
  if (line[0] == '\0') return DirectiveNote::kUnknownWord;
  const char* word = line + 1;
  if (std::strncmp(word, "KEY", 3) == 0) {
    key_directive(line, settings);
  } else if (std::strncmp(word, "ANSI", 4) == 0) {
    terminal_directive(line, settings);
  } else if (word[0] == 'C' || word[0] == 'c') {
    attribute_directive(set, line);
  } else if (word[0] == 'L' || word[0] == 'l') {
    if (!mfline(set, line)) return DirectiveNote::kUnknownFrameStyle;
  } else if (std::strncmp(word, "MARK", 4) == 0) {
    return mark_directive(line, 6, &set.menu_mark);
  } else if (std::strncmp(word, "ESC", 3) == 0) {
    return mark_directive(line, 5, &set.esc_mark);
  } else if (std::strncmp(word, "ENV", 3) == 0) {
    return mark_directive(line, 5, &set.env_mark);
  } else if (std::strncmp(word, "VER ", 4) == 0) {
    return version_directive(set, line);
  } else {
    return DirectiveNote::kUnknownWord;
  }
  return DirectiveNote::kTaken;
}
