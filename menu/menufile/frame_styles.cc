#include "menu/menufile/frame_styles.h"

#include <cstring>

#include "base/ascii.h"
#include "base/text_model.h"

namespace {

// The keyword form decodes its strings into a store of this size (each
// string takes its bytes and a NUL); strings that do not fit are cut.
constexpr size_t kDefinitionStore = 100;
constexpr size_t kWordStore = kFrameWordStore;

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

// The first style, in index order, whose name begins the text; 0 if none.
int find_label(const FrameStyleTable& table, const char* text) {
  for (int index = 1; index <= kFrameStyleCount; ++index) {
    const char* name = table.styles[index].style_name;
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
    int high = text::hex_value(*from);
    if (high < 0) break;
    int low = from + 1 < to ? text::hex_value(from[1]) : -1;
    out[n++] = static_cast<char>(low < 0 ? high : high * 16 + low);
    from += low < 0 ? 1 : 2;
    if (low < 0) break;
  }
  if (room > 0) out[n] = '\0';
  return n;
}

void keyword_form(FrameStyleTable& table, int index, const char* word) {
  FrameStyle& style = table.styles[index];
  FrameStyleStore& store = table.stores[index];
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

void literal_form(FrameStyleTable& table, int index, const char* word) {
  FrameStyle& style = table.styles[index];
  FrameStyleStore& store = table.stores[index];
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

bool mfline(MenuSet& set, const char* line) {
  FrameStyleTable& table = set.frames;
  bool set_default = line[0] != '\0' && line[1] == 'L';
  const char* p = skip_blanks(word_end(line[0] != '\0' ? line + 1 : line));
  set.pending_frame_style = 0;
  int index = find_label(table, p);
  if (index == 0) return false;
  const char* label_end = word_end(p);
  size_t length = static_cast<size_t>(label_end - p);
  if (length >= kWordStore) length = kWordStore - 1;
  std::memcpy(table.stores[index].name, p, length);
  table.stores[index].name[length] = '\0';
  table.styles[index].style_name = table.stores[index].name;
  if (set_default) {
    table.default_style = static_cast<int16_t>(index);
  } else {
    set.pending_frame_style = static_cast<int16_t>(index);
  }
  const char* definition = skip_blanks(label_end);
  if (*definition == '\0' || text::is_white_space(*definition)) {
    if (table.styles[index].line_width < 0) set.pending_frame_style = 0;
    return true;
  }
  if (std::strncmp(definition, "UL=", 3) == 0) {
    keyword_form(table, index, definition);
  } else {
    literal_form(table, index, definition);
  }
  return true;
}

const FrameStyle* frame_style_for(const MenuSet& set, const Menu* menu) {
  const FrameStyleTable& table = set.frames;
  int index = menu->frame_style;
  if (index > 0 && index <= kFrameStyleCount && table.styles[index].line_width >= 0) {
    return &table.styles[index];
  }
  return &table.styles[table.default_style];
}
