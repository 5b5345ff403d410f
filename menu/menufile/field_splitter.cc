/*
 * Cuts a line at its commas into fields whose texts lie one after another in the caller's
 * fixed-size store. split_fields recognises the opening mark, finds the matching end and hands the
 * span to add_field; a full store ends the split early. Quoted and bracketed texts may contain
 * commas and spaces.
 */
#include <cstring>

#include "menu/menufile/menu_reader.h"

namespace {

const char* skip_space(const char* p) {
  while (is_line_space(*p)) ++p;
  return p;
}

bool is_quote(char c) { return c == '"' || c == '\''; }

// Adds a field, its text cut to the room left; false when the store is full.
bool add_field(FieldStore* store, size_t* used, char kind, const char* text, size_t length) {
  const size_t size = text::room(kFieldTextSize);
  // Tested before the subtraction below, which would wrap. Each field reserves two bytes beyond
  // its text, one of them for the NUL.
  if (store->count >= kMaxFields || *used + 2 > size) return false;
  size_t room = size - *used - 2;
  if (length > room) length = text::utf8() ? text::whole_chars(text, length, room) : room;
  char* out = store->text + *used;
  std::memcpy(out, text, length);
  out[length] = '\0';
  store->fields[store->count++] = Field{kind, out};
  *used += length + 2;
  return true;
}

}  // namespace

int split_fields(const char* line, FieldStore* store) {
  store->count = 0;
  store->rest = nullptr;
  store->unclosed = -1;
  size_t used = 0;
  const char* p = skip_space(line);
  while (*p != '\0') {
    if (*p == ',') {
      // Reached for a comma with nothing before it: "a,,b" gives three fields, but "a," only one.
      if (!add_field(store, &used, 0, "", 0)) break;
      p = skip_space(p + 1);
      continue;
    }
    bool first = store->count == 0;
    char kind = ' ';
    char close = 0;
    if (first && *p == '?' && is_quote(p[1])) {
      kind = '?';
      close = p[1];
      p += 2;
    } else if (first && *p == '<') {
      kind = '<';
      close = '>';
      p += 1;
    } else if (first && (is_quote(*p) || *p == '>')) {
      kind = '"';
      close = *p;
      p += 1;
    } else if (!first && *p == '!' && is_quote(p[1])) {
      kind = '!';
      close = p[1];
      p += 2;
    }
    const char* start = p;
    if (close != 0) {
      while (*p != '\0' && *p != close) ++p;
    } else {
      while (*p != '\0' && *p != ',' && !is_line_space(*p)) ++p;
    }
    if (!add_field(store, &used, kind, start, static_cast<size_t>(p - start))) break;
    if (close != 0 && *p == close) {
      ++p;
    } else if (close != 0) {
      store->unclosed = store->count - 1;
    }
    p = skip_space(p);
    if (*p != ',') {
      // Text after a field without a comma stops the split: `"a" b` leaves `rest` at b.
      if (*p != '\0') store->rest = p;
      break;
    }
    p = skip_space(p + 1);
  }
  return store->count;
}
