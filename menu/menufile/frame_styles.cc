#include "menu/menufile/frame_styles.h"

#include <cstring>

#include "platform/error_stream.h"
#include "base/text_model.h"

namespace {

constexpr char kInvalidLabel[] = "mfline: Invalid line label.\a\n";

// Entry 0 is unused; entries 1 .. 13 are the built-in styles.
constexpr FrameStyle kBuiltinFrameStyles[kFrameStyleCount + 1] = {
    // name, width, UL, UR, LL, LR, V, R, LB, RB, SO, SI
    {"", -1, "", "", "", "", "", "", "", "", "", ""},
    {"USR1", -1, "", "", "", "", "", "", "", "", "", ""},
    {"USR2", -1, "", "", "", "", "", "", "", "", "", ""},
    {"USR3", -1, "", "", "", "", "", "", "", "", "", ""},
    {"USR4", -1, "", "", "", "", "", "", "", "", "", ""},
    {"NO", 0, "", "", "", "", "", "", "", "", "", ""},
    {"GEN", 1, "\x2B", "\x2B", "\x2B", "\x2B", "\x7C", "\x2D", "\x7C", "\x7C", "", ""},
    {"IBM2", 1, "\xDA", "\xBF", "\xC0", "\xD9", "\xB3", "\xC4", "\xC3", "\xB4", "", ""},
    {"IBM", 1, "\x01", "\x02", "\x03", "\x04", "\x05", "\x06", "\x19", "\x17", "", ""},
    {"NEC2", 1, "\x9C", "\x9D", "\x9E", "\x9F", "\x96", "\x95", "\x93", "\x92", "\x1B\x29\x33",
     "\x1B\x29\x30"},
    {"NEC3", 1, "\x98", "\x99", "\x9A", "\x9B", "\x96", "\x95", "\x93", "\x92", "\x1B\x29\x33",
     "\x1B\x29\x30"},
    {"NEC4", 2, "\x86\xAE", "\x86\xB2", "\x86\xB6", "\x86\xBA", "\x86\xA4", "\x86\xA2", "\x86\xBE",
     "\x86\xC6", "", ""},
    {"NEC", 1, "\x86\x52", "\x86\x56", "\x86\x5A", "\x86\x5E", "\x86\x46", "\x86\x44", "\x86\x66",
     "\x86\x6E", "", ""},
    {"FMR", 1, "\x1B\x98", "\x1B\x99", "\x1B\x9A", "\x1B\x9B", "\x1B\x96", "\x1B\x95", "\x1B\x93",
     "\x1B\x92", "", ""},
};

constexpr int kDefaultStyle = 6;  // GEN

// The keyword form decodes its strings into a store of this size (each
// string takes its bytes and a NUL); strings that do not fit are cut.
constexpr size_t kDefinitionStore = 100;
// Renamed labels and literal definitions are words of one mark line.
constexpr size_t kWordStore = 128;

struct StyleStore {
  char name[kWordStore];
  char elements[kWordStore];
};
StyleStore stores[kFrameStyleCount + 1];

// The element keys of the keyword form, with the element each one sets.
struct ElementKey {
  const char* key;
  const char* FrameStyle::*element;
};
constexpr ElementKey kElementKeys[] = {
    // key, element
    {"UL=", &FrameStyle::ul}, {"UR=", &FrameStyle::ur}, {"LL=", &FrameStyle::ll},
    {"LR=", &FrameStyle::lr}, {"V=", &FrameStyle::v},   {"R=", &FrameStyle::r},
    {"LB=", &FrameStyle::lb}, {"RB=", &FrameStyle::rb}, {"SO=", &FrameStyle::so},
    {"SI=", &FrameStyle::si},
};

const char* skip_blanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

const char* word_end(const char* p) {
  while (*p != '\0' && *p != ' ') ++p;
  return p;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The first style, in index order, whose name begins the text; 0 if none.
int find_label(const char* text) {
  for (int index = 1; index <= kFrameStyleCount; ++index) {
    const char* name = frame_styles[index].style_name;
    size_t length = std::strlen(name);
    if (length > 0 && std::strncmp(text, name, length) == 0) return index;
  }
  return 0;
}

// Decodes hex digit pairs from [from, to) into out (room for room bytes,
// NUL included); decoding stops at the first byte that is not a hex digit.
size_t decode_hex(const char* from, const char* to, char* out, size_t room) {
  size_t n = 0;
  while (from < to && n + 1 < room) {
    int high = hex_value(*from);
    if (high < 0) break;
    int low = from + 1 < to ? hex_value(from[1]) : -1;
    out[n++] = static_cast<char>(low < 0 ? high : high * 16 + low);
    from += low < 0 ? 1 : 2;
    if (low < 0) break;
  }
  if (room > 0) out[n] = '\0';
  return n;
}

void keyword_form(int index, const char* word) {
  FrameStyle& style = frame_styles[index];
  StyleStore& store = stores[index];
  style.line_width = 1;
  style.text_elements = false;
  for (const ElementKey& key : kElementKeys) style.*key.element = "";
  size_t used = 0;
  for (; *word != '\0'; word = skip_blanks(word_end(word))) {
    const char* end = word_end(word);
    if (std::memchr(word, '=', static_cast<size_t>(end - word)) == nullptr) break;
    for (const ElementKey& key : kElementKeys) {
      size_t key_length = std::strlen(key.key);
      if (std::strncmp(word, key.key, key_length) != 0) continue;
      if (used >= kDefinitionStore) {
        style.*key.element = "";
        break;
      }
      char* out = store.elements + used;
      used += decode_hex(word + key_length, end, out, kDefinitionStore - used) + 1;
      style.*key.element = out;
      break;
    }
  }
}

void literal_form(int index, const char* word) {
  FrameStyle& style = frame_styles[index];
  StyleStore& store = stores[index];
  size_t length = static_cast<size_t>(word_end(word) - word);
  if (length >= kWordStore) length = kWordStore - 1;
  std::memcpy(store.elements, word, length);
  store.elements[length] = '\0';
  // The width is the word's columns (its bytes in code page 932).
  style.line_width = static_cast<int8_t>(text::columns(store.elements));
  style.text_elements = text::utf8();
  for (int i = 0; i < 8; ++i) style.*kElementKeys[i].element = store.elements;
  style.so = "";
  style.si = "";
}

}  // namespace

FrameStyle frame_styles[kFrameStyleCount + 1] = {
    kBuiltinFrameStyles[0],  kBuiltinFrameStyles[1],  kBuiltinFrameStyles[2],
    kBuiltinFrameStyles[3],  kBuiltinFrameStyles[4],  kBuiltinFrameStyles[5],
    kBuiltinFrameStyles[6],  kBuiltinFrameStyles[7],  kBuiltinFrameStyles[8],
    kBuiltinFrameStyles[9],  kBuiltinFrameStyles[10], kBuiltinFrameStyles[11],
    kBuiltinFrameStyles[12], kBuiltinFrameStyles[13],
};
int16_t default_frame_style = kDefaultStyle;

int mfline(const char* line) {
  bool set_default = line[0] != '\0' && line[1] == 'L';
  const char* p = skip_blanks(word_end(line[0] != '\0' ? line + 1 : line));
  pending_frame_style = 0;
  int index = find_label(p);
  if (index == 0) {
    platform::error_puts(kInvalidLabel);
    return 1;
  }
  const char* label_end = word_end(p);
  size_t length = static_cast<size_t>(label_end - p);
  if (length >= kWordStore) length = kWordStore - 1;
  std::memcpy(stores[index].name, p, length);
  stores[index].name[length] = '\0';
  frame_styles[index].style_name = stores[index].name;
  if (set_default) {
    default_frame_style = static_cast<int16_t>(index);
  } else {
    pending_frame_style = static_cast<int16_t>(index);
  }
  const char* definition = skip_blanks(label_end);
  if (*definition == '\0' || text::is_white_space(*definition)) {
    if (frame_styles[index].line_width < 0) pending_frame_style = 0;
    return 0;
  }
  if (std::strncmp(definition, "UL=", 3) == 0) {
    keyword_form(index, definition);
  } else {
    literal_form(index, definition);
  }
  return 0;
}

const FrameStyle* frame_style_for(const Menu* menu) {
  int index = menu->frame_style;
  if (index > 0 && index <= kFrameStyleCount && frame_styles[index].line_width >= 0) {
    return &frame_styles[index];
  }
  return &frame_styles[default_frame_style];
}

void frame_styles_reset() {
  for (int index = 0; index <= kFrameStyleCount; ++index) {
    frame_styles[index] = kBuiltinFrameStyles[index];
  }
  std::memset(stores, 0, sizeof stores);
  default_frame_style = kDefaultStyle;
}
