// The parts of the directory search that do not touch the file system:
// the name matching rule and the packed date and time.
#include "platform/dir_search.h"

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// The file system's own rule: names are Shift-JIS, 2 bytes for a character
// whose first byte is a lead byte (81h-9Fh, E0h-FCh), else 1.
size_t cp932_char_length(const char* text, size_t left) {
  const auto c = static_cast<unsigned char>(text[0]);
  const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  return left >= 2 && lead ? 2 : 1;
}

// The run's character rule, set once by the text model with the encoding.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
CharLengthRule char_rule = cp932_char_length;

size_t char_length(const char* text) { return char_rule(text, strnlen(text, 4)); }

unsigned char fold(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Does the pattern character at p (of length plen) match the name
// character at n (of length nlen)?
bool same_char(const char* p, size_t plen, const char* n, size_t nlen) {
  if (plen != nlen) return false;
  if (plen > 1) return std::memcmp(p, n, plen) == 0;
  return fold(static_cast<unsigned char>(p[0])) == fold(static_cast<unsigned char>(n[0]));
}

// Glob matching over whole characters, backtracking to the last '*' only
// (enough for '*' and '?').
bool match_glob(const char* pattern, size_t pattern_length, const char* name) {
  const char* p = pattern;
  const char* end = pattern + pattern_length;
  const char* n = name;
  const char* star = nullptr;  // pattern just after the last '*'
  const char* star_name = nullptr;
  while (*n != '\0') {
    size_t nlen = char_length(n);
    if (p < end && *p == '*') {
      star = ++p;
      star_name = n;
      continue;
    }
    if (p < end) {
      size_t plen = char_length(p);
      if (*p == '?' || same_char(p, plen, n, nlen)) {
        p += *p == '?' ? 1 : plen;
        n += nlen;
        continue;
      }
    }
    if (star == nullptr) return false;
    star_name += char_length(star_name);
    n = star_name;
    p = star;
  }
  while (p < end && *p == '*') ++p;
  return p == end;
}

}  // namespace

void set_char_length_rule(CharLengthRule rule) {
  char_rule = rule != nullptr ? rule : cp932_char_length;
}

bool match_name(const char* pattern, const char* name) {
  size_t length = std::strlen(pattern);
  if (match_glob(pattern, length, name)) return true;
  // "X.*" also matches a name X that has no dot at all.
  return length >= 2 && std::strcmp(pattern + length - 2, ".*") == 0 &&
         std::strchr(name, '.') == nullptr && match_glob(pattern, length - 2, name);
}

uint16_t pack_date(int year, int month, int day) {
  if (year < 1980) return pack_date(1980, 1, 1);
  if (year > 2107) return pack_date(2107, 12, 31);
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}

uint16_t pack_time(int hour, int minute, int second) {
  return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

void entry_at(const DirSearch& search, size_t i, DirEntry* entry) {
  const DirRecord& record = search.records[i];
  std::snprintf(entry->name, kDirNameSize, "%s", search.names.data() + record.name);
  entry->attribute = record.attribute;
  entry->size = record.size;
  entry->date = record.date;
  entry->time = record.time;
}

bool find_next(DirSearch* search) {
  if (search->index + 1 >= search->records.size()) {
    search->index = search->records.size();
    return false;
  }
  ++search->index;
  entry_at(*search, search->index, &search->current);
  return true;
}

}  // namespace platform
